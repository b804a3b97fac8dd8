// A child's record as the class folder holds it: the bytes of NAME.DAT, CR LF lines of missed
// problems. Bytes travel as strings of one character per byte (code points 0 to 255), so that
// comparing, cutting and joining them is plain string work.

// No record grows anywhere near this: 25 misses a quiz at 11 bytes a line is some 4,000 quizzes.
export const largestRecord = 1 << 20;

const missedProblem = /^ \d{1,2} [+\-x/] \d{1,2} =\r\n/;
const recordName = /^[A-Za-z]{1,8}\.DAT$/i;

export function isRecordName(name) {
  return recordName.test(name);
}

export function bytesToText(bytes) {
  let text = '';
  for (let at = 0; at < bytes.length; at += 8192) {
    text += String.fromCharCode.apply(null, bytes.subarray(at, at + 8192));
  }
  return text;
}

export function textToBytes(text) {
  return Uint8Array.from(text, (character) => character.charCodeAt(0));
}

// Whether `text` is a whole record: nothing but missed-problem lines, each ended by CR LF.
export function isRecord(text) {
  let at = 0;
  while (at < text.length) {
    const line = missedProblem.exec(text.slice(at, at + 12));
    if (!line) return false;
    at += line[0].length;
  }
  return true;
}

export function lineCount(text) {
  return text.split('\r\n').length - 1;
}

// After a write whose answer never came: did it land? The write replaced `base` by `target`;
// `found` is the file as read back now. Other devices may have added lines after a landed write,
// so the file then begins with `target`. A write that emptied the file (a target that does not
// begin with the base) landed only if the file no longer begins with the old lines.
export function writeLanded(found, base, target) {
  if (!found.startsWith(target)) return false;
  return target.startsWith(base) || base === '' || !found.startsWith(base);
}
