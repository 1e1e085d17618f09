// The browser game's service worker: it keeps the files the page plays with, so that the game
// starts and plays without the network once it has been visited. scripts/build-web writes the
// build's name and its files in (forms/web/stamp-offline): the name is a hash of the files, so a
// new build is a new worker, which the browser installs at the next visit.
//
// The page itself is asked of the network first, the cached copy served only when that fails:
// the page names each of its files with a hash of the file's content, so the page of a new build
// asks for its new files by new names, which the old worker's cache does not hold and passes
// on, and the reload that brings a new build shows it at once. Everything else is served from
// the cache the worker filled, which holds that build's files only; the worker of a new build
// deletes the caches of the builds before it when it takes over.
'use strict';

const BUILD = '@BUILD@';
const FILES = [/* @FILES@ */];

const SCOPE = self.registration.scope;
// Named after the folder too: two copies of the game on one site keep caches of their own.
const OURS = 'brisaque ' + SCOPE + ' ';
const CACHE = OURS + BUILD;
const PAGE = new URL('index.html', SCOPE).href;
const KEPT = new Set(FILES.map((f) => new URL(f, SCOPE).href));

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    try {
      const cache = await caches.open(CACHE);
      // Asked of the server again: an older copy in the HTTP cache must not be kept as this
      // build's page.
      await cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' })));
    } catch (error) {
      // Half a build is no use offline and would stay behind: nothing is kept.
      await caches.delete(CACHE);
      throw error;
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(OURS) && name !== CACHE) await caches.delete(name);
    }
    // The page's request goes out while the worker starts, rather than after.
    if (self.registration.navigationPreload) await self.registration.navigationPreload.enable();
    await self.clients.claim();
  })());
});

async function page(event) {
  try {
    const response = await event.preloadResponse;
    return response || await fetch(event.request);
  } catch (error) {
    const cache = await caches.open(CACHE);
    return (await cache.match(PAGE)) || Response.error();
  }
}

async function file(request) {
  const cache = await caches.open(CACHE);
  return (await cache.match(request)) || fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (request.mode === 'navigate') {
    url.search = '';
    url.hash = '';
    if (url.href === SCOPE || url.href === PAGE) event.respondWith(page(event));
  } else if (KEPT.has(url.href)) {
    event.respondWith(file(request));
  }
});
