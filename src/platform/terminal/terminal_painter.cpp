#include "platform/terminal/terminal_painter.h"

#include <curses.h>
#include <term.h>

#include <algorithm>
#include <utility>

#include "platform/screen_buffer.h"

namespace figgleberry {
namespace {

constexpr short kUnknownColour = -2;

// The terminal's own look: its colours, no attribute.
const TerminalStyle kNormalStyle{};

// tputs hands its bytes to a plain function, one at a time.
thread_local std::string* codeTarget = nullptr;

int appendToCodeTarget(int byte) {
    codeTarget->push_back(static_cast<char>(byte));
    return byte;
}

// Terminal codes go through tputs, which turns their padding marks ("$<2>") into what the
// terminal needs, usually nothing.
std::string codeText(const char* code) {
    std::string text;
    if (code != nullptr && *code != '\0') {
        codeTarget = &text;
        tputs(code, 1, appendToCodeTarget);
        codeTarget = nullptr;
    }
    return text;
}

std::string codeText(const std::string& code) {
    return codeText(code.c_str());
}

}  // namespace

TerminalPainter::TerminalPainter(TerminalCodes codes, ColourDepth depth, TerminalGlyphs glyphs)
    : codes_(std::move(codes)), depth_(depth), glyphs_(std::move(glyphs)) {}

void TerminalPainter::setSize(int rowCount, int columnCount) {
    rows_ = rowCount;
    columns_ = columnCount;
    cursor_.reset();
}

void TerminalPainter::forget() {
    cursor_.reset();
    style_.reset();
}

void TerminalPainter::clear(std::string& out) {
    setStyle(kNormalStyle, out);
    setAlternate(false, out);
    // The alternate set is made ready with every whole redraw: at the start, and after someone
    // else had the terminal.
    if (glyphs_.usesAlternate()) {
        out += codeText(codes_.enableAlternate);
    }
    out += codeText(codes_.clear);
    cursor_ = codes_.clear.empty() ? std::nullopt : std::optional(Position{});
}

void TerminalPainter::draw(int row, int column, std::uint8_t glyph, std::uint8_t attribute, std::string& out) {
    if (codes_.scrollsAtBottomRight && row == rows_ - 1 && column == columns_ - 1) {
        return;  // writing there would scroll the whole screen up a line
    }
    moveTo({row, column}, out);
    if (const auto blank = blankLook(glyph, attribute)) {
        setStyle(*blank, out);
        setAlternate(false, out);
        out += ' ';
    } else {
        setStyle(terminalStyleOf(attribute, depth_), out);
        const TerminalGlyph& shown = glyphs_[glyph];
        setAlternate(shown.alternate, out);
        out += shown.bytes;
    }
    advance();
}

std::optional<TerminalStyle> TerminalPainter::blankLook(std::uint8_t glyph, std::uint8_t attribute) const {
    constexpr std::uint8_t kFullBlock = 0xDB;
    // The code page's three blanks: code 0, the space and the no-break space.
    const bool blank = glyph == 0x00 || glyph == ' ' || glyph == 0xFF;
    std::optional<TerminalStyle> look;
    if (blank) {
        look = blankStyleOn(backgroundOf(attribute), depth_);
    } else if (glyph == kFullBlock && !blinks(attribute)) {
        look = blankStyleOn(foregroundOf(attribute), depth_);
    }
    // Nobody sees a blank's foreground: it keeps the one the terminal has, which costs nothing.
    // Bold would brighten a reverse blank, but shows nowhere on any other.
    if (look && style_) {
        look->foreground = style_->foreground;
        if (!look->reverse) {
            look->bold = style_->bold;
        }
    }
    return look;
}

void TerminalPainter::write(int row, int column, std::string_view text, std::string& out) {
    moveTo({row, column}, out);
    setStyle(kNormalStyle, out);
    setAlternate(false, out);
    for (const char letter : text.substr(0, static_cast<std::size_t>(std::max(0, columns_ - column)))) {
        out += letter;
        advance();
    }
}

void TerminalPainter::finish(std::string& out) {
    setStyle(kNormalStyle, out);
    setAlternate(false, out);
}

void TerminalPainter::moveTo(Position target, std::string& out) {
    if (cursor_ == target) {
        return;
    }
    std::string best = codeText(tiparm(codes_.moveTo.c_str(), target.row, target.column));
    const auto offer = [&best](std::string candidate) {
        if (!candidate.empty() && candidate.size() < best.size()) {
            best = std::move(candidate);
        }
    };
    if (cursor_ && cursor_->row == target.row) {
        if (!codes_.moveToColumn.empty()) {
            offer(codeText(tiparm(codes_.moveToColumn.c_str(), target.column)));
        }
        if (target.column == cursor_->column - 1) {
            offer(codeText(codes_.left));
        }
    }
    out += best;
    cursor_ = target;
}

void TerminalPainter::setStyle(const TerminalStyle& style, std::string& out) {
    if (style_ == style) {
        return;
    }
    TerminalStyle from = style_.value_or(TerminalStyle{});
    const auto toOwnColours = [&style](const TerminalStyle& current) {
        return (style.foreground < 0 && current.foreground != style.foreground) ||
               (style.background < 0 && current.background != style.background);
    };
    // An unknown state is cleared first, so that the update starts from a known one; a terminal
    // without a code for its own colours gets them back with the attributes.
    const bool turnsOff = !style_ || (from.bold && !style.bold) || (from.blink && !style.blink) ||
                          (from.reverse && !style.reverse) || (codes_.defaultColours.empty() && toOwnColours(from));
    if (turnsOff) {
        // Attributes can only be turned off all at once; the colours may go with them.
        out += codeText(codes_.normal);
        from = TerminalStyle{kUnknownColour, kUnknownColour, false, false, false};
        if (alternate_ != false) {
            alternate_.reset();
        }
    }
    if (style.bold && !from.bold) out += codeText(codes_.bold);
    if (style.blink && !from.blink) out += codeText(codes_.blink);
    if (style.reverse && !from.reverse) out += codeText(codes_.reverse);
    if (toOwnColours(from)) {
        out += codeText(codes_.defaultColours);
        from.foreground = from.background = -1;
    }
    if (style.foreground >= 0 && style.foreground != from.foreground) {
        out += codeText(tiparm(codes_.foreground.c_str(), style.foreground));
    }
    if (style.background >= 0 && style.background != from.background) {
        out += codeText(tiparm(codes_.background.c_str(), style.background));
    }
    style_ = style;
}

void TerminalPainter::setAlternate(bool on, std::string& out) {
    if (alternate_ == on) {
        return;
    }
    out += codeText(on ? codes_.alternateOn : codes_.alternateOff);
    alternate_ = on;
}

// Every code page 437 glyph is one column wide.
void TerminalPainter::advance() {
    if (!cursor_) {
        return;
    }
    // At the right margin the terminal waits to wrap: the next cell needs a move of its own.
    if (++cursor_->column >= columns_) {
        cursor_.reset();
    }
}

}  // namespace figgleberry
