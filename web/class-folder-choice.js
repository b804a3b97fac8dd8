// Which class folder this device uses, and with what credentials: chosen once on the device
// from the school's list (classes.json beside the page) or a teacher's link (?class=<address>),
// kept in this site's local storage only.
const keptKey = 'figgleberry-class-folder';

function isThisComputer(hostname) {
  return hostname === 'localhost' || hostname.endsWith('.localhost') || /^127\.\d+\.\d+\.\d+$/.test(hostname) ||
    hostname === '[::1]';
}

// The folder's address as the game uses it (ending in '/'), or a sentence saying why it cannot.
export function checkFolder(address, page = window.location.href) {
  let url;
  try {
    url = new URL(address, page);
  } catch (error) {
    return { problem: 'That is not an address of a class folder.' };
  }
  if (url.protocol !== 'https:' && url.protocol !== 'http:') {
    return { problem: 'A class folder\'s address begins with https://.' };
  }
  if (url.protocol === 'http:' && !isThisComputer(url.hostname)) {
    return { problem: 'A class folder on another computer needs an https:// address: plain http would send the password unprotected.' };
  }
  if (url.username || url.password) {
    return { problem: 'Put the user name and the password in their own fields, not in the address.' };
  }
  url.hash = '';
  url.search = '';
  if (!url.pathname.endsWith('/')) url.pathname += '/';
  return { folder: url.href };
}

// A class's name when the school gives none: the folder's last part ("…/classes/3B/" is 3B).
export function nameOfFolder(folder) {
  const parts = new URL(folder).pathname.split('/').filter(Boolean);
  try {
    return parts.length ? decodeURIComponent(parts[parts.length - 1]) : new URL(folder).host;
  } catch (error) {
    return parts[parts.length - 1];
  }
}

// The school's list of class folders, without those it cannot use; empty when there is none.
export async function listedClasses() {
  let listed;
  try {
    const answer = await fetch('classes.json', { cache: 'no-cache' });
    if (!answer.ok) return [];
    listed = await answer.json();
  } catch (error) {
    return [];
  }
  if (!Array.isArray(listed)) return [];
  return listed.flatMap((entry) => {
    const checked = entry && typeof entry.folder === 'string' ? checkFolder(entry.folder) : {};
    if (!checked.folder) return [];
    const name = typeof entry.name === 'string' && entry.name.trim() ? entry.name.trim() : nameOfFolder(checked.folder);
    return [{ name, folder: checked.folder }];
  });
}

// The class folder a teacher's link names, if any.
export function linkedFolder(page = window.location.href) {
  return new URL(page).searchParams.get('class');
}

export function keptClass() {
  try {
    const kept = JSON.parse(localStorage.getItem(keptKey));
    return kept && typeof kept.folder === 'string' && checkFolder(kept.folder).folder ? kept : null;
  } catch (error) {
    return null;
  }
}

// { name, folder, user, password }
export function keepClass(chosen) {
  localStorage.setItem(keptKey, JSON.stringify(chosen));
}

export function forgetClass() {
  localStorage.removeItem(keptKey);
}
