// The teacher's page: signed in to a class folder, the class's children with their missed
// problems, the facts the class misses most, and a child's file emptied when the teacher asks
// (and confirms). Nothing else is written.
import { keptClass, linkedFolder, listedClasses } from './class-folder-choice.js';
import { classFolder, FolderError } from './class-folder-dav.js';
import { classForm } from './class-folder-form.js';
import { isRecordName } from './class-folder-record.js';
import { print } from './printing.js';
import { missedPrintout } from './teacher-printout.js';
import { countsBySign, factsMissed, missedProblems, operations } from './teacher-record.js';

const note = document.getElementById('class-note');
let signedIn = null;

function reasonOf(error) {
  if (error instanceof FolderError) return error.reason;
  console.error('figgleberry: class folder', error);
  return 'the class folder could not be used';
}

async function readClass(folder) {
  const children = [];
  for (const { name } of await folder.list()) {
    if (!isRecordName(name)) continue;
    const found = await folder.read(name);
    if (!found) continue;
    children.push({ file: name, name: name.slice(0, -4), text: found.text, problems: missedProblems(found.text) });
  }
  return children.sort((one, other) => one.name.localeCompare(other.name));
}

function cell(row, text, className) {
  const td = row.insertCell();
  td.textContent = text;
  if (className) td.className = className;
  return td;
}

function button(text, label, action) {
  const element = document.createElement('button');
  element.type = 'button';
  element.textContent = text;
  element.setAttribute('aria-label', label);
  element.addEventListener('click', action);
  return element;
}

function showChildren(children) {
  const body = document.querySelector('#children tbody');
  body.textContent = '';
  for (const child of children) {
    const row = body.insertRow();
    const heading = document.createElement('th');
    heading.scope = 'row';
    heading.textContent = child.name;
    row.appendChild(heading);
    const counts = countsBySign(child.problems);
    for (const { sign } of operations) cell(row, String(counts[sign]), 'count');
    const actions = cell(row, '');
    actions.append(button('Print', `Print ${child.name}'s missed problems`, () => printMissed(child)),
                   ' ', button('Empty', `Empty ${child.name}'s file`, () => emptyFile(child)));
  }
}

// One grid per operation: rows and columns are the two numbers of a fact (for division the
// divisor and the quotient), each square as dark as the share of children who missed it.
function showFacts(children) {
  const facts = factsMissed(children);
  const holder = document.getElementById('facts');
  holder.textContent = '';
  const most = Math.max(1, ...Object.values(facts).flatMap((grid) => [...grid.values()]));
  for (const { sign, name } of operations) {
    const table = document.createElement('table');
    table.className = 'grid';
    table.dataset.sign = sign;
    table.createCaption().textContent = name;
    const low = sign === '/' ? 1 : 0;
    const header = table.createTHead().insertRow();
    header.appendChild(document.createElement('td'));
    for (let column = low; column <= 9; ++column) {
      const th = document.createElement('th');
      th.scope = 'col';
      th.textContent = String(column);
      header.appendChild(th);
    }
    const body = table.createTBody();
    for (let row = low; row <= 9; ++row) {
      const line = body.insertRow();
      const th = document.createElement('th');
      th.scope = 'row';
      th.textContent = String(row);
      line.appendChild(th);
      for (let column = low; column <= 9; ++column) {
        const count = facts[sign].get(`${row} ${column}`) || 0;
        const fact = sign === '/' ? `${row * column} / ${row}` : `${row} ${sign} ${column}`;
        const square = cell(line, count ? String(count) : '');
        square.dataset.fact = fact;
        square.title = `${fact}: ${count === 1 ? '1 child' : `${count} children`}`;
        const share = count / most;
        square.style.background = count ? `rgb(${Math.round(255 - 155 * share)}, ${Math.round(230 - 200 * share)}, 60)` : '';
        if (share > 0.6) square.style.color = '#fff';
      }
    }
    holder.appendChild(table);
  }
}

async function showClass() {
  note.textContent = 'Reading the class folder…';
  try {
    const children = await readClass(signedIn.folder);
    showChildren(children);
    showFacts(children);
    note.textContent = children.length ? '' : 'No child has a file in this class folder yet.';
  } catch (error) {
    note.textContent = `The class folder cannot be read: ${reasonOf(error)}.`;
  }
}

// The child's file as the class folder holds it now, printed as the game prints it.
async function printMissed(child) {
  note.textContent = `Printing ${child.name}'s missed problems…`;
  try {
    const found = await signedIn.folder.read(child.file);
    const page = await missedPrintout(child.file, found ? found.text : '');
    note.textContent = '';
    print(page, () => {});
  } catch (error) {
    note.textContent = `${child.name}'s missed problems could not be printed: ${error instanceof FolderError ? error.reason : error.message}.`;
  }
}

// E for a child: the file emptied with a conditional write, as the game empties it.
async function emptyFile(child) {
  if (!window.confirm(`Empty ${child.name}'s file? Their missed problems in class ${signedIn.name} are gone then.`)) return;
  const folder = signedIn.folder;
  try {
    for (let attempt = 0; attempt < 20; ++attempt) {
      const token = await folder.lock(child.file);
      if (token === 'busy') {
        await new Promise((resolve) => setTimeout(resolve, 300));
        continue;
      }
      try {
        const found = await folder.read(child.file);
        if (await folder.write(child.file, '', { token, etag: found ? found.etag : null })) {
          await showClass();
          note.textContent = `${child.name}'s file is empty now.`;
          return;
        }
      } finally {
        if (token) folder.unlock(child.file, token).catch(() => {});
      }
    }
    note.textContent = `${child.name}'s file is busy; try again in a moment.`;
  } catch (error) {
    note.textContent = `${child.name}'s file could not be emptied: ${reasonOf(error)}.`;
  }
}

async function setUp() {
  const classes = await listedClasses();
  const form = document.getElementById('sign-in');
  const signIn = classForm({
    form,
    problem: document.getElementById('sign-in-problem'),
    section: form,
    classes,
    suggested: linkedFolder() || keptClass()?.folder,
    tryFolder: async (chosen) => {
      try {
        await classFolder(chosen).list();
        return null;
      } catch (error) {
        return reasonOf(error);
      }
    },
    chosen: (chosen) => {
      signedIn = { name: chosen.name, folder: classFolder(chosen) };
      document.getElementById('class-title').textContent = `Class ${chosen.name}`;
      document.getElementById('class').hidden = false;
      showClass();
    },
  });
  signIn.show();
}

setUp();
