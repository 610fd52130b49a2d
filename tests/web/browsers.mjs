// What the browser tests share: the page's server, Debian's Chromium and
// Firefox ESR driven through puppeteer-core (Chromium over its DevTools
// protocol, Firefox over WebDriver BiDi), and the canvas read and waited on.
import { spawn } from 'node:child_process';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import { differingPixels, HEIGHT, rect, tempDir, WIDTH, writePng } from './pictures.mjs';

const HERE = path.dirname(new URL(import.meta.url).pathname);
const SERVE = path.join(HERE, '..', '..', 'tools', 'web', 'serve.py');

// How long a picture may take to appear before a test gives up on it: long,
// since the machines that run the suite are often busy.
export const PICTURE_TIMEOUT_MS = 60000;

// --- the server ---

// Starts tools/web/serve.py on a free loopback port, or on `port` (at a slow
// link's pace when kbitPerS is given); resolves with its address and a stop function
// once it prints the address.
export function startServer(site, { serve = SERVE, kbitPerS = 0, port = 0, timeoutMs = 30000 } = {}) {
  return new Promise((resolve, reject) => {
    const args = [serve, site, '--port', String(port)];
    if (kbitPerS) args.push('--kbit-per-s', String(kbitPerS));
    const child = spawn('python3', args, { stdio: ['ignore', 'pipe', 'pipe'] });
    let output = '';
    const fail = (why) => {
      clearTimeout(timer);
      child.kill();
      reject(new Error(`the page's server could not start (${serve} ${site}): ${why}`));
    };
    const timer = setTimeout(() => fail(`no address within ${timeoutMs} ms; it said: ${output.trim()}`),
                             timeoutMs);
    child.on('error', (error) => fail(error.message));
    child.on('exit', (code) => fail(`it exited with status ${code}: ${output.trim()}`));
    child.stderr.on('data', (chunk) => { output += chunk; });
    child.stdout.on('data', (chunk) => {
      output += chunk;
      const match = /http:\/\/127\.0\.0\.1:\d+\//.exec(output);
      if (!match) return;
      clearTimeout(timer);
      child.removeAllListeners('exit');
      resolve({ url: match[0], stop: () => child.kill() });
    });
  });
}

// --- the browsers ---

// Each as a player has it: headless, a profile folder of its own, no
// network of its own, and sound allowed only after a key press.
export const BROWSERS = {
  chromium: {
    name: 'Chromium',
    browser: 'chrome',
    executablePath: process.env.SPARKWIRE_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--autoplay-policy=user-gesture-required'],
  },
  firefox: {
    name: 'Firefox ESR',
    browser: 'firefox',
    executablePath: process.env.SPARKWIRE_FIREFOX || '/usr/bin/firefox-esr',
    args: [],
    // A page may start its sound only after a key press, as in Chromium.
    // Firefox's audio output never starts without a sound device (its state
    // stays "suspended"), so it plays into Firefox's own stand-in for one,
    // which runs like a real device; Chromium falls back to one by itself.
    prefs: { 'media.autoplay.default': 1, 'media.autoplay.blocking_policy': 0,
             'media.cubeb.force_mock_context': true },
  },
};

// The browser `kind` on the profile folder `profile` (a new one by default).
export async function openBrowser(kind, profile = tempDir('sparkwire-profile-'), { executablePath } = {}) {
  const chosen = BROWSERS[kind];
  const where = executablePath ?? chosen.executablePath;
  try {
    const browser = await puppeteer.launch({
      browser: chosen.browser,
      executablePath: where,
      headless: true,
      userDataDir: profile,
      args: chosen.args,
      extraPrefsFirefox: chosen.prefs,
      defaultViewport: { width: 1100, height: 700 },
      timeout: 60000,
    });
    browser.kind = kind;
    browser.profile = profile;
    return browser;
  } catch (error) {
    throw new Error(`${chosen.name} could not start (${where}): ${error.message.split('\n')[0]}`);
  }
}

// A browser on `profile`, closed after `body(browser)`.
export async function withBrowser(kind, body, profile = tempDir('sparkwire-profile-')) {
  const browser = await openBrowser(kind, profile);
  try {
    return await body(browser);
  } finally {
    await browser.close();
  }
}

// A fresh browser context of `browser` (as empty as a new profile, and
// gone with everything it stored after `body(context)`): cases share one
// browser per engine, each in a context of its own.
export async function withContext(browser, body) {
  const context = await browser.createBrowserContext();
  try {
    return await body(context);
  } finally {
    await context.close().catch(() => {});
  }
}

// Watches a page: its errors (uncaught ones and those it reports itself),
// for a test to fail on, and the bytes each answer it got carried.
export function watchPage(page) {
  page.errors = [];
  page.responses = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  page.on('console', (message) => { if (message.type() === 'error') page.errors.push(message.text()); });
  page.on('response', (response) => page.responses.push(response));
  return page;
}

// A new tab (or window) of `browser`. Firefox's remote agent now and then
// loses a tab it is still making while others open and close
// (DiscardedBrowsingContextError); the browser is then asked once more.
export async function newTab(browser, options) {
  try {
    return await browser.newPage(options);
  } catch (error) {
    if (!/DiscardedBrowsingContextError/.test(error.message)) throw error;
    return browser.newPage(options);
  }
}

// A page of `browser` (in its first tab, or in a new window with
// `newWindow`), loaded from `url`. `beforeLoad(page)` runs before the page
// does.
export async function openPage(browser, url, { newWindow = false, beforeLoad } = {}) {
  const page = (!newWindow && (await browser.pages())[0]) || await newTab(browser, newWindow ? { type: 'window' } : undefined);
  watchPage(page);
  if (beforeLoad) await beforeLoad(page);
  await page.goto(url);
  return page;
}

// Bytes the page's answers carried over the network, as the server sent
// them (compressed), headers left out.
export function transferredBytes(page) {
  return page.responses.reduce((sum, response) => sum + Number(response.headers()['content-length'] ?? 0), 0);
}

// --- the canvas ---

// The canvas's RGBA bytes travel as base64 text: a fraction of the time of
// an array of numbers through the driver.
export async function canvasPicture(page) {
  const text = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const bytes = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let binary = '';
    for (let at = 0; at < bytes.length; at += 0x8000) {
      binary += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
    }
    return btoa(binary);
  });
  return { width: WIDTH, height: HEIGHT, rgba: new Uint8Array(Buffer.from(text, 'base64')) };
}

// Waits, checking at every frame the page paints, until the canvas in
// `region` (outside `excluded`) equals `want` (when `equal`) or no longer
// equals it; resolves with the time since the page started loading, in ms.
// The check runs in the page beside the game, so it costs little: the
// pixels to compare are listed once, and compared as whole words.
async function waitForCanvas(page, want, equal, region, excluded, timeoutMs, what) {
  const shownAt = await page.evaluate(({ wanted, equal, region, excluded, timeoutMs }) => new Promise((resolve) => {
    const expected = new Uint32Array(Uint8Array.from(atob(wanted), (c) => c.charCodeAt(0)).buffer);
    const compared = [];
    for (let y = region.y; y < region.y + region.h; y++) {
      for (let x = region.x; x < region.x + region.w; x++) {
        if (!excluded.some((r) => x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h)) compared.push(y * 320 + x);
      }
    }
    const deadline = performance.now() + timeoutMs;
    const matches = () => {
      const canvas = document.getElementById('canvas');
      if (!canvas || canvas.width !== 320 || canvas.height !== 240) return false;
      const got = new Uint32Array(canvas.getContext('2d').getImageData(0, 0, 320, 240).data.buffer);
      // Red, green and blue; the canvas's alpha is not the game's.
      for (const at of compared) if (((got[at] ^ expected[at]) & 0xffffff) !== 0) return false;
      return true;
    };
    const check = () => {
      if (matches() === equal) resolve(performance.now());
      else if (performance.now() > deadline) resolve(null);
      else requestAnimationFrame(check);
    };
    check();
  }), { wanted: Buffer.from(want.rgba).toString('base64'), equal, region, excluded, timeoutMs });
  if (shownAt !== null) return shownAt;
  const got = await canvasPicture(page).catch(() => null);
  const detail = got && equal ? `; ${differingPixels(got, want, { region, excluded }).length} pixels differ` : '';
  throw new Error(`${what} did not show within ${timeoutMs} ms${detail}; page errors: ${JSON.stringify(page.errors)}`);
}

export function waitForPicture(page, want, { region = rect(0, 0, WIDTH, HEIGHT), excluded = [],
                                             timeoutMs = PICTURE_TIMEOUT_MS, what = 'the picture' } = {}) {
  return waitForCanvas(page, want, true, region, excluded, timeoutMs, what);
}

export function waitForChange(page, before, region, { timeoutMs = PICTURE_TIMEOUT_MS, what = 'a change' } = {}) {
  return waitForCanvas(page, before, false, region, [], timeoutMs, what);
}

// Waits until `region` of the canvas has stayed the same for `steadyMs`.
export async function waitForSteady(page, region, { steadyMs = 300, timeoutMs = PICTURE_TIMEOUT_MS } = {}) {
  const steady = await page.evaluate(({ region, steadyMs, timeoutMs }) => new Promise((resolve) => {
    const canvas = document.getElementById('canvas');
    const read = () => new Uint32Array(canvas.getContext('2d').getImageData(region.x, region.y, region.w, region.h)
      .data.buffer);
    const same = (a, b) => {
      for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
      return true;
    };
    const deadline = performance.now() + timeoutMs;
    let last = read();
    let since = performance.now();
    const check = () => {
      const now = read();
      if (!same(now, last)) { last = now; since = performance.now(); }
      if (performance.now() - since >= steadyMs) resolve(true);
      else if (performance.now() > deadline) resolve(false);
      else requestAnimationFrame(check);
    };
    check();
  }), { region, steadyMs, timeoutMs });
  if (!steady) throw new Error(`the picture did not settle within ${timeoutMs} ms`);
}

// A player's tap: the key goes down and up again shortly after. The game
// reads held keys at gates: every 96 ms or more for moves and the menu,
// every 121 ms or more for turns and screens. A tap shorter than its gate
// meets at most one opening of it (one step, one turn); a tap that meets
// none does nothing, and the callers tap again. A page kept busy can go
// longer than a tap between two readings of its keys, and then takes the
// press and the release at once, which the game never sees held: the key
// stays down until the game has taken the press from the browser SDL's
// queue (SDL.events), for five seconds at the most.
const ACTION_KEYS = [' ', 'Enter', 'ShiftLeft'];
export const TAP_MS = 60;
export const ACTION_TAP_MS = 100;

export async function tap(page, key) {
  // The keys that have come down in the page so far, counted as the page
  // sees them: a browser may hand the press to the page after it answered.
  const keysBefore = await page.evaluate(() => {
    if (!window.keysSeen) {
      window.keysSeen = { down: 0 };
      window.addEventListener('keydown', () => window.keysSeen.down++, true);
    }
    return window.keysSeen.down;
  });
  await page.keyboard.down(key);
  const held = new Promise((resolve) => setTimeout(resolve, ACTION_KEYS.includes(key) ? ACTION_TAP_MS : TAP_MS));
  const taken = page.waitForFunction((before) => window.keysSeen.down > before &&
                                       (typeof SDL === 'undefined' || SDL.events.length === 0),
                                     { polling: 5, timeout: 5000 }, keysBefore).catch(() => {});
  await Promise.all([held, taken]);
  await page.keyboard.up(key);
}

// Taps `key` until the canvas in `region` changes; resolves once it has
// settled. A tap is given a second to show before the next one, and the
// page at most `most` taps.
export async function tapUntilChange(page, key, region, { most = 10, what = `the answer to ${key}`,
                                                         settle = region } = {}) {
  const before = await canvasPicture(page);
  for (let taps = 0; taps < most; taps++) {
    await tap(page, key);
    const changed = await waitForChange(page, before, region, { timeoutMs: TAP_ANSWER_MS }).then(() => true,
                                                                                            () => false);
    if (changed) {
      await waitForSteady(page, settle);
      return;
    }
  }
  const file = path.join(tempDir('sparkwire-tap-'), 'unanswered.png');
  writePng(await canvasPicture(page), file);
  throw new Error(`${what} did not show after ${most} taps of ${key} (the picture: ${file})`);
}

// How long a tap's answer may take to show before the key is tapped again.
export const TAP_ANSWER_MS = 1500;

// Prints a measured figure where ctest's log keeps it.
export function report(line) {
  console.log(`# ${line}`);
}
