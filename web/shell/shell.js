// The page's side of the web host: the module settings Emscripten's script reads, the loading
// bar, the guards that keep the touch game's canvas from scrolling, zooming or selecting, and
// the service worker that keeps the game for offline play. index.html loads this before the
// game's script (both deferred, in order).
'use strict';

(function () {
  var status = document.getElementById('status');
  var fill = document.getElementById('fill');
  var canvas = document.getElementById('canvas');

  function show(text, fraction) {
    status.textContent = text;
    if (fraction !== undefined) fill.style.width = Math.round(fraction * 100) + '%';
  }

  // The page address chooses what the program's command line would: ?scene=EngineTest loads
  // that scene, ?development turns the development build on, ?ads=off shows no ad placeholders,
  // ?status-url=, ?remote-config= and ?language= give the status data server, the
  // remote-configuration address and the language (the program checks each as it checks its
  // command line), and ?autoplay=N lets the bot play N stages in the page (with ?buy-skins,
  // ?watch-rewarded, ?linger=S and ?look=S as on the command line).
  var query = new URLSearchParams(window.location.search);
  var args = [];
  if (query.get('scene')) args.push('--scene', query.get('scene'));
  // The workbenches' settings: ?scene=TreasureBench&treasure=Cat,
  // ?scene=LockBench&pins=5&key-parts=8&key-chain=Cat.
  ['treasure', 'key-chain', 'pins', 'key-parts'].forEach(function (name) {
    if (query.get(name)) args.push('--' + name, query.get(name));
  });
  if (query.has('development')) args.push('--development');
  if (query.get('ads') === 'off') args.push('--no-ads');
  [['status-url', '--status-url'], ['remote-config', '--remote-config'],
   ['language', '--language']].forEach(function (pair) {
    if (query.get(pair[0])) args.push(pair[1], query.get(pair[0]));
  });

  if (query.get('autoplay')) {
    args.push('--autoplay', query.get('autoplay'));
    if (query.has('buy-skins')) args.push('--buy-skins');
    if (query.has('watch-rewarded') || query.has('rewarded')) args.push('--watch-rewarded');
    if (query.get('linger')) args.push('--linger', query.get('linger'));
    if (query.get('look')) args.push('--look', query.get('look'));
  }

  // The settings file beside the page (settings.json, the SDK keys; the build writes one with no
  // keys): the program reads it as --config. It is fetched beside the game's script and wasm,
  // and the program starts once it is in (or known to be absent: then the game runs on its
  // defaults).
  var settings = fetch('settings.json', { cache: 'no-store' })
    .then(function (r) { return r.ok && r.status !== 204 ? r.text() : null; })
    .catch(function () { return null; });

  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [function () {
      Module.addRunDependency('settings');
      settings.then(function (text) {
        if (text !== null) {
          Module.FS.writeFile('/settings.json', text);
          args.push('--config', '/settings.json');
        }
        Module.removeRunDependency('settings');
      });
    }],
    // Emscripten reports the data download as "Downloading data... (loaded/total)".
    setStatus: function (text) {
      if (!text) return;
      var m = text.match(/\(([\d.]+)\/(\d+)\)/);
      if (m) show('Loading…', Number(m[1]) / Number(m[2]));
      else show(text.replace(/\.\.\.$/, '…'));
    },
    monitorRunDependencies: function (left) {
      if (left === 0) show('Starting…', 1);
    },
    onEngineReady: function () {
      document.body.classList.add('ready');
      document.body.dataset.ready = '1';
      setTimeout(function () { document.getElementById('loading').classList.add('gone'); }, 300);
    },
    // Each time the data folder has been written through to the browser's storage.
    onStorageSynced: function () {
      document.body.dataset.synced = String(Number(document.body.dataset.synced || 0) + 1);
    },
    onEngineFailed: function (why) {
      show('Cannot start: ' + why);
      document.body.dataset.failed = why;
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };

  window.addEventListener('error', function (e) {
    show('Cannot start: ' + (e.message || 'script error'));
  });

  // No scrolling, pinch zoom, double-tap zoom or long-press menu on the game's canvas, which
  // takes every touch itself. The loading screen and its messages may still be zoomed.
  var stop = function (e) { e.preventDefault(); };
  ['touchmove', 'gesturestart', 'gesturechange', 'dblclick', 'contextmenu'].forEach(function (t) {
    canvas.addEventListener(t, stop, { passive: false });
  });
  canvas.addEventListener('wheel', function (e) { if (e.ctrlKey) e.preventDefault(); },
                          { passive: false });

  // Offline play: the service worker keeps this build's files (sw.js, written by the build).
  // It is registered once the page has loaded, so that its downloads never delay the start.
  if ('serviceWorker' in navigator) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('tumblerden: no offline play (' + e.message + ')');
      });
    });
  }
})();
