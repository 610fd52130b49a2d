// The page's files kept for playing offline: after one visit the game loads
// and plays with the network off. The build writes this file out as sw.js
// with SITE filled in: its version and the files of the page. A new build
// gives a new version, so the browser installs the new worker, which keeps
// the new files in a cache of their own and drops the old ones.
//
// Every file of the page is answered from this version's cache, so a page
// never mixes the files of two builds; what this worker does not keep (and
// anything while it installs) goes to the network as usual.
'use strict';

const SITE = /* written by the build */ null;
const CACHE = 'sparkwire-' + SITE.version;
const PREFIX = 'sparkwire-';

self.addEventListener('install', (event) => {
  // The browser's own cache usually still holds what the page just loaded:
  // revalidated, those files do not travel again.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(['./', 'files.json', ...Object.keys(SITE.files)]))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith(PREFIX) && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(request)));
});
