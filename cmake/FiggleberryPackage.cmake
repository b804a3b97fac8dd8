# `cpack` in the build folder makes a Debian package of what `cmake --install` puts in place: the
# game, its launcher entry, its icon and its guide. Its dependencies are the Debian packages the
# game loads at run time; the font is read from the unifont package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME figgleberry)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Nimbo greets the child, asks for a first name and offers quizzes of 25 questions in addition,\n"
    "subtraction, multiplication and division, printed worksheets and a record of missed problems.\n"
    "It plays in a terminal, or in a window of its own when started from the desktop menu.\n"
    "Problems are reported in the project's issue tracker; /usr/share/doc/figgleberry/README.md\n"
    "says how.")
# The project has no mail address: reports go to its issue tracker, as the description says.
set(CPACK_PACKAGE_CONTACT "Figgleberry developers")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libgcc-s1, libncursesw6, libtinfo6, libsdl2-2.0-0, libcups2, unifont")
include(CPack)
