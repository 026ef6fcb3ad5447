// The page's service worker: keeps every file of one build of the site in a cache named after
// that build and answers from it, so that a second visit plays offline. A build is kept only
// whole: each file fetched must have the digest that the build gave it, as a server updated file
// by file serves files of two builds for a while (the install is tried again at a later visit).
// A new build takes over once no page of the old one is open, or when a page that has loaded all
// its files asks it to; the caches of older builds are then dropped.
const kPrefix = 'karomzun-';
const kCache = kPrefix + '@KAROM_SITE_HASH@';
// Each file of the build with the SHA-256 digest of its content; './' is the page itself.
const kFiles = {@KAROM_SITE_FILES@};

async function digestOf(response) {
  const digest = await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer());
  return Array.from(new Uint8Array(digest), byte => byte.toString(16).padStart(2, '0')).join('');
}

async function fetchOfBuild(file) {
  const response = await fetch(new Request(file, {cache: 'reload'}));
  if (!response.ok || await digestOf(response) !== kFiles[file]) {
    throw new Error(`${file} is not the file of build ${kCache}`);
  }
  return response;
}

async function keepBuild() {
  const files = Object.keys(kFiles);
  const responses = await Promise.all(files.map(fetchOfBuild));
  const cache = await caches.open(kCache);
  try {
    await Promise.all(files.map((file, i) => cache.put(file, responses[i])));
  } catch (error) {
    await caches.delete(kCache);
    throw error;
  }
}

self.addEventListener('install', event => event.waitUntil(keepBuild()));

self.addEventListener('message', event => {
  if (event.data === 'take-over') self.skipWaiting();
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
