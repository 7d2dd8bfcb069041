// Benchmark of the web build in headless chromium (SwiftShader WebGL, so the GPU is the CPU):
//  - download size: catnap.js + catnap.wasm + catnap.data, each gzip -9 as a server would send them;
//  - the files fetched after the first frame (late/: the song), gzip -9;
//  - page load to first frame: navigation start to the end of the game's first frame, with an empty
//    cache and a fresh profile each time (median of several runs);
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

const server = await startStaticServer({root: dist});
async function newPage(browser) {
  const page = await browser.newPage();
  await page.emulate({viewport: PHONE, userAgent: await browser.userAgent()});
  return page;
}

const loads = [];
for (let i = 0; i < runs; i++) {
  const {browser, close} = await launchBrowser();
  try {
    const page = await newPage(browser);
    await page.goto(server.url, {waitUntil: 'load'});
    await waitForFrames(page, 1);
    loads.push(await page.evaluate(() => catnapTimes.firstFrame));
  } finally {
    await close();
  }
}
rows.push(['page load to first frame (median)', `${median(loads).toFixed(0)} ms`,
           `${runs} cold loads: ${loads.map((x) => x.toFixed(0)).join(', ')} ms`]);

{
  const {browser, close} = await launchBrowser();
  try {
    const page = await newPage(browser);
    const cdp = await page.createCDPSession();
    await page.goto(server.url, {waitUntil: 'load'});
    await waitForFrames(page, 30);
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
    rows.push(['frame work while cats walk (median / p95)', `${median(work).toFixed(2)} ms`,
               `p95 ${percentile(work, 0.95).toFixed(2)} ms over ${work.length} frames`]);
    rows.push(['time between frames (median / p95)', `${median(gaps).toFixed(1)} ms`,
               `p95 ${percentile(gaps, 0.95).toFixed(1)} ms (headless animation frames)`]);
  } finally {
    await close();
  }
}
await server.close();

const width = Math.max(...rows.map((r) => r[0].length));
console.log('Catnap web build, headless chromium ' + PHONE.width + 'x' + PHONE.height + ' @' + PHONE.deviceScaleFactor + 'x');
for (const [what, value, note] of rows)
  console.log(`${what.padEnd(width)}  ${value.padStart(9)}  ${note}`);
