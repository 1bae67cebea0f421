// Page load to the game's first drawn frame in headless Chromium: the median of several fresh
// page loads (each in a new browser context, so nothing is cached between them), from the start
// of navigation to the first animation frame after the engine reports a frame drawn.
// Usage: NODE_PATH=tools/node/node_modules node tools/web-first-frame.mjs build/web/out [runs]

import path from 'node:path';

import { launchChromium, origin, serve } from '../web/tests/harness.mjs';

const root = path.resolve(process.argv[2] || 'build/web/out');
const runs = Number(process.argv[3] || 7);
// In the page: watch each animation frame for the engine's first drawn frame.
function watchFirstFrame() {
  const tick = () => {
    try {
      if (window.Module && Module._td_host_stats &&
          JSON.parse(Module.UTF8ToString(Module._td_host_stats())).frames >= 1) {
        window.__firstFrameAt = performance.now();
        return;
      }
    } catch {}
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

const server = await serve(root);
const url = `${origin(server)}/`;
const browser = await launchChromium();
const times = [];
try {
  for (let i = 0; i < runs; ++i) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 },
                                               deviceScaleFactor: 2, hasTouch: true,
                                               isMobile: true });
    const page = await context.newPage();
    await page.addInitScript(watchFirstFrame);
    await page.goto(url);
    await page.waitForFunction(() => window.__firstFrameAt !== undefined, null,
                               { timeout: 60000 });
    times.push(await page.evaluate(() => window.__firstFrameAt));
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
console.log(`web first frame: median ${median.toFixed(0)} ms (best ${times[0].toFixed(0)} ms, ` +
            `${runs} page loads)`);
