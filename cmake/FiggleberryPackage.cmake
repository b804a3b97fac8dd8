# `cpack` in the build folder makes a Debian package of what `cmake --install` puts in place: the
# game, its launcher entry and its icon. Its dependencies are the Debian packages the game loads at
# run time; the font is read from the unifont package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME figgleberry)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Nimbo greets the child, asks for a first name and offers quizzes of 25 questions in addition,\n"
    "subtraction, multiplication and division, printed worksheets and a record of missed problems.\n"
    "It plays in a terminal, or in a window of its own when started from the desktop menu.")
set(CPACK_PACKAGE_CONTACT "Figgleberry developers <figgleberry@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libgcc-s1, libncursesw6, libtinfo6, libsdl2-2.0-0, libcups2, unifont")
include(CPack)
