/*
 * Draws each of five faces on a screen filled with marks and compares it cell by cell with a
 * listed picture. codesOf turns a row's listing into a map from column to character code, and the
 * test gathers these maps by row. Each cell checked is then expected to hold either the picture or
 * the untouched mark. The colour that a face leaves set is checked last.
 */
#include "board/face_picture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>

#include "board/faces.h"
#include "support/scripted_rig.h"

namespace figgleberry {
namespace {

using testing::ScriptedRig;

// A listed row must be overwritten even when its cells are empty; a row left out must stay
// untouched. GrimaceFace lists an empty row 4, so blanks are expected there, while SmileFace has
// no row 12, so the marks must survive.
struct FaceRow {
    int row;
    // The non-blank cells as "columns: code" items ("27-32: 220" for a run), empty for a blank row.
    const char* cells;
};

struct FaceCase {
    const char* name;
    const FacePicture* face;
    std::vector<FaceRow> rows;
};

// clang-format off
const FaceCase kFaces[] = {
    {"SmileFace", &SmileFace,
     {
         {4, "26: 95; 33: 95"},
         {5, "26: 218; 27: 191; 32: 218; 33: 191"},
         {6, "26: 223; 27: 217; 32: 223; 33: 217"},
         {7, "29: 179"},
         {8, "29: 212"},
         {9, ""},
         {10, "25: 192; 26: 194; 27-32: 220; 33: 194; 34: 217"},
         {11, "26: 192; 27-32: 196; 33: 217"},
     }},
    {"LaughFace", &LaughFace,
     {
         {4, "26: 95; 33: 95"},
         {5, "26: 218; 27: 191; 32: 218; 33: 191"},
         {6, "26: 223; 27: 217; 32: 223; 33: 217"},
         {7, "29: 179"},
         {8, "29: 212"},
         {9, ""},
         {10, "25: 192; 26: 194; 27-32: 220; 33: 194; 34: 217"},
         {11, "26: 179; 27-32: 223; 33: 179"},
         {12, "26: 192; 27-32: 196; 33: 217"},
     }},
    {"GrimaceFace", &GrimaceFace,
     {
         {4, ""},
         {5, "26: 218; 27: 191; 32: 218; 33: 191"},
         {6, "26: 223; 27: 217; 32: 223; 33: 217"},
         {7, "29: 179"},
         {8, "29: 212"},
         {9, ""},
         {10, "26: 194; 27-32: 220; 33: 194"},
         {11, "26: 192; 27-32: 196; 33: 217"},
     }},
    {"BlinkFace", &BlinkFace,
     {
         {4, ""},
         {5, "26-27: 95; 32-33: 95"},
         {6, ""},
         {7, "29: 179"},
         {8, "29: 212"},
         {9, ""},
         {10, "25: 192; 26-33: 196; 34: 217"},
         {11, ""},
         {12, ""},
     }},
    {"GlanceFace", &GlanceFace,
     {
         {4, "26: 45; 33: 45"},
         {5, "26: 218; 27: 220; 32: 218; 33: 220"},
         {6, "26: 192; 27: 217; 32: 192; 33: 217"},
         {7, "29: 179"},
         {8, "29: 212"},
         {9, ""},
         {10, "25: 192; 26: 194; 27-32: 220; 33: 194; 34: 217"},
         {11, "26: 179; 27-32: 223; 33: 179"},
         {12, "26: 192; 27-32: 196; 33: 217"},
     }},
};
// clang-format on

// Column to code of one row's listing; every column not named is a blank.
std::map<int, int> codesOf(const std::string& cells) {
    // An empty listing yields no items and so an empty map.
    std::map<int, int> codes;
    std::istringstream items(cells);
    std::string item;
    while (std::getline(items, item, ';')) {
        int first = 0;
        int last = 0;
        int code = 0;
        // A run such as "27-32: 220" fills all three numbers. "26: 95" stops after the first for
        // want of a dash, so the second pattern reads it and the run is one column long. The blank
        // that opens each pattern skips the space after a semicolon.
        if (std::sscanf(item.c_str(), " %d-%d: %d", &first, &last, &code) != 3) {
            std::sscanf(item.c_str(), " %d: %d", &first, &code);
            last = first;
        }
        for (int column = first; column <= last; ++column) {
            codes[column] = code;
        }
    }
    return codes;
}

// The attribute is the background times 16 plus the foreground: 1 * 16 + 14 = 30, or 0x1E.
constexpr Cell kMark{'#', 0x1E};  // 14 on 1: nothing a face draws

TEST(FacePicture, EveryCellOfEachPictureAndNothingOutsideItsRows) {
    for (const auto& c : kFaces) {
        SCOPED_TRACE(c.name);
        // A new rig for each face, so that nothing left by the previous one can pass for this
        // one's cells.
        ScriptedRig rig;
        Console& console = rig.program.console;
        console.setWidth(40);
        console.setColor(14, 1);
        for (int row = 2; row <= 18; ++row) {
            console.locate(row, 2);
            // From column 2, 38 marks reach column 39, the last column checked below.
            console.print(std::string(38, '#'));
        }
        drawFace(rig.program.console, *c.face);
        std::map<int, std::map<int, int>> expected;
        for (const auto& row : c.rows) {
            expected[row.row] = codesOf(row.cells);
        }
        for (int row = 2; row <= 18; ++row) {
            for (int column = 2; column <= 39; ++column) {
                const Cell cell = rig.screen().at(row, column);
                // A picture covers columns 20 to 38 of its rows. The contains test has to come
                // before the index operator, which would add a missing row to the map.
                if (expected.contains(row) && column >= 20 && column <= 38) {
                    const auto code = expected[row].find(column);
                    EXPECT_EQ(cell.glyph, code == expected[row].end() ? ' ' : code->second)
                        << "row " << row << " column " << column;
                    // White 15 on green 2 gives 2 * 16 + 15 = 47, or 0x2F, for the blanks as well
                    // as the drawn cells.
                    EXPECT_EQ(cell.attribute, 0x2F) << "row " << row << " column " << column;
                } else {
                    EXPECT_EQ(cell, kMark) << "row " << row << " column " << column;
                }
            }
        }
        // The colour stays white on green for what follows.
        console.locate(20, 1);
        // No colour is set after drawFace, so this letter shows what the face left behind; row 20
        // lies below the marked area.
        console.print("x");
        EXPECT_EQ(rig.screen().at(20, 1).attribute, 0x2F);
    }
}

}  // namespace
}  // namespace figgleberry
