// Keeps the whole site in the browser, so that after one visit the game starts with no network.
// The build writes the list of the site's files and the version, a digest of them: a new site has a new version, which
// the browser notices at the next start and installs, and the old files are dropped.
'use strict';
const VERSION = '@FIGGLEBERRY_SITE_VERSION@';
const CACHE = `figgleberry-${VERSION}`;
const FILES = ['./', @FIGGLEBERRY_KEPT_FILES@];

// From the server itself, past the browser's own cache: a web host may let it keep the old files
// for days, and the new version would be filled with them.
self.addEventListener('install', (event) => {
  const requests = FILES.map((file) => new Request(file, { cache: 'reload' }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('figgleberry-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((cached) => cached || fetch(event.request)));
});
