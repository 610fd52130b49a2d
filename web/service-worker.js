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

// A file of this version, from the host itself: the browser's own cache may
// still hold the last build's file under the same name, for as long as the
// host let it keep it. Only the bytes this build was made with are kept; a
// host still serving another build's file fails the install, and the next
// visit tries again.
async function fetchOfThisBuild(name) {
  const response = await fetch(new Request(name, { cache: 'reload' }));
  if (!response.ok) throw new Error(`${name}: ${response.status}`);
  if (name === 'files.json') {
    if ((await response.clone().json()).version !== SITE.version) throw new Error('files.json: another build');
    return response;
  }
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  const hex = Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
  if (hex !== SITE.sha256[name]) throw new Error(`${name}: not this build's`);
  return response;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const names = ['files.json', ...Object.keys(SITE.files)];
    const responses = await Promise.all(names.map(fetchOfThisBuild));
    const cache = await caches.open(CACHE);
    await Promise.all(names.map((name, i) => cache.put(name, responses[i])));
    // The page's own address answers with its index.html.
    await cache.put('./', (await cache.match('index.html')).clone());
    await self.skipWaiting();
  })());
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
