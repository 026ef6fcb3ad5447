// The page's service worker: keeps every file of the site in a cache named after their content
// and answers from it, so that a second visit plays offline; a new build brings a new name, and
// once its cache is filled the caches of older builds are dropped.
const kPrefix = 'karomzun-';
const kCache = kPrefix + '@KAROM_SITE_HASH@';
const kFiles = ['./', @KAROM_SITE_FILES@];

self.addEventListener('install', event => {
  const fresh = kFiles.map(file => new Request(file, {cache: 'reload'}));
  event.waitUntil(caches.open(kCache)
                      .then(cache => cache.addAll(fresh))
                      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  const old = name => name.startsWith(kPrefix) && name !== kCache;
  event.waitUntil(caches.keys()
                      .then(names => Promise.all(names.filter(old).map(name => caches.delete(name))))
                      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(kCache)
                        .then(cache => cache.match(request, {ignoreSearch: true}))
                        .then(kept => kept || fetch(request)));
});
