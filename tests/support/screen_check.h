#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scripted/scripted_display.h"

namespace figgleberry::testing {

// The colours of the board screens, one symbol each, for colour maps typed in tests.
//   b frame (6 on 0)    g Board block (2 on 0)   W white on green   L light green on green
//   Y yellow on green   C light cyan on green    d dark grey on green
//   u blue on black (the tray's block)           y title yellow on black   k light grey on black
//   * blinking white on green (a field's cursor) S black on green (a notice's shadow)
const std::vector<ColourKey>& boardLegend();

// Expects rows firstRow, firstRow + 1, ... of `screen` to show `glyphs` (UTF-8) in `colours`
// (one legend symbol per cell); a failure names the row.
// Rows that most board screens share, typed as the frame's drawing leaves them.
inline const std::string kFrameRow = "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓";
inline const std::string kFrameColours = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";
inline const std::string kBoardRow = "▓██████████████████████████████████████▓";
inline const std::string kBoardColours = "bggggggggggggggggggggggggggggggggggggggb";
inline const std::string kClearedRow = "▓                                      ▓";
inline const std::string kClearedColours = "bWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWb";
inline const std::string kTrayRow = "▓█<Esc> to Exit██████▬█▬█▬██▀▀▀████████▓";
inline const std::string kTrayColours = "bgdddddddddddddggggggWgWgWgguuuggggggggb";
inline const std::string kBlankRow = "                                        ";
inline const std::string kBlackColours = "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk";
inline const std::string kTitleRow = "            FIGGLEBERRY v1.5            ";
inline const std::string kTitleColours = "kyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyk";
// Row 23 of the information screen, in the title line's colours.
inline const std::string kMakersRow = "      Made by the Figgleberry team      ";

// Whether `text` (UTF-8) stands somewhere on `row`, or on any row of the screen.
bool rowShows(const ScreenBuffer& screen, int row, std::string_view text);
bool screenShows(const ScreenBuffer& screen, std::string_view text);

void expectRows(const ScreenBuffer& screen, int firstRow, const std::vector<std::string>& glyphs,
                const std::vector<std::string>& colours, const std::vector<ColourKey>& legend = boardLegend());

}  // namespace figgleberry::testing
