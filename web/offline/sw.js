// The page's service worker: offline play. The build writes sw.js as this file after lines that
// name every file of the build with its SHA-256 - FILES, which every page loads, and LATER, the
// packs only some devices fetch (a CJK font) - and the build's version (BUILD, the hash of both),
// so every new build is a new service worker.
//
// Install: every file of FILES, and of LATER those a page on this device used before, is
// fetched, checked against its hash and kept in this build's own cache; a file that does not
// match (a server midway through an update) fails the install, which the browser tries again at
// a later start. A pack of LATER is kept when a page first fetches it, or says it used it before
// the worker was there. A page is served from one build's cache only, never a
// mix: the new build waits until no page of the old one is open and takes over at the next
// start (a reload of the last page counts). The settings file is the deployer's, not the
// build's: it comes from the network when there is one, else its last copy. Nothing else is
// touched: the status data and the remote settings fail offline as they would without this.
'use strict';

const CACHE = 'tumblerden-' + BUILD;
const SETTINGS_CACHE = 'tumblerden-settings';
const SETTINGS = 'settings.json';
const scope = new URL(self.registration.scope);
const urlOf = (name) => new URL(name, scope).href;

async function sha256(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

const has = (list, name) => Object.prototype.hasOwnProperty.call(list, name);

// Fetches `name` of this build into `cache`; throws unless it is the file of this build.
async function keep(cache, name, hash) {
  const response = await fetch(urlOf(name), { cache: 'no-cache' });
  if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
  if (await sha256(await response.clone().arrayBuffer()) !== hash)
    throw new Error(`${name} is not the file of build ${BUILD}`);
  await cache.put(urlOf(name), response.clone());
  return response;
}

// The packs of LATER that an earlier build's cache holds: this device uses them.
async function packsUsedBefore() {
  const used = new Set();
  for (const name of await caches.keys()) {
    if (!name.startsWith('tumblerden-') || name === CACHE || name === SETTINGS_CACHE) continue;
    for (const request of await (await caches.open(name)).keys()) {
      const file = new URL(request.url).pathname.slice(scope.pathname.length);
      if (has(LATER, file)) used.add(file);
    }
  }
  return used;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    await caches.delete(CACHE);  // a half-filled cache of an earlier try
    const cache = await caches.open(CACHE);
    const names = Object.keys(FILES).map((name) => [name, FILES[name]]);
    for (const name of await packsUsedBefore()) names.push([name, LATER[name]]);
    await Promise.all(names.map(([name, hash]) => keep(cache, name, hash)));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('tumblerden-') && name !== CACHE && name !== SETTINGS_CACHE)
        await caches.delete(name);
    await self.clients.claim();
  })());
});

// 'take-over': sent by the build before this one when the last page of it reloads.
// {used: [name, ...]}: a page fetched these packs before this worker was there; they are kept
// with the files that share their name ("fonts-jp.js" brings "fonts-jp.data").
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') {
    self.skipWaiting();
  } else if (event.data && Array.isArray(event.data.used)) {
    const stems = event.data.used.map((name) => String(name).replace(/\.[^.]*$/, '.'));
    event.waitUntil((async () => {
      const cache = await caches.open(CACHE);
      for (const name of Object.keys(LATER))
        if (stems.some((stem) => name.startsWith(stem)) && !(await cache.match(urlOf(name))))
          await keep(cache, name, LATER[name]).catch(() => {});
    })());
  }
});

async function fromCache(name, request) {
  const hit = await (await caches.open(CACHE)).match(urlOf(name));
  return hit || fetch(request);
}

// A pack: from the cache, else from the network, kept when it is this build's.
async function pack(name, request) {
  const cache = await caches.open(CACHE);
  const hit = await cache.match(urlOf(name));
  if (hit) return hit;
  try {
    return await keep(cache, name, LATER[name]);
  } catch (e) {
    return fetch(request);  // not this build's (or no network): as without the worker
  }
}

async function page(request) {
  const waiting = self.registration.waiting;
  if (waiting) {
    // A new build is ready. With no other page of this one open, it takes over: this page loads
    // again, and the new build serves it.
    const open = await self.clients.matchAll({ type: 'window' });
    if (open.length <= 1) {
      waiting.postMessage('take-over');
      return new Response('', { headers: { 'Content-Type': 'text/html', 'Refresh': '0' } });
    }
  }
  return fromCache('index.html', request);
}

async function settings(request) {
  const cache = await caches.open(SETTINGS_CACHE);
  const key = urlOf(SETTINGS);
  let response;
  try {
    response = await fetch(request);
  } catch (e) {
    // Offline: the last copy, or none (the page then runs on its defaults).
    return (await cache.match(key)) || new Response(null, { status: 204 });
  }
  if (response.ok) {
    await cache.put(key, response.clone());
    return response;
  }
  if (response.status === 404) {
    // No settings file on the server: said quietly (a 404 would be a console error).
    await cache.delete(key);
    return new Response(null, { status: 204 });
  }
  return response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate' && (name === '' || name === 'index.html')) {
    event.respondWith(page(request));
  } else if (name === SETTINGS) {
    event.respondWith(settings(request));
  } else if (has(FILES, name)) {
    event.respondWith(fromCache(name, request));
  } else if (has(LATER, name)) {
    event.respondWith(pack(name, request));
  }
});
