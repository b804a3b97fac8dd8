// The class folder's WebDAV server, as few requests as a record needs: the folder's listing, a
// file with its ETag, and a conditional write. Every request is bounded in time; the password
// goes only to the folder's own origin (redirects are never followed); an answer that is not what
// a class folder holds is refused, never used.
import { bytesToText, isRecord, largestRecord, textToBytes } from './class-folder-record.js';

export const requestTimeout = 10000;

// Why the class folder cannot be used right now, in words for the page's status line. `written`
// is false when the server is known not to have taken a write (it answered), true or unknown
// (null) when the answer was lost on the way.
export class FolderError extends Error {
  constructor(reason, { written = false, status = 0, offline = false } = {}) {
    super(reason);
    this.reason = reason;
    this.written = written;
    this.status = status;
    this.offline = offline;
  }
}

const refusals = {
  401: 'the class folder refused the password',
  403: 'the class folder does not let this user write',
  404: 'the class folder was not found',
  405: 'the address is not a class folder',
  507: 'the class folder is full',
};

function refusal(status) {
  if (refusals[status]) return refusals[status];
  if (status >= 500) return `the class folder's server failed (${status})`;
  return `the class folder answered ${status}`;
}

function basicAuthorization(user, password) {
  // Basic carries bytes; the form's text is sent as UTF-8, as servers expect today.
  return 'Basic ' + btoa(bytesToText(new TextEncoder().encode(`${user}:${password}`)));
}

// Reads an answer's body, giving up beyond `limit` bytes without reading the rest.
async function bodyText(response, limit) {
  const declared = Number(response.headers.get('Content-Length'));
  if (declared > limit) throw new FolderError('a file in the class folder is larger than a record can be');
  if (!response.body) return bytesToText(new Uint8Array(await response.arrayBuffer()));
  const reader = response.body.getReader();
  const parts = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    size += value.length;
    if (size > limit) {
      reader.cancel().catch(() => {});
      throw new FolderError('a file in the class folder is larger than a record can be');
    }
    parts.push(value);
  }
  const all = new Uint8Array(size);
  let at = 0;
  for (const part of parts) {
    all.set(part, at);
    at += part.length;
  }
  return bytesToText(all);
}

const listingQuery = '<?xml version="1.0" encoding="utf-8"?>' +
  '<propfind xmlns="DAV:"><prop><resourcetype/><getetag/></prop></propfind>';

const lockQuery = '<?xml version="1.0" encoding="utf-8"?><lockinfo xmlns="DAV:">' +
  '<lockscope><exclusive/></lockscope><locktype><write/></locktype><owner>figgleberry</owner></lockinfo>';
// Long enough for a read and a write, short enough that a device gone mid-push holds no one up long.
const lockSeconds = 20;

// `folder`: the folder's URL, ending in '/'; `user` and `password`: its Basic credentials.
export function classFolder({ folder, user, password }, { timeout = requestTimeout } = {}) {
  const base = new URL(folder);
  const authorization = basicAuthorization(user, password);
  let locksRefused = false;

  // One request, with its answer's body read within the same time bound.
  async function request(method, url, { headers = {}, body = null, limit = largestRecord, read = true } = {}) {
    const control = new AbortController();
    const timer = setTimeout(() => control.abort(), timeout);
    const mayHaveWritten = method === 'PUT' ? null : false;
    try {
      let response;
      try {
        response = await fetch(url, {
          method, body, cache: 'no-store', credentials: 'omit', redirect: 'manual', signal: control.signal,
          headers: { Authorization: authorization, ...headers },
        });
      } catch (error) {
        throw new FolderError(control.signal.aborted ? 'the class folder did not answer in time' : 'no connection',
                              { written: mayHaveWritten, offline: true });
      }
      // An opaque redirect: the server sends the game somewhere else, which it does not follow.
      if (response.type === 'opaqueredirect' || (response.status >= 300 && response.status < 400)) {
        throw new FolderError('the class folder sent the game to another address', { status: 300 });
      }
      let text = '';
      try {
        if (read) text = await bodyText(response, limit);
      } catch (error) {
        if (error instanceof FolderError) throw error;
        throw new FolderError(control.signal.aborted ? 'the class folder did not answer in time' : 'no connection',
                              { offline: true });
      }
      return { status: response.status, headers: response.headers, text };
    } finally {
      clearTimeout(timer);
    }
  }

  function fileUrl(name) {
    return new URL(encodeURIComponent(name), base).href;
  }

  // Within the folder: the same origin and a path below the folder's own, one level down.
  function nameInFolder(href) {
    const url = new URL(href, base);
    if (url.origin !== base.origin || !url.pathname.startsWith(base.pathname)) return undefined;
    const rest = url.pathname.slice(base.pathname.length).replace(/\/$/, '');
    if (rest.includes('/')) return undefined;
    let name;
    try {
      name = decodeURIComponent(rest);
    } catch (error) {
      return undefined;
    }
    if (name.includes('/') || name === '.' || name === '..') return undefined;
    return name;
  }

  return {
    folder: base.href,

    // The files in the folder (not its subfolders): [{ name, etag }].
    async list() {
      const answer = await request('PROPFIND', base.href, {
        headers: { Depth: '1', 'Content-Type': 'application/xml; charset=utf-8' }, body: listingQuery,
        limit: 4 * largestRecord,
      });
      if (answer.status !== 207) throw new FolderError(refusal(answer.status), { status: answer.status });
      const listing = new DOMParser().parseFromString(answer.text, 'application/xml');
      if (listing.getElementsByTagName('parsererror').length > 0) {
        throw new FolderError('the class folder answered with a listing that cannot be read');
      }
      const names = [];
      for (const response of listing.getElementsByTagNameNS('DAV:', 'response')) {
        const href = response.getElementsByTagNameNS('DAV:', 'href')[0];
        const name = href ? nameInFolder(href.textContent.trim()) : undefined;
        if (name === undefined) throw new FolderError('the class folder\'s listing names files outside it');
        const collection = response.getElementsByTagNameNS('DAV:', 'collection').length > 0;
        const etag = response.getElementsByTagNameNS('DAV:', 'getetag')[0];
        if (name !== '' && !collection) names.push({ name, etag: etag ? etag.textContent.trim() : null });
      }
      return names;
    },

    // A file's bytes and ETag, or null when there is none; refuses what is not a record.
    async read(name) {
      const answer = await request('GET', fileUrl(name));
      if (answer.status === 404) return null;
      if (answer.status !== 200) throw new FolderError(refusal(answer.status), { status: answer.status });
      if (!isRecord(answer.text)) throw new FolderError(`${name} in the class folder is not a child's record`);
      return { text: answer.text, etag: answer.headers.get('ETag') };
    },

    // A write lock on the file for this device alone, so that no other device's write can slip in
    // between this one's check of the ETag and its write (Apache checks If-Match and then
    // writes, with no lock between). Resolves to the lock's token; null when the server keeps no
    // locks; 'busy' while another device holds the file.
    async lock(name) {
      if (locksRefused) return null;
      const answer = await request('LOCK', fileUrl(name), {
        headers: { Timeout: `Second-${lockSeconds}`, Depth: '0', 'Content-Type': 'application/xml; charset=utf-8' },
        body: lockQuery, read: false,
      });
      if (answer.status === 423) return 'busy';
      if ([400, 405, 412, 501].includes(answer.status)) {
        locksRefused = true;
        return null;
      }
      if (answer.status !== 200 && answer.status !== 201) throw new FolderError(refusal(answer.status), { status: answer.status });
      const token = (answer.headers.get('Lock-Token') || '').trim();
      if (!/^<[^<>]+>$/.test(token)) {
        locksRefused = true;
        return null;
      }
      return token;
    },

    async unlock(name, token) {
      await request('UNLOCK', fileUrl(name), { headers: { 'Lock-Token': token }, read: false });
    },

    // Writes `text` only if the file is still as read (`etag`), or, with no ETag, only if there is
    // no file yet; under the file's lock (`token`) if there is one. A weak ETag matches nothing,
    // so under a lock it is left out: the lock alone keeps other devices out. Resolves true when
    // written, false when the file had changed (412).
    async write(name, text, { etag = null, token = null } = {}) {
      const strong = etag && !etag.startsWith('W/');
      const condition = strong ? { 'If-Match': etag } : token ? {} : { 'If-None-Match': '*' };
      if (token) condition.If = `(${token})`;
      const answer = await request('PUT', fileUrl(name), {
        headers: { ...condition, 'Content-Type': 'application/octet-stream' }, body: textToBytes(text), read: false,
      });
      if (answer.status === 412) return false;
      if (answer.status >= 200 && answer.status < 300) return true;
      throw new FolderError(refusal(answer.status), { status: answer.status });
    },
  };
}
