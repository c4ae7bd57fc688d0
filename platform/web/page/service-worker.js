// The site's service worker: it keeps a copy of every file of this version of the site, so that
// the page starts and plays without a network once it has been visited. The build writes the
// version (a digest of the site's files) and the list of files into it, so that a new version
// of the site is a new service worker: it stores its files afresh, takes over, and removes the
// copies of older versions. The network comes first, the copy only when the network fails, so
// a visit with a network always gets the site as served. The high-score table lives in
// IndexedDB, which this never touches.
'use strict';

const Version = '@SITE_VERSION@';
const Files = [@SITE_FILES@];
const Prefix = 'radozu-';
const Cache = Prefix + Version;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(Cache);
    // Asked of the server again (not taken from the browser's HTTP cache unchecked), so that the
    // copy is this version's.
    await cache.addAll(['./', ...Files].map((file) => new Request(file, { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(Prefix) && name !== Cache) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    try {
      return await fetch(request);
    } catch (failure) {
      const cache = await caches.open(Cache);
      const copy = await cache.match(request, { ignoreSearch: true }) ||
        (request.mode === 'navigate' ? await cache.match('./') : undefined);
      if (copy) return copy;
      throw failure;
    }
  })());
});
