// What the printout's C++ calls in the teacher's page: the finished printout's text goes to the
// one who asked for it (web/teacher-printout.js).
mergeInto(LibraryManager.library, {
  figgleberry_print: function (text) {
    Module['printed'](UTF8ToString(text));
  },
});
