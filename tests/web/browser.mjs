// Starts Debian's chromium for the web tests and benchmark: headless, WebGL through SwiftShader, a fresh
// profile each time, nothing reaching out to the network on its own. CATNAP_CHROMIUM names another
// browser binary; otherwise `chromium` is looked up on the PATH.
import {mkdtemp, rm, access} from 'node:fs/promises';
import {constants} from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

async function findChromium() {
  if (process.env.CATNAP_CHROMIUM)
    return process.env.CATNAP_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      try {
        await access(file, constants.X_OK);
        return file;
      } catch {}
    }
  }
  throw new Error('no chromium on the PATH (scripts/install-deps installs it; CATNAP_CHROMIUM names another)');
}

/** A phone-sized touch screen: 390x844 CSS pixels at 2x. */
export const PHONE = {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true};

/**
 * Launches the browser, with `args` added to its command line; resolves to {browser, close()}, close()
 * also removes the profile.
 */
export async function launchBrowser({args: extra = []} = {}) {
  const profile = await mkdtemp(path.join(os.tmpdir(), 'catnap-chromium-'));
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic', '--disable-default-apps', '--mute-audio',
    '--autoplay-policy=user-gesture-required',
    `--user-data-dir=${profile}`,
    ...extra,
  ];
  // Chromium's sandbox refuses to start as root; only then is it turned off.
  if (process.getuid && process.getuid() === 0)
    args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: await findChromium(),
    headless: true,
    args,
    userDataDir: profile,
    protocolTimeout: 60000,
  });
  return {
    browser,
    close: async () => {
      await browser.close().catch(() => {});
      await rm(profile, {recursive: true, force: true});
    },
  };
}
