// The web host's part of the page's script (linked with --post-js, so it runs as the script is
// read, while the wasm is still compiling): what the start would otherwise do one after the other
// once main() runs is begun here, side by side with the compile.
(function () {
  if (typeof performance !== 'undefined' && performance.mark) performance.mark('td:script');

  // The player's stored data folder (engine::kWebDataFolder), loaded from IndexedDB from now
  // on rather than after main() has started. main() makes the renderer meanwhile; the game starts
  // once the folder is in memory or loading it has failed (then the folder starts empty and later
  // writes try the browser's storage again: PersistentStorageFlushed).
  var folder = '/data';
  try { FS.mkdir(folder); } catch (e) {}
  FS.mount(IDBFS, {}, folder);
  FS.syncfs(true, function (err) {
    if (err) console.warn('tumblerden: stored data not loaded', err);
    if (typeof performance !== 'undefined' && performance.mark) performance.mark('td:storage');
    Module.tdStorageLoaded = true;
    if (Module.tdStorageWaiting) Module._td_web_storage_ready();
  });

  // The WebGL 2 context, with the attributes StartRenderer (WebHost.cpp) asks for: making it
  // costs the main thread tens of milliseconds of waiting for the GPU process, time in which it
  // would otherwise only wait for the compile. StartRenderer then gets this same context.
  var canvas = Module.canvas || document.getElementById('canvas');
  if (canvas) {
    try {
      canvas.getContext('webgl2', {
        alpha: false, depth: true, stencil: false, antialias: true, premultipliedAlpha: false,
        preserveDrawingBuffer: false, powerPreference: 'default',
        failIfMajorPerformanceCaveat: false,
      });
    } catch (e) {}  // StartRenderer says so when there is no WebGL 2
  }
})();
