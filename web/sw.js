// Service worker: keeps a copy of the game's files so it starts offline.
// The build writes the file list and a version (a hash of the files) in
// place of the two markers below; a new build is a new worker, which
// fetches the new files while the old copy still serves, then takes over
// and drops the old copy. A running game has loaded everything at start,
// so the switch reaches it on its next start.
'use strict';
const VERSION = '@TIDEPOP_SITE_VERSION@';
const FILES = [@TIDEPOP_SITE_FILES@];
const CACHE = 'tidepop-' + VERSION;

// Revalidated, not reloaded: on a first visit the page has just fetched these files into the browser's
// HTTP cache, and a conditional request answered 304 takes them from there instead of downloading them a
// second time; a file changed by a new build comes whole.
self.addEventListener('install', (event) => {
    event.waitUntil(
        caches
            .open(CACHE)
            .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' }))))
            .then(() => self.skipWaiting()),
    );
});

self.addEventListener('activate', (event) => {
    event.waitUntil(
        caches
            .keys()
            .then((keys) => Promise.all(keys.filter((k) => k.startsWith('tidepop-') && k !== CACHE).map((k) => caches.delete(k))))
            .then(() => self.clients.claim()),
    );
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
    event.respondWith(
        caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request))),
    );
});
