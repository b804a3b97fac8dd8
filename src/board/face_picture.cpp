#include "board/face_picture.h"

namespace figgleberry {

void drawFace(Program& program, const FacePicture& face) {
    Console& console = program.console;
    console.setColor(15, 2);
    int row = face.firstRow;
    for (const auto& line : face.lines) {
        console.locate(row++, FacePicture::kColumn);
        console.printLine(line.view());
    }
}

}  // namespace figgleberry
