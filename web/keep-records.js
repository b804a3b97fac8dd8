// The parents' button that asks the browser to keep the site's storage for good. Firefox asks the
// person at the keyboard whether to allow it, so the request is made where a parent decides, never
// in the child's start key.
export function offerKeepingRecords(button, note) {
  const storage = navigator.storage;
  if (!storage || !storage.persist || !storage.persisted) return;
  storage.persisted().then((kept) => {
    button.hidden = kept;
  }, () => {});
  button.addEventListener('click', () => {
    button.blur();
    storage.persist().then((kept) => {
      button.hidden = kept;
      note.textContent = kept ? 'The browser keeps the records until they are removed in its settings.'
        : 'The browser did not agree: it may clear the records when it runs short of space.';
    }, () => {
      note.textContent = 'The browser could not be asked to keep the records.';
    });
  });
}
