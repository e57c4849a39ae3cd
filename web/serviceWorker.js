// Keeps the playground's files so that it opens and runs offline once loaded. Each request goes to
// the network first, so a rebuilt page is seen at once, and the cache answers when that fails.
const cacheName = 'scripter-playground';
const files = '@PLAYGROUND_CACHED@'.split(' ');  // the build writes in the folder's files

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName)
                      .then((cache) => cache.addAll(['./', ...files]))
                      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(fetch(event.request)
                        .then((response) => {
                          if (response.ok) {
                            const copy = response.clone();
                            caches.open(cacheName).then((cache) => cache.put(event.request, copy));
                          }
                          return response;
                        })
                        .catch(() => caches.match(event.request, {ignoreSearch: true})
                                         .then((cached) => cached || Response.error())));
});
