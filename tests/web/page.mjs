// Helpers for driving the game's page: the screen description the game gives, taps by touch through
// the DevTools protocol (as a finger on a phone), and a look at the canvas's pixels.

/** What the game shows now (see app/platform/page_probe.hpp), or null before it runs. */
export async function describe(page) {
  return page.evaluate(() => {
    if (!window.Module || !Module.ccall || !window.catnapTimes || !catnapTimes.frames)
      return null;
    return JSON.parse(Module.ccall('catnap_describe_screen', 'string', [], []));
  });
}

/** Waits until `check(description)` holds; fails after `timeout` ms saying what it waited for. */
export async function waitForScreen(page, what, check, timeout = 30000) {
  const start = Date.now();
  let last = null;
  while (Date.now() - start < timeout) {
    last = await describe(page);
    if (last && check(last))
      return last;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`timed out waiting for ${what}; the screen was ${JSON.stringify(last)?.slice(0, 600)}`);
}

/** Waits until the game has drawn `frames` frames since the page loaded. */
export async function waitForFrames(page, frames = 5, timeout = 30000) {
  await page.waitForFunction((n) => window.catnapTimes && catnapTimes.frames >= n, {timeout, polling: 50}, frames);
}

/** One finger tap at page point (x, y). */
export async function tap(cdp, page, {x, y}) {
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y, id: 1}]});
  // Let the game see the finger down in a frame of its own, as a real tap lasts a few frames.
  await waitFrames(page, 2);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await waitFrames(page, 2);
}

/** Waits for `n` more frames of the game. */
export async function waitFrames(page, n) {
  const now = await page.evaluate(() => catnapTimes.frames);
  await page.waitForFunction((target) => catnapTimes.frames >= target, {timeout: 10000, polling: 'raf'}, now + n);
}

/**
 * How varied the canvas looks: the number of distinct colours in a screenshot of it (decoded by the
 * browser itself). A blank or single-colour canvas gives 1.
 */
export async function canvasColours(page) {
  const shot = await page.screenshot({encoding: 'base64', type: 'png'});
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < px.length; i += 4 * 7)
      seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    return seen.size;
  }, shot);
}
