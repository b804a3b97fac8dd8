// Serves the built site from a folder on a free port of this machine, as any static web host would.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

// The site the tests play: the one the build names, else the default build folder's.
const SITE = process.env.FIGGLEBERRY_SITE || path.join(__dirname, '../../../build/web/site');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// What a response says about caching. `revalidate`: every fetch asks the server again. `ordinary`:
// as a typical web host serves files copied there a month ago, fresh for a day in the browser's
// own cache.
const MONTH = 30 * 24 * 3600 * 1000;
const CACHING = {
  revalidate: () => ({ 'Cache-Control': 'no-cache' }),
  ordinary: (file) => ({
    'Cache-Control': 'public, max-age=86400',
    'Last-Modified': new Date(fs.statSync(file).mtimeMs - MONTH).toUTCString(),
  }),
};

// Answers one request for a file of the site in `folder`.
function serveFile(folder, request, response, caching = 'revalidate') {
  const url = new URL(request.url, 'http://localhost');
  const relative = decodeURIComponent(url.pathname).replace(/^\/+/, '') || 'index.html';
  const file = path.join(folder, path.normalize(relative));
  if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    response.writeHead(404);
    response.end('not found');
    return;
  }
  response.writeHead(200, {
    'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
    ...CACHING[caching](file),
  });
  fs.createReadStream(file).pipe(response);
}

// `host`: the name the site's address carries, which the browser must map to this machine (no
// name is looked up). `log` collects the paths asked for.
function serveSite(folder, { caching = 'revalidate', host = '127.0.0.1' } = {}) {
  const log = [];
  const server = http.createServer((request, response) => {
    log.push(new URL(request.url, 'http://localhost').pathname);
    serveFile(folder, request, response, caching);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://${host}:${server.address().port}/`, log, close: () => server.close() });
    });
  });
}

module.exports = { SITE, serveFile, serveSite };
