// Page load to the first drawn frame in headless Chromium, for the game's page and for the
// yardstick beside it (build/web/baseline: a page of the same emcc that only clears a WebGL 2
// canvas). Both pages are loaded in turn in one browser, each load in a new context (so nothing
// is cached between them), timed from the start of navigation to the first animation frame
// after the page reports a frame drawn. Prints the median, the spread and the ratio, and the
// median time of each point of the game's start that the page marks (performance.mark 'td:...')
// and of the end of each download.
// Usage: NODE_PATH=tools/node/node_modules node tools/web-first-frame.mjs [build/web/out]
//        [loads of each, default 9] [baseline folder, default build/web/baseline]

import fs from 'node:fs';
import path from 'node:path';

import { launchChromium, origin, serve } from '../web/tests/harness.mjs';

const root = path.resolve(process.argv[2] || 'build/web/out');
const runs = Number(process.argv[3] || 9);
const baselineRoot = path.resolve(process.argv[4] || path.join(root, '..', 'baseline'));
if (!fs.existsSync(path.join(baselineRoot, 'index.html'))) {
  console.error(`web-first-frame: no baseline page in ${baselineRoot}; run \`make web\` first`);
  process.exit(2);
}

// In the page: watch each animation frame for the first drawn frame.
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

async function firstFrame(browser, url) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 },
                                             deviceScaleFactor: 2, hasTouch: true,
                                             isMobile: true, serviceWorkers: 'block' });
  try {
    const page = await context.newPage();
    await page.addInitScript(watchFirstFrame);
    await page.goto(url);
    await page.waitForFunction(() => window.__firstFrameAt !== undefined, null,
                               { timeout: 60000 });
    // Where the time went: the page's own marks (shell.js, the web host) and when each download
    // ended, in ms from the start of navigation.
    return await page.evaluate(() => {
      const points = { 'first frame': window.__firstFrameAt };
      for (const m of performance.getEntriesByType('mark')) {
        if (m.name.startsWith('td:') && !(m.name in points)) points[m.name] = m.startTime;
      }
      for (const r of performance.getEntriesByType('resource')) {
        const name = r.name.split('/').pop();
        if (/\.(js|wasm|data)$/.test(name)) points[`${name} downloaded`] = r.responseEnd;
      }
      return points;
    });
  } finally {
    await context.close();
  }
}

function summary(times) {
  const sorted = [...times].sort((a, b) => a - b);
  const q = (f) => sorted[Math.min(sorted.length - 1, Math.floor(f * sorted.length))];
  return { median: q(0.5), best: sorted[0], worst: sorted[sorted.length - 1],
           q1: q(0.25), q3: q(0.75) };
}

const game = await serve(root);
const baseline = await serve(baselineRoot);
const browser = await launchChromium();
const times = { game: [], baseline: [] };
const points = [];  // the game's marks, one object a load
try {
  for (let i = 0; i < runs; ++i) {
    const p = await firstFrame(browser, `${origin(game)}/`);
    points.push(p);
    times.game.push(p['first frame']);
    times.baseline.push((await firstFrame(browser, `${origin(baseline)}/`))['first frame']);
  }
} finally {
  await browser.close();
  game.close();
  baseline.close();
}
const line = (name, s) => console.log(
  `${name}: median ${s.median.toFixed(0)} ms (quartiles ${s.q1.toFixed(0)}-${s.q3.toFixed(0)}, ` +
  `range ${s.best.toFixed(0)}-${s.worst.toFixed(0)})`);
const g = summary(times.game), b = summary(times.baseline);
// The game's start, point by point in the order reached: the median time of each.
const names = [...new Set(points.flatMap((p) => Object.keys(p)))];
const medians = names.map((name) => [name, summary(points.map((p) => p[name]).filter(
  (t) => t !== undefined)).median]).sort((x, y) => x[1] - y[1]);
console.log('game page, median ms from navigation to each point of its start:');
let before = 0;
for (const [name, t] of medians) {
  console.log(`  ${name.padEnd(28)} ${t.toFixed(0).padStart(5)}  (+${(t - before).toFixed(0)})`);
  before = t;
}
line('game page first frame', g);
line('clear-only page      ', b);
console.log(`web first frame: ${(g.median / b.median).toFixed(2)}x the clear-only page ` +
            `(${runs} alternating loads of each)`);
