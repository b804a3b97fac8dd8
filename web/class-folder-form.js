// The form that points this device at a class folder: the school's list (or a link's address,
// or one typed), the user name and the password. Outside the game's screen, before the start
// gesture; the keys typed here never reach the game.
import { checkFolder, nameOfFolder } from './class-folder-choice.js';

// `form` holds the fields (#class-folder-address, -user, -password) and `problem` the line for
// what goes wrong; `section`, hidden once a folder is chosen, is what to show again.
// `classes`: the school's list; `suggested`: an address to offer (a link's, or the one in use);
// `tryFolder(chosen)`: resolves to null when the folder can be used, else the reason it cannot.
export function classForm({ form, problem, section, classes, suggested, tryFolder, chosen }) {
  let address = document.getElementById('class-folder-address');

  // A hidden form keeps the focus until the page is next drawn, which a tab in the background may
  // not be for a while: the child's first key must reach the game, not the form.
  function hideSection() {
    if (section.contains(document.activeElement)) document.activeElement.blur();
    section.hidden = true;
  }

  if (classes.length > 0) {
    const select = document.createElement('select');
    select.id = address.id;
    for (const listed of classes) select.add(new Option(listed.name, listed.folder));
    const linked = suggested && checkFolder(suggested).folder;
    if (linked && !classes.some((listed) => listed.folder === linked)) select.add(new Option(nameOfFolder(linked), linked));
    if (linked) select.value = linked;
    address.replaceWith(select);
    address = select;
  } else if (suggested) {
    address.value = suggested;
  }

  form.addEventListener('keydown', (event) => event.stopPropagation());
  form.addEventListener('submit', async (event) => {
    event.preventDefault();
    const checked = checkFolder(address.value);
    if (checked.problem) {
      problem.textContent = checked.problem;
      return;
    }
    const listed = classes.find((entry) => entry.folder === checked.folder);
    const candidate = {
      name: listed ? listed.name : nameOfFolder(checked.folder),
      folder: checked.folder,
      user: document.getElementById('class-folder-user').value,
      password: document.getElementById('class-folder-password').value,
    };
    problem.textContent = 'Trying the class folder…';
    const reason = await tryFolder(candidate);
    if (reason) {
      problem.textContent = `This class folder cannot be used: ${reason}.`;
      return;
    }
    problem.textContent = '';
    document.getElementById('class-folder-password').value = '';
    hideSection();
    chosen(candidate);
  });
  return {
    show() {
      section.hidden = false;
    },
    hide: hideSection,
  };
}
