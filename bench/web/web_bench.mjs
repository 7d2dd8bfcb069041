// Benchmark of the web build in headless chromium (SwiftShader WebGL, so the GPU is the CPU):
//  - download size: catnap.js + catnap.wasm + catnap.data, each gzip -9 as a server would send them;
//  - the files fetched after the first frame (late/: the song), gzip -9;
//  - page load to first frame: navigation start to the end of the game's first frame, with an empty
//    cache and a fresh profile each time (median of several runs), from a server that sends gzip as
//    hosts do; once at full speed from 127.0.0.1, once as Lighthouse's mobile test throttles a phone
//    (1.6 Mbit/s down, 750 kbit/s up, 150 ms round trips, the processor 4x slower), and on that phone
//    again once the service worker keeps the game;
//  - frame time while cats walk: the game's work per frame (script time inside the frame callback)
//    and the time between frames, over the frames in which a sent cat walks to the box.
// Prints one table. Usage: node bench/web/web_bench.mjs [runs]   (after scripts/build-web)
import {readFile, readdir} from 'node:fs/promises';
import {gzipSync} from 'node:zlib';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {launchBrowser, PHONE} from '../../tests/web/browser.mjs';
import {waitForScreen, waitForFrames, tap, waitFrames} from '../../tests/web/page.mjs';
import {startStaticServer} from '../../scripts/web/static-server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const dist = process.env.CATNAP_WEB_DIST || path.join(here, '..', '..', 'build-web', 'dist');
const runs = Number(process.argv[2] || 5);

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const percentile = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];
const mb = (bytes) => (bytes / 1024 / 1024).toFixed(2) + ' MiB';

const rows = [];

let raw = 0, packed = 0;
for (const name of ['catnap.js', 'catnap.wasm', 'catnap.data']) {
  const bytes = await readFile(path.join(dist, name));
  const gz = gzipSync(bytes, {level: 9}).length;
  raw += bytes.length;
  packed += gz;
  rows.push([`${name} (gzip)`, mb(gz), `raw ${mb(bytes.length)}`]);
}
rows.push(['download, js+wasm+data gzip', mb(packed), `raw ${mb(raw)}; goal <= 3 MB`]);
{
  let lateRaw = 0, latePacked = 0;
  const walk = async (dir) => {
    for (const entry of await readdir(dir, {withFileTypes: true}).catch(() => [])) {
      const file = path.join(dir, entry.name);
      if (entry.isDirectory()) {
        await walk(file);
      } else if (entry.isFile()) {
        const bytes = await readFile(file);
        lateRaw += bytes.length;
        latePacked += gzipSync(bytes, {level: 9}).length;
      }
    }
  };
  await walk(path.join(dist, 'late'));
  rows.push(['fetched after the first frame (late/), gzip', mb(latePacked), `raw ${mb(lateRaw)}: the song`]);
}

const server = await startStaticServer({root: dist, compress: true});
async function newPage(browser) {
  const page = await browser.newPage();
  await page.emulate({viewport: PHONE, userAgent: await browser.userAgent()});
  return page;
}

// Lighthouse's mobile profile ("slow 4G" on a mid-range phone).
const SLOW_PHONE = {
  network: {download: 1.6 * 1024 * 1024 / 8, upload: 750 * 1024 / 8, latency: 150},
  cpuSlowdown: 4,
};

// Loads to the first frame, each with a fresh profile; the times in ms. A returning visit is timed
// after a first one has left the service worker in charge (the start a player has on every later day).
async function loads(count, {throttle = null, returning = false} = {}) {
  const times = [];
  for (let i = 0; i < count; i++) {
    const {browser, close} = await launchBrowser();
    try {
      const page = await newPage(browser);
      if (returning) {
        await page.goto(server.url, {waitUntil: 'load'});
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 60000});
      }
      if (throttle) {
        await page.emulateNetworkConditions(throttle.network);
        await page.emulateCPUThrottling(throttle.cpuSlowdown);
      }
      if (returning)
        await page.reload({waitUntil: 'load', timeout: 120000});
      else
        await page.goto(server.url, {waitUntil: 'load', timeout: 120000});
      await waitForFrames(page, 1, 120000);
      times.push(await page.evaluate(() => catnapTimes.firstFrame));
    } finally {
      await close();
    }
  }
  return times;
}
const listed = (times) => times.map((x) => x.toFixed(0)).join(', ');

const cold = await loads(runs);
rows.push(['page load to first frame (median)', `${median(cold).toFixed(0)} ms`,
           `${runs} cold loads: ${listed(cold)} ms`]);
const slowRuns = Math.max(1, Math.ceil(runs / 2));
const slow = await loads(slowRuns, {throttle: SLOW_PHONE});
rows.push(['the same on a slow phone (median)', `${median(slow).toFixed(0)} ms`,
           `${slowRuns} cold loads: ${listed(slow)} ms; slow 4G, processor 4x slower`]);
const back = await loads(slowRuns, {throttle: SLOW_PHONE, returning: true});
rows.push(['a returning visit on the slow phone (median)', `${median(back).toFixed(0)} ms`,
           `${slowRuns} loads from the service worker's copy: ${listed(back)} ms`]);

// Frame work and the time between frames while each cat of the first level is sent to the box, at
// full speed or with the processor slowed down.
async function walks(cpuSlowdown = 1) {
  const {browser, close} = await launchBrowser();
  try {
    const page = await newPage(browser);
    const cdp = await page.createCDPSession();
    await page.goto(server.url, {waitUntil: 'load'});
    await waitForFrames(page, 30);
    if (cpuSlowdown > 1)
      await page.emulateCPUThrottling(cpuSlowdown);
    const work = [], gaps = [];
    const screen = await waitForScreen(page, 'the first level', (s) => s.cats.length > 0 && s.boxes.length > 0);
    for (const cat of screen.cats) {
      await tap(cdp, page, cat);
      await page.evaluate(() => { window.catnapFrameLog = []; });
      await tap(cdp, page, screen.boxes[0]);
      await waitFrames(page, 45);  // the cat's walk and jump
      const log = await page.evaluate(() => { const l = window.catnapFrameLog; window.catnapFrameLog = null; return l; });
      for (let i = 0; i < log.length; i++) {
        work.push(log[i][1]);
        if (i > 0)
          gaps.push(log[i][0] - log[i - 1][0]);
      }
    }
    return {work, gaps};
  } finally {
    await close();
  }
}
{
  const {work, gaps} = await walks();
  rows.push(['frame work while cats walk (median / p95)', `${median(work).toFixed(2)} ms`,
             `p95 ${percentile(work, 0.95).toFixed(2)} ms over ${work.length} frames`]);
  rows.push(['time between frames (median / p95)', `${median(gaps).toFixed(1)} ms`,
             `p95 ${percentile(gaps, 0.95).toFixed(1)} ms (headless animation frames)`]);
}
{
  const {work} = await walks(SLOW_PHONE.cpuSlowdown);
  const over = work.filter((x) => x > 1000 / 60).length;
  rows.push(['the same, processor 4x slower (median / p95)', `${median(work).toFixed(2)} ms`,
             `p95 ${percentile(work, 0.95).toFixed(2)} ms; ${over} of ${work.length} frames over 16.7 ms`]);
}
await server.close();

const width = Math.max(...rows.map((r) => r[0].length));
console.log('Catnap web build, headless chromium ' + PHONE.width + 'x' + PHONE.height + ' @' + PHONE.deviceScaleFactor + 'x');
for (const [what, value, note] of rows)
  console.log(`${what.padEnd(width)}  ${value.padStart(9)}  ${note}`);
