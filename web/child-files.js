// The parents' toolbar for a child's file: the list of files the browser keeps, a download, and a
// file loaded back; and the one line that says when the browser keeps none.

// A user file's name as the game makes it: up to eight characters of a first name and .DAT.
const userFileName = /^[A-Za-z0-9_-]{1,8}\.dat$/i;
// Far more than any child misses: a record grows by about ten bytes a miss.
const largestRecord = 1024 * 1024;
const lineFeed = 10;
const carriageReturn = 13;
const tab = 9;
const endOfFileMark = 26;

const noRecordsSentence =
  'This browser keeps no records: the child\'s missed problems are forgotten when the page closes.';

// Why `bytes` cannot be a child's record, or null when they could be one: lines of text in code
// page 437, where every byte but the line ends, a tab and the end-of-file mark is a glyph.
function whyNotARecord(bytes) {
  if (bytes.length > largestRecord) return 'it is larger than 1 MB';
  for (const byte of bytes) {
    if (byte < 32 && byte !== lineFeed && byte !== carriageReturn && byte !== tab && byte !== endOfFileMark) {
      return 'it is not text';
    }
  }
  return null;
}

// `opening`: the promise of the page's storage (storage.js).
export function createChildFiles(opening) {
  const fileNote = document.getElementById('file-note');
  const select = document.getElementById('child-files');

  opening.then((files) => {
    if (files.kept) return;
    const note = document.getElementById('records-note');
    note.textContent = noRecordsSentence;
    note.hidden = false;
  });

  async function listChildFiles() {
    const names = await (await opening).names();
    const chosen = select.value;
    select.textContent = '';
    for (const name of names) {
      const option = document.createElement('option');
      option.value = name;
      option.textContent = name;
      select.appendChild(option);
    }
    if (names.includes(chosen)) select.value = chosen;
    return names;
  }

  async function downloadChildFile() {
    const name = select.value;
    if (!name) return;
    const bytes = await (await opening).read(name);
    if (!bytes) return;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // A loaded file replaces the child's record of the same name in any letter case, as the game
  // would find it, once the parent has said so.
  async function loadChildFile(file) {
    if (!userFileName.test(file.name)) {
      fileNote.textContent = `${file.name} is not a child's file (NAME.DAT)`;
      return;
    }
    if (file.size > largestRecord) {
      fileNote.textContent = `${file.name} is not a child's record: it is larger than 1 MB`;
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    const why = whyNotARecord(bytes);
    if (why) {
      fileNote.textContent = `${file.name} is not a child's record: ${why}`;
      return;
    }
    const files = await opening;
    const existing = await files.find(file.name);
    if (existing && !window.confirm(`Replace ${existing}, the record this browser keeps, with the file ${file.name}?`)) {
      fileNote.textContent = `${file.name} not loaded: ${existing} is kept as it was`;
      return;
    }
    await files.replace(file.name, bytes);
    fileNote.textContent = `${existing || file.name} loaded`;
    await listChildFiles();
  }

  select.addEventListener('pointerdown', listChildFiles);
  select.addEventListener('focus', listChildFiles);
  document.getElementById('download').addEventListener('click', (event) => {
    event.currentTarget.blur();
    listChildFiles().then(downloadChildFile);
  });
  document.getElementById('upload').addEventListener('change', (event) => {
    const file = event.target.files[0];
    event.target.value = '';
    if (!file) return;
    loadChildFile(file).catch(() => {
      fileNote.textContent = `could not load ${file.name}`;
    });
  });

  return { list: listChildFiles };
}
