// The page's service worker: offline play. The build writes sw.js as this file after a line
// that names every file of the build with its SHA-256 (FILES) and the build's version (BUILD,
// the hash of that list), so every new build is a new service worker.
//
// Install: every file is fetched, checked against its hash and kept in this build's own cache;
// a file that does not match (a server midway through an update) fails the install, which the
// browser tries again at a later start. A page is served from one build's cache only, never a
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

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    await caches.delete(CACHE);  // a half-filled cache of an earlier try
    const cache = await caches.open(CACHE);
    await Promise.all(Object.entries(FILES).map(async ([name, hash]) => {
      const response = await fetch(urlOf(name), { cache: 'no-cache' });
      if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
      if (await sha256(await response.clone().arrayBuffer()) !== hash)
        throw new Error(`${name} is not the file of build ${BUILD}`);
      await cache.put(urlOf(name), response);
    }));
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

// Sent by the build before this one when the last page of it reloads.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

async function fromCache(name, request) {
  const hit = await (await caches.open(CACHE)).match(urlOf(name));
  return hit || fetch(request);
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
  } else if (Object.prototype.hasOwnProperty.call(FILES, name)) {
    event.respondWith(fromCache(name, request));
  }
});
