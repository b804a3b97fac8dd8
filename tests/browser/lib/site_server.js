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

// Answers one request for a file of the site in `folder`.
function serveFile(folder, request, response) {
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
    'Cache-Control': 'no-cache',
  });
  fs.createReadStream(file).pipe(response);
}

function serveSite(folder) {
  const server = http.createServer((request, response) => serveFile(folder, request, response));
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() });
    });
  });
}

module.exports = { SITE, serveFile, serveSite };
