// The offline copy: every file of the page, kept together under the build's own name. A new
// build's files are all fetched before it takes over, and it takes over at the next start
// (when no tab runs the old one), so a game never mixes two builds.
const BUILD = '@TT_BUILD_ID@';
const CACHE = 'tentowns-' + BUILD;
const FILES = ['./', 'index.html', 'index.js', 'index.wasm', 'index.data', 'index.worker.js',
  'draw-size.js', 'page.js', 'manifest.webmanifest', 'turn-phone.svg',
  'icons/128x128/apps/tentowns.png', 'icons/192x192/apps/tentowns.png', 'icons/256x256/apps/tentowns.png',
  'icons/512x512/apps/tentowns.png'];

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys().then((keys) => Promise.all(
    keys.filter((k) => k.startsWith('tentowns-') && k !== CACHE).map((k) => caches.delete(k)))));
});

self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  const url = new URL(e.request.url);
  if (url.origin !== location.origin) return;
  // The page's own address with any query string is the page.
  const key = e.request.mode === 'navigate' ? new Request('index.html') : e.request;
  e.respondWith(caches.open(CACHE).then((c) => c.match(key, { ignoreSearch: true }))
    .then((hit) => hit || fetch(e.request)));
});
