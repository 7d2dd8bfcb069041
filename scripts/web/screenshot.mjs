// Takes the README's picture of the web build: the first level in headless chromium on a phone-sized
// touch screen (390 x 844 CSS pixels at 2x), after one cat was sent by touch.
// Usage: node scripts/web/screenshot.mjs OUT.png   (after scripts/build-web)
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {launchBrowser, PHONE} from '../../tests/web/browser.mjs';
import {waitForScreen, waitForFrames, tap, waitFrames} from '../../tests/web/page.mjs';
import {startStaticServer} from './static-server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const out = process.argv[2];
if (!out) {
  console.error('usage: screenshot.mjs OUT.png');
  process.exit(2);
}
const server = await startStaticServer({root: path.join(here, '..', '..', 'build-web', 'dist')});
const {browser, close} = await launchBrowser();
try {
  const page = await browser.newPage();
  await page.emulate({viewport: PHONE, userAgent: await browser.userAgent()});
  const cdp = await page.createCDPSession();
  await page.goto(server.url, {waitUntil: 'load'});
  await waitForFrames(page, 30);
  const screen = await waitForScreen(page, 'the first level', (s) => s.cats.length > 0);
  await tap(cdp, page, screen.cats[0]);
  await tap(cdp, page, screen.boxes[0]);
  await waitFrames(page, 12);  // the cat on its way
  await page.screenshot({path: out});
  const after = await waitForScreen(page, 'the screen', () => true);
  console.log(`wrote ${out}; notices: ${JSON.stringify(after.notices)}`);
} finally {
  await close();
  await server.close();
}
