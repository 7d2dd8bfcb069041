// The web build in a real browser: Debian's chromium, headless, on a phone-sized touch screen, with the
// page served from 127.0.0.1 by the test. It plays the first level by touch, reloads, goes offline,
// damages the stored preferences, takes IndexedDB away, breaks downloads, leaves the page for another
// site and comes back, and checks what a player would see each time.
// Needs build-web/dist (scripts/build-web); CATNAP_WEB_DIST names another folder.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {createServer} from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {launchBrowser, PHONE} from './browser.mjs';
import {describe, waitForScreen, waitForFrames, tap, waitFrames, canvasColours} from './page.mjs';
import {startStaticServer} from '../../scripts/web/static-server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const dist = process.env.CATNAP_WEB_DIST || path.join(here, '..', '..', 'build-web', 'dist');

let server;
// Another site: a page to leave the game for, and a script that throws (its error reaches the game's
// page without its reason, as any script of another site's does).
let otherSite;
before(async () => {
  // Compressed, as most hosts send a build.
  server = await startStaticServer({root: dist, compress: true});
  const other = createServer((req, res) => {
    if (req.url === '/throw.js') {
      res.writeHead(200, {'Content-Type': 'text/javascript'}).end('throw new Error("from another site");');
      return;
    }
    res.writeHead(200, {'Content-Type': 'text/html; charset=utf-8'})
        .end('<!doctype html><title>Another site</title><p>Another site</p>');
  });
  await new Promise((resolve) => other.listen(0, '127.0.0.1', resolve));
  // The game is served from 127.0.0.1: "localhost" is another origin.
  otherSite = {url: `http://localhost:${other.address().port}/`, close: () => new Promise((r) => other.close(r))};
});
after(async () => {
  await server?.close();
  await otherSite?.close();
});

// A page on a phone-sized screen that records every console error and uncaught exception, and every
// vibration the game asks of the phone (in page.catnapVibrations, passed on to the browser).
async function openPage(browser) {
  const page = await browser.newPage();
  await page.emulate({viewport: PHONE, userAgent: await browser.userAgent()});
  await page.evaluateOnNewDocument(() => {
    const vibrate = typeof navigator.vibrate === 'function' ? navigator.vibrate.bind(navigator) : null;
    window.catnapVibrations = [];
    navigator.vibrate = (pattern) => {
      window.catnapVibrations.push(pattern);
      return vibrate ? vibrate(pattern) : false;
    };
  });
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error')
      errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  const cdp = await page.createCDPSession();
  return {page, cdp, errors};
}

async function loadGame(page, url = server.url) {
  await page.goto(url, {waitUntil: 'load'});
  await waitForFrames(page, 5);
}

async function mirrorsDone(page) {
  return page.evaluate(() => Module.catnapDataMirrors);
}

// Waits until every save so far has reached IndexedDB.
async function waitForMirror(page, after) {
  await page.waitForFunction((n) => Module.catnapDataMirrors > n, {timeout: 10000}, after);
}

// The page's problem box as the player sees it: whether it shows, its words and which buttons it has.
async function problemBox(page) {
  return page.evaluate(() => {
    const showing = (id) => !!document.getElementById(id) && !document.getElementById(id).hidden;
    return {
      shown: showing('problem'),
      text: document.getElementById('problem-text').innerText.trim(),
      ok: showing('problem-close'),
      reload: showing('problem-reload'),
    };
  });
}

// A finger tap on one of the page's own elements (not the game's canvas).
async function tapElement(page, id) {
  const at = await page.evaluate((name) => {
    const r = document.getElementById(name).getBoundingClientRect();
    return {x: r.x + r.width / 2, y: r.y + r.height / 2};
  }, id);
  await page.touchscreen.tap(at.x, at.y);
}

// What `check()` gives on `page`, once it holds, across the page's own reloads (an evaluation that
// meets a reload is tried again).
async function waitOnPage(page, what, check, timeout = 30000) {
  const start = Date.now();
  let last;
  while (Date.now() - start < timeout) {
    try {
      last = await page.evaluate(check);
      if (last)
        return last;
    } catch {}
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`timed out waiting for ${what}`);
}

const SONG = 'late/audio/music/meadow_loop.ogg';

// For each cache of the service worker, whether it keeps the song.
async function songsKept(page) {
  return page.evaluate(async (song) => {
    const kept = [];
    for (const name of await caches.keys())
      kept.push(!!(await (await caches.open(name)).match(song)));
    return kept;
  }, SONG);
}

// Sets the music switch through the settings panel, as a player does, and closes the panel.
async function setMusicByTouch(page, cdp, on) {
  let screen = await waitForScreen(page, 'the settings button', (s) => s.controls.SettingsButton);
  await tap(cdp, page, screen.controls.SettingsButton);
  screen = await waitForScreen(page, 'the settings panel', (s) => s.controls.MusicToggle);
  if ((screen.prefs.MusicMuted === 1) === on) {
    const mirrors = await mirrorsDone(page);
    await tap(cdp, page, screen.controls.MusicToggle);
    await waitForScreen(page, `the music ${on ? 'on' : 'off'}`, (s) => (s.prefs.MusicMuted === 1) !== on);
    await waitForMirror(page, mirrors);
  }
  await tap(cdp, page, screen.controls.SettingsCloseButton);
  await waitForScreen(page, 'the settings panel closed', (s) => !s.controls.MusicToggle);
}

async function playTutorialByTouch(page, cdp) {
  let screen = await waitForScreen(page, 'the first level', (s) => s.level === 1 && s.cats.length > 0);
  assert.equal(screen.boxes.length, 1, 'the tutorial has one box');
  const cats = screen.cats.length;
  for (let i = 0; i < cats; i++) {
    screen = await describe(page);
    const cat = screen.cats.find((c) => !c.locked);
    assert.ok(cat, 'a cat is still free');
    await tap(cdp, page, cat);
    await tap(cdp, page, screen.boxes[0]);
    await waitForScreen(page, `cat ${i + 1} sent to the box`,
                        (s) => s.cats.filter((c) => c.locked).length >= i + 1 || s.successOpen, 5000);
    await waitFrames(page, 20);
  }
  return waitForScreen(page, 'the success panel', (s) => s.successOpen, 20000);
}

test('the game in a browser: first frame, the tutorial by touch, reload, offline', {timeout: 240000}, async (t) => {
  const {browser, close} = await launchBrowser();
  const servedBefore = new Map(server.served);
  const askedBefore = server.asked.length;
  try {
    const {page, cdp, errors} = await openPage(browser);

    await t.test('the page loads with no console error and draws a first frame', async () => {
      await loadGame(page);
      const shown = await page.evaluate(() => ({
        status: document.getElementById('status').hidden,
        problem: document.getElementById('problem').hidden,
        canvas: [document.getElementById('canvas').width, document.getElementById('canvas').height],
      }));
      assert.deepEqual([shown.status, shown.problem], [true, true], 'no loading or problem box over the game');
      assert.deepEqual(shown.canvas, [PHONE.width * PHONE.deviceScaleFactor, PHONE.height * PHONE.deviceScaleFactor],
                       'the canvas fills the screen at the device pixel ratio');
      assert.ok(await canvasColours(page) > 50, 'the canvas shows a drawn scene, not a blank');
      assert.deepEqual(errors, []);
      const screen = await waitForScreen(page, 'the game', (s) => s.scene !== '');
      assert.deepEqual(screen.notices, [], 'no warning or error banner (every sound, font and level loaded)');
    });

    await t.test('the song is fetched after the first frame and plays once it is in', async () => {
      const screen = await waitForScreen(page, 'the song playing', (s) => s.music.includes('Background'), 20000);
      assert.deepEqual(screen.notices, []);
      const fetched = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name));
      assert.ok(fetched.some((url) => url.endsWith('/late/audio/music/meadow_loop.ogg')),
                `the song came on its own, not in catnap.data (${fetched})`);
    });

    await t.test('the service worker comes after the start\'s downloads and keeps them without downloading them again', async () => {
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 20000});
      // Registered once the song was in, it cannot have fetched the song (or anything else) while the
      // player was waiting for the first frame.
      const asked = server.asked.slice(askedBefore);
      assert.ok(asked.indexOf('sw.js') > asked.indexOf('late/audio/music/meadow_loop.ogg'),
                `the worker was registered after the song came (${asked})`);
      const twice = [...server.served].filter(([file, n]) => n - (servedBefore.get(file) || 0) > 1);
      assert.deepEqual(twice, [], 'every file of the build came down once');
      for (const file of ['', 'catnap.wasm', 'catnap.data', SONG])
        assert.ok(server.served.get(file) > (servedBefore.get(file) || 0), `${file || 'the page'} came down`);
      assert.deepEqual(await songsKept(page), [true], 'the song the page fetched is kept for offline starts');
    });

    await t.test('sound has a Web Audio context waiting for the first touch', async () => {
      // A phone's browser holds sound until the player touches the page; headless chromium does not,
      // so the test holds it the same way and lets the first touch start it.
      const state = await page.evaluate(async () => {
        for (const id in AL.contexts)
          await AL.contexts[id].audioCtx.suspend();
        return Module.catnapSoundState();
      });
      assert.equal(state, 'suspended');
    });

    await t.test('touch taps on each cat and then the box finish the tutorial; closing the panel loads level 2', async () => {
      const before = await mirrorsDone(page);
      const screen = await playTutorialByTouch(page, cdp);
      assert.equal(screen.level, 2, 'the next level is stored');
      assert.equal(await page.evaluate(() => Module.catnapSoundState()), 'running', 'the first touch started sound');
      // The phone vibrates as it would in a native app: a tick per selection, a buzz for the win.
      const vibrations = await page.evaluate(() => window.catnapVibrations);
      assert.ok(vibrations.includes(30), `a selection tick among ${JSON.stringify(vibrations)}`);
      assert.ok(vibrations.includes(180), `the success buzz among ${JSON.stringify(vibrations)}`);
      await tap(cdp, page, screen.controls.SuccessCloseButton);
      await waitForScreen(page, 'level 2', (s) => s.scene === 'levels/level_002.json');
      await waitForMirror(page, before);
      assert.deepEqual(errors, []);
      assert.deepEqual((await describe(page)).notices, [], 'the sounds played without a warning');
    });

    await t.test('a page out of sight holds its sound, and lets it go once it is back', async () => {
      // As a browser reports a tab sent to the background and brought back.
      const setHidden = (hidden) => page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', {value: h, configurable: true});
        Object.defineProperty(document, 'visibilityState', {value: h ? 'hidden' : 'visible', configurable: true});
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
      await setHidden(true);
      let screen = await describe(page);
      assert.deepEqual(screen.audio, {output: 'OpenAL', suspended: true}, 'held as the page went out of sight');
      await page.waitForFunction(() => Module.catnapSoundState() === 'suspended', {timeout: 5000});
      await setHidden(false);
      screen = await describe(page);
      assert.deepEqual(screen.audio, {output: 'OpenAL', suspended: false});
      await page.waitForFunction(() => Module.catnapSoundState() === 'running', {timeout: 5000});
      await waitFrames(page, 5);
      assert.deepEqual(errors, []);
    });

    let stored;
    await t.test('the sound and music switches change by touch', async () => {
      let screen = await describe(page);
      await tap(cdp, page, screen.controls.SettingsButton);
      screen = await waitForScreen(page, 'the settings panel', (s) => s.controls.SoundToggle && s.controls.MusicToggle);
      for (const [toggle, key] of [['SoundToggle', 'SFXMuted'], ['MusicToggle', 'MusicMuted']]) {
        const mirrors = await mirrorsDone(page);
        await tap(cdp, page, screen.controls[toggle]);
        await waitForScreen(page, `${key} stored`, (s) => s.prefs[key] === 1);
        await waitForMirror(page, mirrors);
      }
      await tap(cdp, page, screen.controls.SettingsCloseButton);
      stored = (await describe(page)).prefs;
    });

    await t.test('a reload keeps level 2 and the switches', async () => {
      await page.reload({waitUntil: 'load'});
      await waitForFrames(page, 5);
      const screen = await waitForScreen(page, 'the game after the reload', (s) => s.scene !== '');
      assert.equal(screen.scene, 'levels/level_002.json');
      assert.equal(screen.level, 2);
      // Everything stored comes back; only the count of game starts has gone up by this one.
      assert.deepEqual({...screen.prefs, PlayCountSaveKey_: undefined}, {...stored, PlayCountSaveKey_: undefined});
      assert.equal(screen.prefs.PlayCountSaveKey_, stored.PlayCountSaveKey_ + 1);
      assert.deepEqual([screen.prefs.SFXMuted, screen.prefs.MusicMuted], [1, 1], 'sound and music stay off');
      assert.deepEqual(errors, []);
    });

    await t.test('the vibration switch, tapped alone, is off after a reload', async () => {
      // Nothing else is changed before the reload, so only the switch's own save can have kept it.
      let screen = await describe(page);
      await tap(cdp, page, screen.controls.SettingsButton);
      screen = await waitForScreen(page, 'the settings panel', (s) => s.controls.VibrationToggle);
      assert.notEqual(screen.prefs.Haptic, 0, 'vibration is on before the tap');
      const mirrors = await mirrorsDone(page);
      await tap(cdp, page, screen.controls.VibrationToggle);
      await waitForScreen(page, 'vibration stored off', (s) => s.prefs.Haptic === 0);
      await waitForMirror(page, mirrors);
      stored = (await describe(page)).prefs;
      await page.reload({waitUntil: 'load'});
      await waitForFrames(page, 5);
      screen = await waitForScreen(page, 'the game after the reload', (s) => s.scene !== '');
      assert.equal(screen.prefs.Haptic, 0, 'vibration stays off');
      assert.deepEqual({...screen.prefs, PlayCountSaveKey_: undefined}, {...stored, PlayCountSaveKey_: undefined});
      // A cat selected now does not vibrate the phone.
      await page.evaluate(() => { window.catnapVibrations = []; });
      await tap(cdp, page, screen.cats.find((c) => !c.locked));
      await waitFrames(page, 10);
      assert.deepEqual(await page.evaluate(() => window.catnapVibrations), [], 'no vibration with the switch off');
      assert.deepEqual(errors, []);
    });

    await t.test('offline, a reload still starts the game from the service worker', async () => {
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 20000});
      await page.setOfflineMode(true);
      try {
        await page.reload({waitUntil: 'load'});
        await waitForFrames(page, 5);
        let screen = await waitForScreen(page, 'the game offline', (s) => s.scene !== '');
        assert.equal(screen.scene, 'levels/level_002.json');
        assert.ok(await canvasColours(page) > 50, 'the scene is drawn');
        assert.equal(await page.evaluate(() => document.getElementById('problem').hidden), true);
        // The song fetched after the first frame is kept too: the music, still off from the switch
        // above, is turned on, and the song plays.
        await setMusicByTouch(page, cdp, true);
        screen = await waitForScreen(page, 'the song offline', (s) => s.music.includes('Background'), 20000);
        assert.deepEqual(screen.notices, []);
      } finally {
        await page.setOfflineMode(false);
      }
    });
  } finally {
    await close();
  }
});

test('a damaged stored preference file shows the warning, keeps its whole values, is kept aside, and the game plays on', {timeout: 120000}, async () => {
  const {browser, close} = await launchBrowser();
  try {
    const {page, cdp} = await openPage(browser);
    await loadGame(page);
    const mirrors = await mirrorsDone(page);
    await page.evaluate(() => {
      // Cut short inside a text with a byte that is not UTF-8, which the warning then quotes.
      const start = new TextEncoder().encode('{"LevelKey_": 1, "PlayCountSaveKey_": 40, "SfxOn": "');
      Module.FS.writeFile('/data/prefs.json', new Uint8Array([...start, 0xff]));
      Module.catnapMirrorData();
    });
    await waitForMirror(page, mirrors);
    await page.reload({waitUntil: 'load'});
    await waitForFrames(page, 5);
    const screen = await waitForScreen(page, 'the warning', (s) => s.notices.some((n) => /damaged/.test(n)));
    assert.equal(screen.prefs.PlayCountSaveKey_, 41, 'the play count before the cut is kept, and this load counted');
    const files = await page.evaluate(() => Module.FS.readdir('/data'));
    assert.ok(files.some((f) => f.startsWith('prefs.json') && f !== 'prefs.json'),
              `the damaged file is kept beside the store (${files})`);
    // The game plays on: a cat goes to the box by touch.
    await tap(cdp, page, screen.cats[0]);
    await tap(cdp, page, screen.boxes[0]);
    await waitForScreen(page, 'a cat sent after the warning', (s) => s.cats.some((c) => c.locked), 5000);
  } finally {
    await close();
  }
});

test('a second copy of the game waits, saying why, until the first is closed, and then starts', {timeout: 120000}, async () => {
  const {browser, close} = await launchBrowser();
  try {
    const first = await openPage(browser);
    await loadGame(first.page);
    const second = await openPage(browser);
    await second.page.goto(server.url, {waitUntil: 'load'});
    await second.page.waitForFunction(
        () => /open in another tab or window/.test(document.getElementById('status').textContent), {timeout: 10000});
    assert.equal(await second.page.evaluate(() => typeof Module.ccall), 'undefined', 'the second copy has not started');
    await first.page.close();
    await waitForFrames(second.page, 5);
    const screen = await describe(second.page);
    assert.equal(screen.level, 1);
    assert.deepEqual(second.errors, []);
  } finally {
    await close();
  }
});

test('a copy to the browser\'s storage that never finishes is told once, and the next save still lands', {timeout: 120000}, async () => {
  const {browser, close} = await launchBrowser();
  try {
    const {page} = await openPage(browser);
    await loadGame(page);
    // As when a full storage aborts the write: IndexedDB then never answers the copy.
    await page.evaluate(() => {
      const transaction = IDBDatabase.prototype.transaction;
      let abortNext = true;
      window.abortNextCopy = () => { abortNext = true; };
      IDBDatabase.prototype.transaction = function (names, mode) {
        const t = transaction.apply(this, arguments);
        if (mode === 'readwrite' && abortNext) {
          abortNext = false;
          setTimeout(() => t.abort(), 0);
        }
        return t;
      };
      Module.FS.writeFile('/data/lost.txt', 'one');
      Module.catnapMirrorData();
    });
    const lost = /could not be kept in this browser's storage \(the copy did not finish\)/;
    await page.waitForFunction(() => !document.getElementById('problem').hidden &&
                                   /could not be kept/.test(document.getElementById('problem-text').textContent),
                               {timeout: 20000});
    let box = await problemBox(page);
    assert.match(box.text, lost);
    assert.deepEqual([box.ok, box.reload], [true, false], 'the game plays on: OK, no reload asked for');
    // Dismissed, the same trouble at a later save is not shown again.
    await tapElement(page, 'problem-close');
    assert.equal((await problemBox(page)).shown, false);
    await page.evaluate(() => {
      window.abortNextCopy();
      Module.FS.writeFile('/data/lost-again.txt', 'two');
      Module.catnapMirrorData();
    });
    await page.waitForFunction((pattern) => window.catnapProblems.filter((p) => new RegExp(pattern).test(p)).length === 2,
                               {timeout: 20000}, lost.source);
    assert.equal((await problemBox(page)).shown, false, 'the second failed copy is not shown');
    const mirrors = await mirrorsDone(page);
    await page.evaluate(() => {
      Module.FS.writeFile('/data/kept.txt', 'three');
      Module.catnapMirrorData();
    });
    await waitForMirror(page, mirrors);
    const stored = await page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/data');
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const keys = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
        keys.onsuccess = () => resolve(keys.result);
      };
    }));
    assert.ok(stored.includes('/data/kept.txt'), `the next save reached IndexedDB (${stored})`);
  } finally {
    await close();
  }
});

test('a browser that keeps no IndexedDB for the page plays with its progress in memory, saying so once', {timeout: 240000}, async (t) => {
  const modes = {
    // As some locked-down and private modes give.
    'without IndexedDB': () => {
      Object.defineProperty(window, 'indexedDB', {value: undefined, configurable: true});
    },
    // As a browser that blocks the site's storage answers: every opening fails.
    'with IndexedDB refusing to open': () => {
      const refusing = {
        open() {
          const request = {error: new DOMException('Access to storage is not allowed.', 'UnknownError')};
          setTimeout(() => request.onerror && request.onerror({target: request, preventDefault() {}}), 0);
          return request;
        },
        deleteDatabase() { return {}; },
      };
      Object.defineProperty(window, 'indexedDB', {value: refusing, configurable: true});
    },
  };
  const {browser, close} = await launchBrowser();
  try {
    for (const [mode, takeAway] of Object.entries(modes)) {
      await t.test(mode, async () => {
        const {page, cdp} = await openPage(browser);
        try {
          await page.evaluateOnNewDocument(takeAway);
          await loadGame(page);
          assert.ok(await canvasColours(page) > 50, 'the scene is drawn');
          await page.waitForFunction(() => !document.getElementById('problem').hidden, {timeout: 10000});
          const box = await problemBox(page);
          assert.match(box.text, /^This browser is not keeping Catnap's progress: you can play, but your levels are lost when the page closes\.$/);
          assert.doesNotMatch(box.text, /TypeError|IDBFS|undefined/);
          assert.deepEqual([box.ok, box.reload], [true, false], 'the game plays on: OK, no reload asked for');
          await tapElement(page, 'problem-close');
          // The whole first level by touch, with its saves, and the next one loaded.
          const screen = await playTutorialByTouch(page, cdp);
          assert.equal(screen.level, 2);
          await tap(cdp, page, screen.controls.SuccessCloseButton);
          await waitForScreen(page, 'level 2', (s) => s.scene === 'levels/level_002.json');
          await waitFrames(page, 30);
          assert.equal((await problemBox(page)).shown, false, 'no box came back');
          assert.deepEqual(await page.evaluate(() => window.catnapProblems), [box.text],
                           'the notice is the only problem the page was told of');
        } finally {
          await page.close();
        }
      });
    }
  } finally {
    await close();
  }
});

test('a page put away for the back button lets a waiting copy start, and comes back waiting its turn', {timeout: 180000}, async () => {
  const {browser, close} = await launchBrowser();
  try {
    const first = await openPage(browser);
    await loadGame(first.page);
    const before = await mirrorsDone(first.page);
    const won = await playTutorialByTouch(first.page, first.cdp);
    assert.equal(won.level, 2);
    await waitForMirror(first.page, before);
    const second = await openPage(browser);
    await second.page.goto(server.url, {waitUntil: 'load'});
    await second.page.waitForFunction(
        () => /open in another tab or window/.test(document.getElementById('status').textContent), {timeout: 10000});
    assert.equal(await second.page.evaluate(() => typeof Module.ccall), 'undefined', 'the second copy waits');
    // The player leaves the game in the first tab for another site, without closing it: the browser
    // keeps the page for its back button.
    await first.page.bringToFront();
    await first.page.goto(otherSite.url, {waitUntil: 'load'});
    await second.page.bringToFront();
    await waitForFrames(second.page, 5);
    const screen = await waitForScreen(second.page, 'the waiting copy started', (s) => s.scene !== '');
    assert.equal(screen.level, 2, 'it starts at the level the first one kept');
    assert.deepEqual(second.errors, []);
    // Back in the first tab, the game there does not go on from where it was: it waits.
    await first.page.bringToFront();
    await first.page.goBack();
    await waitOnPage(first.page, 'the first tab waiting',
                     () => /open in another tab or window/.test(document.getElementById('status')?.textContent));
    assert.equal(await first.page.evaluate(() => typeof Module.ccall), 'undefined', 'the old game is not running');
    // Once the second is closed, it starts, at the stored level.
    await second.page.close();
    await waitForFrames(first.page, 5);
    assert.equal((await waitForScreen(first.page, 'the first tab started', (s) => s.scene !== '')).level, 2);
  } finally {
    await close();
  }
});

test('the F1 debug panel is there only for an address that asks for it', {timeout: 120000}, async () => {
  const {browser, close} = await launchBrowser();
  try {
    const {page, cdp, errors} = await openPage(browser);
    // With "?debug" F1 opens it: where its first row ("PlayNext", which skips a level) is.
    await loadGame(page, server.url + '?debug');
    await waitForScreen(page, 'the first level', (s) => s.level === 1 && s.cats.length > 0);
    await page.keyboard.press('F1');
    let screen = await waitForScreen(page, 'the panel open', (s) => s.debugPanel?.open && s.debugPanel.rows.length > 0, 5000);
    const row = screen.debugPanel.rows[0];
    assert.equal(row.label, 'PlayNext');
    await page.keyboard.press('F1');
    await waitForScreen(page, 'the panel closed', (s) => !s.debugPanel.open, 5000);
    // The address players open: F1 does nothing, and a tap where that row was skips nothing.
    await loadGame(page);
    screen = await waitForScreen(page, 'the first level', (s) => s.level === 1 && s.cats.length > 0);
    await page.keyboard.press('F1');
    await waitFrames(page, 10);
    assert.equal((await describe(page)).debugPanel, null, 'no debug panel');
    await tap(cdp, page, row);
    await waitFrames(page, 60);
    screen = await describe(page);
    assert.equal(screen.level, 1);
    assert.equal(screen.scene, 'levels/level_001.json');
    assert.notEqual(screen.prefs.LevelKey_, 2, 'no level skipped for good');
    // Nor by the developer's key for the next level.
    await page.keyboard.press('ArrowRight');
    await waitFrames(page, 30);
    screen = await describe(page);
    assert.equal(screen.level, 1, 'Right skips no level');
    assert.notEqual(screen.prefs.LevelKey_, 2);
    // The same tap with the panel open does skip (so the tap above was aimed where the row is).
    await loadGame(page, server.url + '?debug');
    await waitForScreen(page, 'the first level', (s) => s.level === 1 && s.cats.length > 0);
    await page.keyboard.press('F1');
    await waitForScreen(page, 'the panel open', (s) => s.debugPanel?.open && s.debugPanel.rows.length > 0, 5000);
    await tap(cdp, page, row);
    await waitForScreen(page, 'the level skipped', (s) => s.level === 2, 10000);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('a problem that stops the game offers a reload, and the reload starts it', {timeout: 120000}, async () => {
  const {browser, close} = await launchBrowser();
  server.failing.add('catnap.wasm');
  try {
    const {page} = await openPage(browser);
    await page.goto(server.url, {waitUntil: 'load'});
    await page.waitForFunction(() => !document.getElementById('problem').hidden, {timeout: 20000});
    const box = await problemBox(page);
    assert.match(box.text, /catnap\.wasm/);
    assert.deepEqual([box.reload, box.ok], [true, false], 'Reload, and no OK that would leave a blank page');
    server.failing.delete('catnap.wasm');
    await Promise.all([page.waitForNavigation({waitUntil: 'load'}), tapElement(page, 'problem-reload')]);
    await waitForFrames(page, 5);
    assert.equal((await problemBox(page)).shown, false);
  } finally {
    server.failing.delete('catnap.wasm');
    await close();
  }
});

test('errors are told in plain words with one full stop', {timeout: 120000}, async () => {
  const {browser, close} = await launchBrowser();
  try {
    const {page} = await openPage(browser);
    await loadGame(page);
    // A script of another site that fails: the page learns only "Script error.".
    await page.evaluate((url) => {
      const script = document.createElement('script');
      script.src = url + 'throw.js';
      document.body.appendChild(script);
    }, otherSite.url);
    await page.waitForFunction(() => !document.getElementById('problem').hidden, {timeout: 10000});
    let box = await problemBox(page);
    assert.equal(box.text, 'Something went wrong in a script that is not part of Catnap (perhaps a browser extension). ' +
                           'If the game stops answering, reload the page.');
    assert.deepEqual([box.reload, box.ok], [true, true], 'it may not have stopped the game: both');
    await tapElement(page, 'problem-close');
    await waitFrames(page, 5);
    // An error in a script of the game's own page (the test's evaluations count as another site's),
    // whose message ends in a full stop of its own.
    await page.evaluate(() => {
      const script = document.createElement('script');
      script.textContent = 'setTimeout(() => { throw new Error("the test broke it."); }, 0);';
      document.body.appendChild(script);
    });
    await page.waitForFunction(() => !document.getElementById('problem').hidden, {timeout: 10000});
    box = await problemBox(page);
    assert.equal(box.text, 'Catnap stopped: Uncaught Error: the test broke it. Reload the page to try again.');
    assert.doesNotMatch(box.text, /\.\./);
    assert.deepEqual([box.reload, box.ok], [true, false]);
  } finally {
    await close();
  }
});

test('without WebGL the game draws with the software renderer and plays', {timeout: 120000}, async () => {
  const {browser, close} = await launchBrowser({args: ['--disable-webgl', '--disable-3d-apis']});
  try {
    const {page, cdp, errors} = await openPage(browser);
    await loadGame(page);
    assert.equal(await page.evaluate(() => document.createElement('canvas').getContext('webgl')), null,
                 'this browser has no WebGL');
    const screen = await waitForScreen(page, 'the first level', (s) => s.level === 1 && s.cats.length > 0);
    assert.ok(await canvasColours(page) > 50, 'the scene is drawn');
    assert.deepEqual(screen.notices, []);
    await tap(cdp, page, screen.cats[0]);
    await tap(cdp, page, screen.boxes[0]);
    await waitForScreen(page, 'a cat sent', (s) => s.cats.some((c) => c.locked), 5000);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('the safe area follows the screen when the phone turns', {timeout: 120000}, async () => {
  const {browser, close} = await launchBrowser();
  try {
    const {page, cdp} = await openPage(browser);
    // A notch above and a bar below in portrait (page pixels; the phone has two canvas pixels to one).
    await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: {top: 30, bottom: 20, left: 0, right: 0}});
    await loadGame(page);
    let screen = await describe(page);
    assert.deepEqual(screen.safeArea, {x: 0, y: 40, width: 780, height: 1588}, 'portrait');
    // Turned: the notch is now at a side, and the safe area spans the wide screen.
    await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: {top: 0, bottom: 20, left: 30, right: 30}});
    await page.setViewport({...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: true});
    screen = await waitForScreen(page, 'the turned screen', (s) => s.safeArea.width !== 780, 10000);
    assert.deepEqual(screen.safeArea, {x: 60, y: 40, width: 1568, height: 740}, 'landscape');
    // Turned half round, to the other landscape: the same size, the cut-out on the other side. No resize
    // tells the game; it finds the new insets all the same.
    await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: {top: 0, bottom: 20, left: 0, right: 45}});
    screen = await waitForScreen(page, 'the screen turned half round', (s) => s.safeArea.x !== 60, 10000);
    assert.deepEqual(screen.safeArea, {x: 0, y: 40, width: 1598, height: 740}, 'the other landscape');
  } finally {
    await close();
  }
});

// The game's WebGL context, and the extension that takes it away and gives it back as a browser does.
async function loseDrawingContext(page) {
  await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const gl = canvas.getContext('webgl2') || canvas.getContext('webgl');
    window.contextTaker = gl.getExtension('WEBGL_lose_context');
    window.contextTaker.loseContext();
  });
}

test('a drawing context the browser takes away and gives back brings the game back at its board', {timeout: 120000}, async (t) => {
  const {browser, close} = await launchBrowser();
  try {
    await t.test('given back: the page loads anew and draws the same board', async () => {
      const {page, cdp, errors} = await openPage(browser);
      try {
        await loadGame(page);
        let screen = await waitForScreen(page, 'the first level', (s) => s.level === 1 && s.cats.length === 3);
        const mirrors = await mirrorsDone(page);
        await tap(cdp, page, screen.cats[0]);
        await tap(cdp, page, screen.boxes[0]);
        await waitForScreen(page, 'a cat sent', (s) => s.cats.some((c) => c.locked), 5000);
        await waitForMirror(page, mirrors);
        await loseDrawingContext(page);
        await waitFrames(page, 5);
        // As a phone gives it back; a page that had not asked for it would not get it (the browser
        // refuses), and its canvas stayed blank.
        await Promise.all([page.waitForNavigation({waitUntil: 'load', timeout: 20000}),
                           page.evaluate(() => window.contextTaker.restoreContext())]);
        await waitForFrames(page, 5);
        screen = await waitForScreen(page, 'the game again', (s) => s.scene !== '' && s.cats.length > 0);
        assert.ok(await canvasColours(page) > 50, 'the scene is drawn');
        assert.equal(screen.level, 1);
        assert.equal(screen.cats.length, 2, 'the cat sent before is still in its box');
        assert.equal((await problemBox(page)).shown, false);
        assert.deepEqual(errors.filter((e) => !/WebGL/.test(e)), []);
      } finally {
        await page.close();
      }
    });
    await t.test('not given back: the page says so, with Reload', async () => {
      const {page} = await openPage(browser);
      try {
        await loadGame(page);
        await loseDrawingContext(page);
        await page.waitForFunction(() => !document.getElementById('problem').hidden, {timeout: 20000});
        const box = await problemBox(page);
        assert.equal(box.text,
                     'The browser took away Catnap\'s drawing and has not given it back. Reload the page to go on.');
        assert.deepEqual([box.reload, box.ok], [true, false]);
      } finally {
        await page.close();
      }
    });
  } finally {
    await close();
  }
});

test('a system that asks for less motion or more contrast gets it from the start, without it being stored', {timeout: 120000}, async () => {
  const {browser, close} = await launchBrowser();
  try {
    const {page, errors} = await openPage(browser);
    // Straight through the protocol: puppeteer's own call knows no prefers-contrast. Each call sets the
    // whole list of wishes.
    const session = await page.createCDPSession();
    const emulate = (features) => session.send('Emulation.setEmulatedMedia', {features});
    await emulate([{name: 'prefers-reduced-motion', value: 'reduce'}]);
    await loadGame(page);
    let screen = await waitForScreen(page, 'the game', (s) => s.scene !== '');
    assert.equal(screen.reduceMotion, true, 'reduce motion is on');
    assert.equal(screen.highContrast, false, 'only the wish asked for is followed');
    assert.equal(screen.prefs.ReduceMotion, undefined, 'the system\'s wish is not stored');
    await emulate([{name: 'prefers-contrast', value: 'more'}]);
    await page.reload({waitUntil: 'load'});
    await waitForFrames(page, 5);
    screen = await waitForScreen(page, 'the game with more contrast', (s) => s.scene !== '');
    assert.equal(screen.highContrast, true, 'high contrast is on');
    assert.equal(screen.reduceMotion, false, 'reduce motion follows its own wish');
    assert.equal(screen.prefs.HighContrast, undefined, 'the system\'s wish is not stored');
    await emulate([]);
    await page.reload({waitUntil: 'load'});
    await waitForFrames(page, 5);
    screen = await waitForScreen(page, 'the game again', (s) => s.scene !== '');
    assert.equal(screen.reduceMotion, false, 'without the wish, the switch is off as on any fresh install');
    assert.equal(screen.highContrast, false, 'and so is high contrast');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('with the music off the song is not downloaded, until the player turns the music on', {timeout: 180000}, async () => {
  const {browser, close} = await launchBrowser();
  const asked = () => server.asked.filter((file) => file === SONG).length;
  try {
    const {page, cdp, errors} = await openPage(browser);
    await loadGame(page);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 20000});
    await setMusicByTouch(page, cdp, false);
    // The browser keeps the progress and none of the files: neither its cache nor the worker's holds
    // the song, so any use of it would come from the server.
    await cdp.send('Storage.clearDataForOrigin',
                   {origin: new URL(server.url).origin, storageTypes: 'cache_storage,service_workers'});
    await cdp.send('Network.clearBrowserCache');
    const before = asked();
    await page.reload({waitUntil: 'load'});
    await waitForFrames(page, 5);
    // The worker comes once the game says its start's downloads are over, which with the music off
    // is at once; its copy of the build leaves the song out too.
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 20000});
    await waitFrames(page, 60);
    let screen = await describe(page);
    assert.equal(screen.prefs.MusicMuted, 1);
    assert.equal(asked() - before, 0, 'the song was not asked for');
    const fetched = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name));
    assert.ok(!fetched.some((url) => url.endsWith('/' + SONG)), 'the page did not ask for the song, not even of the worker');
    assert.deepEqual(await songsKept(page), [false], 'the worker did not fetch it');
    assert.deepEqual(screen.music, []);
    assert.deepEqual(screen.notices, [], 'no warning: the music is not missing, only off');
    // Turned on, the song is fetched once, plays, and is kept for offline starts.
    await setMusicByTouch(page, cdp, true);
    screen = await waitForScreen(page, 'the song playing', (s) => s.music.includes('Background'), 20000);
    assert.deepEqual(screen.notices, []);
    assert.equal(asked() - before, 1, 'the song was asked for once');
    await page.waitForFunction(async (song) => {
      for (const name of await caches.keys()) {
        if (await (await caches.open(name)).match(song))
          return true;
      }
      return false;
    }, {timeout: 10000}, SONG);
    await page.setOfflineMode(true);
    try {
      await page.reload({waitUntil: 'load'});
      await waitForFrames(page, 5);
      screen = await waitForScreen(page, 'the song offline', (s) => s.music.includes('Background'), 20000);
      assert.deepEqual(screen.notices, []);
    } finally {
      await page.setOfflineMode(false);
    }
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('a song whose download drops twice is fetched again and plays', {timeout: 120000}, async () => {
  const {browser, close} = await launchBrowser();
  server.flaky.set('meadow_loop.ogg', 2);
  try {
    const {page, errors} = await openPage(browser);
    await loadGame(page);
    const screen = await waitForScreen(page, 'the song on its third try', (s) => s.music.includes('Background'), 30000);
    assert.deepEqual(screen.notices, [], 'no warning: the third try brought it');
    assert.equal(server.flaky.get('meadow_loop.ogg'), 0, 'both drops were used');
    // The page logs the two failed requests; nothing else.
    assert.deepEqual(errors.filter((e) => !/503/.test(e)), []);
  } finally {
    server.flaky.delete('meadow_loop.ogg');
    await close();
  }
});

test('a song that cannot be downloaded leaves a warning, and the game plays on without it', {timeout: 120000}, async () => {
  const {browser, close} = await launchBrowser();
  server.failing.add('meadow_loop.ogg');
  try {
    const {page, cdp} = await openPage(browser);
    await loadGame(page);
    let screen = await waitForScreen(page, 'the warning', (s) => s.notices.some((n) => /music could not be downloaded/.test(n)));
    await waitFrames(page, 10);
    screen = await describe(page);
    assert.equal(screen.notices.length, 1, `one warning, not a fault per missing song: ${JSON.stringify(screen.notices)}`);
    assert.deepEqual(screen.music, []);
    assert.equal(await page.evaluate(() => document.getElementById('problem').hidden), true, 'no box over the game');
    await tap(cdp, page, screen.cats[0]);
    await tap(cdp, page, screen.boxes[0]);
    await waitForScreen(page, 'a cat sent without the song', (s) => s.cats.some((c) => c.locked), 5000);
    // The worker keeps the rest for offline starts (the missing song once failed its whole install).
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 20000});
  } finally {
    server.failing.delete('meadow_loop.ogg');
    await close();
  }
});

test('the loading box counts the program download as well as the data', {timeout: 120000}, async () => {
  const {browser, close} = await launchBrowser();
  try {
    const {page, errors} = await openPage(browser);
    await page.evaluateOnNewDocument(() => {
      window.statusSeen = [];
      document.addEventListener('DOMContentLoaded', () => {
        const box = document.getElementById('status');
        new MutationObserver(() => window.statusSeen.push(box.hidden ? '' : box.textContent))
            .observe(box, {childList: true, characterData: true, subtree: true, attributes: true});
      });
    });
    // catnap.wasm is held back until catnap.data is in.
    await page.setRequestInterception(true);
    let wasm = null;
    page.on('request', (request) => {
      if (request.url().endsWith('/catnap.wasm'))
        wasm = request;
      else
        request.continue();
    });
    const dataIn = new Promise((resolve) => page.on('requestfinished', (request) => {
      if (request.url().endsWith('/catnap.data'))
        resolve();
    }));
    await page.goto(server.url, {waitUntil: 'load'});
    await dataIn;
    await page.waitForFunction(() => window.statusSeen.length > 0, {timeout: 10000});
    await new Promise((resolve) => setTimeout(resolve, 300));
    const whileHeld = await page.evaluate(() => document.getElementById('status').textContent);
    const held = /Loading Catnap… (\d+)%/.exec(whileHeld);
    assert.ok(held && Number(held[1]) < 50, `with the program still to come, the box says so: ${whileHeld}`);
    assert.ok(wasm, 'the program was asked for');
    await wasm.continue();
    await waitForFrames(page, 2);
    const seen = await page.evaluate(() => window.statusSeen);
    const percents = seen.map((text) => /(\d+)%/.exec(text)).filter(Boolean).map((m) => Number(m[1]));
    assert.deepEqual(percents, [...percents].sort((a, b) => a - b), `never backwards: ${percents}`);
    assert.ok(Math.max(...percents) <= 99, `100% is not shown while anything is missing: ${percents}`);
    assert.deepEqual(seen.slice(-2), ['Starting Catnap…', ''], 'then the start, and the box goes with the first frame');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('a failed download shows a readable message, not a blank canvas', {timeout: 120000}, async (t) => {
  for (const [file, words] of [['catnap.data', /download|data/i], ['catnap.wasm', /could not start|download/i],
                               ['catnap.js', /could not be downloaded/i]]) {
    await t.test(`without ${file}`, async () => {
      const {browser, close} = await launchBrowser();
      server.failing.add(file);
      try {
        const {page} = await openPage(browser);
        await page.goto(server.url, {waitUntil: 'load'});
        await page.waitForFunction(() => !document.getElementById('problem').hidden, {timeout: 20000});
        const {text, width, screen} = await page.evaluate(() => ({
          text: document.getElementById('problem').textContent,
          width: document.getElementById('problem').getBoundingClientRect().width,
          screen: window.innerWidth,
        }));
        assert.match(text, words);
        assert.doesNotMatch(text, /\.\./, 'one full stop');
        const box = await problemBox(page);
        assert.deepEqual([box.reload, box.ok], [true, false], 'the game cannot go on: Reload, not OK');
        // A box placed from the middle of the screen shrinks to half of it unless told otherwise.
        assert.ok(width > 0.8 * screen, `the message uses the screen's width: ${width} of ${screen} px`);
      } finally {
        server.failing.delete(file);
        await close();
      }
    });
  }
});
