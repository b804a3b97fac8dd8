/*
 * Prints a face line by line, locating each row anew so that every line starts in the same column.
 */
#include "board/face_picture.h"

namespace figgleberry {

void drawFace(Console& console, const FacePicture& face) {
    console.setColor(15, 2);
    int row = face.firstRow;
    for (const auto& line : face.lines) {
        console.locate(row++, FacePicture::kColumn);
        console.printLine(line.view());
    }
}

}  // namespace figgleberry
