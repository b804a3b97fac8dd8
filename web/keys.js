// The keys of a real keyboard and of the on-screen keypad, queued for the program.
// `page` tells the keys where the page is: `started()`, `finished()`, `requestStart()` and
// `toggleFullScreen()`.

export function createKeys(page) {
  const queue = [];
  let waiter = null;
  const keypad = document.getElementById('keypad');
  let sawRealKey = false;

  function queueKey(key, control, alt) {
    queue.push({ key, control, alt });
    if (waiter) waiter();
  }

  // Resolves 1 once a key is waiting, or 0 after `milliseconds` (negative: no limit).
  function waitForKey(milliseconds) {
    return new Promise((resolve) => {
      if (queue.length > 0) return resolve(1);
      let timer = null;
      waiter = () => {
        clearTimeout(timer);
        waiter = null;
        resolve(1);
      };
      if (milliseconds >= 0) {
        timer = setTimeout(() => {
          waiter = null;
          resolve(0);
        }, milliseconds);
      }
    });
  }

  function onKeyDown(event) {
    if (page.finished()) return;
    sawRealKey = true;
    keypad.hidden = true;
    if (!page.started()) {
      event.preventDefault();
      page.requestStart();
      return;
    }
    if (event.key === 'F11' || (event.key === 'Enter' && event.altKey)) {
      event.preventDefault();
      page.toggleFullScreen();
      return;
    }
    // Backspace, the arrows, Space, Tab and the function keys would scroll or leave the page; the
    // browser's own shortcuts (with Ctrl or the command key) stay the browser's.
    if (!event.ctrlKey && !event.metaKey) event.preventDefault();
    queueKey(event.key, event.ctrlKey, event.altKey);
  }

  // --- the keypad, for a tablet or a phone ----------------------------------------------------
  // Shown once the screen is touched and the page has seen no key of a real keyboard; a real key
  // hides it again. It offers the keys of the field that waits: the digits for a number, the
  // letters for a name or a menu; the other half is one tap away, and Enter, Backspace and Esc are
  // always there.
  function buildLetterKeys() {
    const letters = document.getElementById('letter-keys');
    for (let code = 65; code <= 90; ++code) {
      const button = document.createElement('button');
      button.dataset.key = String.fromCharCode(code);
      button.textContent = button.dataset.key;
      letters.appendChild(button);
    }
  }

  function showKeypadForTouch(event) {
    if (event.pointerType === 'touch' && !sawRealKey && !page.finished()) keypad.hidden = false;
  }

  function showLetters(shown) {
    document.getElementById('letter-keys').hidden = !shown;
    document.getElementById('digit-keys').hidden = shown;
    document.getElementById('letters-or-digits').textContent = shown ? '123' : 'ABC';
  }

  // What the waiting field takes: 'digits', 'menu-letter', 'name', or 'any' (no field: the keys
  // shown stay).
  function awaitKeys(kind) {
    keypad.dataset.awaits = kind;
    if (kind === 'digits') showLetters(false);
    else if (kind === 'menu-letter' || kind === 'name') showLetters(true);
  }

  function onKeypad(event) {
    const button = event.target.closest('button');
    if (!button) return;
    event.preventDefault();
    if (button.id === 'letters-or-digits') {
      showLetters(document.getElementById('letter-keys').hidden);
      return;
    }
    if (!page.started()) {
      page.requestStart();
      return;
    }
    queueKey(button.dataset.key, false, false);
  }

  window.addEventListener('keydown', onKeyDown);
  buildLetterKeys();
  window.addEventListener('pointerdown', showKeypadForTouch, true);
  keypad.addEventListener('pointerdown', onKeypad);

  return {
    waitForKey,
    waiting: () => queue.length > 0,
    take: () => queue.shift(),
    awaitKeys,
    hideKeypad() {
      keypad.hidden = true;
    },
  };
}
