// The parents' toolbar for a child's file: the list of files the browser keeps, a download, and a
// file loaded back.
// A user file's name as the game makes it: up to eight characters of a first name and .DAT.
var userFileName = /^[A-Za-z0-9_-]{1,8}\.dat$/i;

export function createChildFiles(files) {
  var fileNote = document.getElementById('file-note');

  function listChildFiles() {
    var select = document.getElementById('child-files');
    return files().names().then(function (names) {
      var chosen = select.value;
      select.textContent = '';
      names.forEach(function (name) {
        var option = document.createElement('option');
        option.value = name;
        option.textContent = name;
        select.appendChild(option);
      });
      if (names.indexOf(chosen) >= 0) select.value = chosen;
      return names;
    });
  }

  function downloadChildFile() {
    var name = document.getElementById('child-files').value;
    if (!name) return;
    files().contents(name).then(function (bytes) {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    });
  }

  function loadChildFile(event) {
    var file = event.target.files[0];
    event.target.value = '';
    if (!file) return;
    if (!userFileName.test(file.name)) {
      fileNote.textContent = file.name + ' is not a child\'s file (NAME.DAT)';
      return;
    }
    file.arrayBuffer().then(function (buffer) {
      return files().load(file.name, new Uint8Array(buffer));
    }).then(function (name) {
      fileNote.textContent = name + ' loaded';
      return listChildFiles();
    }, function () {
      fileNote.textContent = 'could not load ' + file.name;
    });
  }

  var childFiles = document.getElementById('child-files');
  childFiles.addEventListener('pointerdown', listChildFiles);
  childFiles.addEventListener('focus', listChildFiles);
  document.getElementById('download').addEventListener('click', function (event) {
    event.currentTarget.blur();
    listChildFiles().then(downloadChildFile);
  });
  document.getElementById('upload').addEventListener('change', loadChildFile);

  return { list: listChildFiles };
}
