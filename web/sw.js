// The service worker: keeps this build's files (BUILD, FILES and LATE_FILES above) so the game starts
// without a network after the first visit. Cache first; a file not in the cache is fetched and kept. A
// new build brings a new BUILD and so a new cache, and the old one is dropped once the new one is ready.

const CACHE = 'catnap-' + BUILD;

// Whether the browser holds `file` already: in an older build's copy, or in its own cache from the
// page's download (asked of that cache alone, never of the network).
function heldAlready(file) {
  const fromItsCache = new Request(file, {cache: 'only-if-cached', mode: 'same-origin'});
  return caches.match(file).then((hit) => !!hit || fetch(fromItsCache).then((response) => response.ok, () => false));
}

self.addEventListener('install', (event) => {
  // Each file is asked for with the browser's cache revalidated, never taken from it unasked: a
  // server's max-age could otherwise hand an older build's file to this build's cache. Just after a
  // first visit's downloads that costs a "not modified" per file, not the file again.
  const ask = (file) => new Request(file, {cache: 'no-cache'});
  // The files fetched after the first frame (the song) only where the page has fetched them: a player
  // with the music off gets none, and one who turns it on later has the song kept as it comes (below).
  const keepLate = (cache) => Promise.all(
      LATE_FILES.map((file) => heldAlready(file).then((held) => held && cache.add(ask(file)))));
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map(ask)).then(() => keepLate(cache)))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('catnap-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin)
    return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(request, {ignoreSearch: true}).then((hit) => {
        if (hit)
          return hit;
        return fetch(request).then((response) => {
          if (response.ok)
            cache.put(request, response.clone());
          return response;
        }).catch(() => {
          // Offline and not kept: a page load still gets the page.
          if (request.mode === 'navigate')
            return cache.match('./');
          throw new Error('offline and not kept: ' + request.url);
        });
      })));
});
