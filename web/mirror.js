// The screen's words for screen readers: every row's words in reading order, without the glyphs
// that draw the frame, the board, the faces and the shadows, and a polite announcement of the
// words that changed (the question, the reaction, the score line, a notice).

// Letters, digits, punctuation and the signs of arithmetic; an underscore is a field's cursor or
// an eyebrow, never a word.
const wordCharacter = /[\p{L}\p{N}\p{P}\p{Sm}\p{Sc}]/u;

export function wordsOf(row) {
  const tokens = Array.from(row, (c) => (c !== '_' && wordCharacter.test(c) ? c : ' ')).join('').split(/\s+/).filter(Boolean);
  // A dash on its own is a drawing unless it stands between numbers, as a minus does.
  const minus = (at) => /\d$/.test(tokens[at - 1] || '') && /^\d/.test(tokens[at + 1] || '');
  return tokens.filter((token, at) => !/^-+$/.test(token) || minus(at)).join(' ');
}

// Typing into a field (a letter more or less) is echoed by the screen reader itself.
function onlyTyping(before, after) {
  return before !== '' && after !== '' && (after.startsWith(before) || before.startsWith(after));
}

// Changes that come this close together are one event (a reaction shows its parts one after the
// other): they are added to one announcement, which a screen reader reads as they are added.
const oneEvent = 1500;

export function createMirror(screenText, news) {
  let shown = '';
  let lastNews = -Infinity;

  function announce(words) {
    const now = performance.now();
    if (now - lastNews > oneEvent) news.textContent = '';
    lastNews = now;
    const part = document.createElement('span');
    part.textContent = news.childNodes.length > 0 ? ` ${words}` : words;
    news.append(part);
  }
  let rows = [];
  const rowElements = [];

  function rowElement(index) {
    while (rowElements.length <= index) {
      const element = document.createElement('span');
      element.dataset.row = String(rowElements.length + 1);
      if (rowElements.length > 0) screenText.append(' ');
      screenText.append(element);
      rowElements.push(element);
    }
    return rowElements[index];
  }

  return {
    // `text`: the screen's rows, a line each.
    show(text) {
      if (text === shown) return;
      shown = text;
      const words = text.split('\n').map(wordsOf);
      const before = (index) => rows[index] || '';
      const changed = words.map((row, index) => index).filter((index) => words[index] !== before(index));
      for (const index of changed) rowElement(index).textContent = words[index];
      const told = changed.filter((index) => words[index] !== '');
      const typed = told.length === 1 && onlyTyping(before(told[0]), words[told[0]]);
      rows = words;
      if (told.length > 0 && !typed) announce(told.map((index) => words[index]).join(' '));
    },
  };
}
