// Keeps the game's files for offline play: the first visit stores them, later visits start
// from the store and refresh it in the background. The build writes its own id below, so a
// new build replaces the old files instead of mixing with them.
'use strict';
const BUILD = 'carpark-@BUILD_ID@';
const FILES = ['./', 'index.html', 'carpark.js', 'carpark.wasm', 'carpark.data',
               'carpark.worker.js', 'manifest.webmanifest', 'carpark.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(BUILD).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== BUILD).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== location.origin) return;
  // The query only chooses options of the game; the files are the same.
  const key = url.pathname.endsWith('/') ? './' : url.pathname.split('/').pop();
  if (!FILES.includes(key)) return;
  event.respondWith(caches.open(BUILD).then((cache) =>
    cache.match(key).then((hit) => hit || fetch(event.request).then((answer) => {
      if (answer.ok) cache.put(key, answer.clone());
      return answer;
    }))));
});
