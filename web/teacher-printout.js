// A child's missed problems as the game prints them: the game's own printout code, a program of
// its own (figgleberry-printout.js), fetched the first time the teacher asks for a printout.
import { textToBytes } from './class-folder-record.js';

let loading = null;

function printoutProgram() {
  if (!loading) {
    loading = import('./figgleberry-printout.js').then(({ default: start }) => start());
    // A failed fetch is tried again at the next printout.
    loading.catch(() => { loading = null; });
  }
  return loading;
}

// The page of text for the child's file `name` holding `text` (a string of bytes); throws with the reason when the
// program cannot print it.
export async function missedPrintout(name, text) {
  const program = await printoutProgram();
  const path = `/class/${name}`;
  program.FS.mkdirTree('/class');
  program.FS.writeFile(path, textToBytes(text));
  let printed = '';
  program.printed = (page) => { printed = page; };
  try {
    const failure = program.ccall('figgleberry_print_missed', 'string', ['string'], [name]);
    if (failure) throw new Error(failure);
    return printed;
  } finally {
    program.FS.unlink(path);
  }
}
