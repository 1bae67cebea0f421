// The page's side of the web host: the module settings Emscripten's script reads, the loading
// bar, the guards that keep the touch game's canvas from scrolling, zooming or selecting, and
// the service worker that keeps the game for offline play. index.html loads this first
// (deferred) and preloads the game's script, wasm and data from its first bytes.
'use strict';

(function () {
  performance.mark('td:shell');
  var status = document.getElementById('status');
  var fill = document.getElementById('fill');
  var canvas = document.getElementById('canvas');
  // The canvas takes its drawing size (its size on the page in device pixels, as the web host
  // computes it) now, so that the game's WebGL context is made at that size once rather than
  // made at the default size and then resized.
  (function () {
    var dpr = window.devicePixelRatio || 1;
    var rect = canvas.getBoundingClientRect();
    if (rect.width >= 1 && rect.height >= 1) {
      canvas.width = Math.round(rect.width * dpr);
      canvas.height = Math.round(rect.height * dpr);
    }
  })();

  // A text of null (the language's words have not arrived) leaves the words as they are.
  function show(text, fraction) {
    if (text !== null) status.textContent = text;
    if (fraction !== undefined) fill.style.width = Math.round(fraction * 100) + '%';
  }

  // The page address chooses what the program's command line would: ?scene=EngineTest loads
  // that scene, ?development turns the development build on, ?ads=off shows no ad placeholders,
  // ?status-url=, ?remote-config= and ?language= give the status data server, the
  // remote-configuration address and the language (the program checks each as it checks its
  // command line), ?probe-log logs the probe to the console, and ?autoplay=N lets the bot play N stages in the page (with ?buy-skins,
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
  // ?probe-log: the game's probe (play/GameProbe.h) on the console, a line at each change of
  // screen, each line after "probe: ".
  if (query.has('probe-log')) args.push('--probe-log', 'console');
  [['status-url', '--status-url'], ['remote-config', '--remote-config'],
   ['language', '--language']].forEach(function (pair) {
    if (query.get(pair[0])) args.push(pair[1], query.get(pair[0]));
  });

  // The game's language, as the program picks it: ?language= or the browser's language, named
  // as the text files are (the same table as the program's, for the languages with a file).
  function textCode(tag) {
    var t = String(tag || '').toLowerCase().replace(/_/g, '-');
    var parts = t.split('-');
    if (parts[0] === 'zh') {
      var rest = parts.slice(1).join('-');
      return /^(hant|tw|hk|mo)/.test(rest) ? 'zh-tw' : 'zh-cn';
    }
    var codes = { en: 'us', ja: 'jp', ko: 'kr', de: 'de', fr: 'fr', es: 'es', ca: 'es',
                  pt: 'pt', ru: 'ru' };
    return codes[parts[0]] || 'us';
  }
  var language = textCode(query.get('language') || navigator.language);
  // Japanese, Korean and Chinese draw from a face of their own, a pack apart from the first
  // download: its script goes in before the game's, so both downloads run side by side and the
  // game starts once both have arrived (the title is in the language from its first frame).
  var fontPack = { jp: 1, kr: 1, 'zh-cn': 1, 'zh-tw': 1 }[language] ? 'fonts-' + language + '.js' : null;

  // The loading page's words from the language's text file beside the page ("Text/us" when it
  // has none, the key itself when the file lacks it), read as the program reads them.
  var texts = null;
  function text(key) {
    if (texts === null) return null;
    return Object.prototype.hasOwnProperty.call(texts, key) ? texts[key] : key;
  }
  function readTexts(body) {
    var out = {};
    body.split('\n').forEach(function (line) {
      var fields = line.replace(/\r$/, '').split('\t');
      if (fields.length >= 2 && !(fields[0] in out)) out[fields[0]] = fields[1].replace(/\\n/g, '\n');
    });
    return out;
  }
  function fetchTexts(code) {
    return fetch('Text/' + code + '.txt').then(function (r) {
      if (r.ok) return r.text();
      if (code !== 'us') return fetchTexts('us');
      return '';
    });
  }
  fetchTexts(language).then(function (body) {
    texts = readTexts(body);
    var subtitle = document.querySelector('#sign p');
    if (subtitle) subtitle.textContent = text('title_subtitle');
    if (!document.body.classList.contains('ready')) show(text('loading'));
  }, function () {});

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
  function addScript(src) {
    var script = document.createElement('script');
    script.src = src;
    script.async = false;  // in the order added: the font pack's before the game's
    document.body.appendChild(script);
  }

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
    setStatus: function (status) {
      if (!status) return;
      var m = status.match(/\(([\d.]+)\/(\d+)\)/);
      if (m) show(text('loading'), Number(m[1]) / Number(m[2]));
    },
    monitorRunDependencies: function (left) {
      if (left !== 0) return;
      show(text('starting'), 1);
      // Everything is in: with a setStatus, Emscripten would wait a timer's turn to show
      // "Running..." before it calls main().
      delete Module.setStatus;
    },
    onRuntimeInitialized: function () { performance.mark('td:runtime'); },
    // The wasm as the page's head began compiling it; where streaming compiles are refused (a
    // host that serves it with another type) it is compiled from its bytes.
    instantiateWasm: function (imports, receive) {
      var compiled = (window.tdWasm || Promise.reject(new Error('no early compile')))
        .catch(function () {
          return fetch('tumblerden.wasm', { credentials: 'same-origin' }).then(function (r) {
            if (!r.ok) throw new Error('tumblerden.wasm: ' + r.status);
            return r.arrayBuffer();
          }).then(function (bytes) { return WebAssembly.compile(bytes); });
        });
      compiled.then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) {
          performance.mark('td:wasm');
          receive(instance, module);
        });
      }).catch(function (e) {
        show((text('cannot_start') || 'Cannot start: {0}').replace('{0}', e.message || String(e)));
        document.body.dataset.failed = String(e);
      });
      return {};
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
      show((text('cannot_start') || 'Cannot start: {0}').replace('{0}', why));
      document.body.dataset.failed = why;
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };

  // The game's script (preloaded by the page) after the font pack when there is one.
  if (fontPack) addScript(fontPack);
  addScript('tumblerden.js');

  window.addEventListener('error', function (e) {
    show((text('cannot_start') || 'Cannot start: {0}').replace('{0}', e.message || 'script error'));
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
      // The font pack came before the worker did: it keeps it too.
      if (fontPack) {
        navigator.serviceWorker.ready.then(function (registration) {
          if (registration.active) registration.active.postMessage({ used: [fontPack] });
        });
      }
    });
  }
})();
