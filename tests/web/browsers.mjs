// What the browser tests share: the page's server, Debian's Chromium and
// Firefox ESR driven through puppeteer-core (Chromium over its DevTools
// protocol, Firefox over WebDriver BiDi), the game's state as the page
// reports it, waited on, presses the game is seen to take, and the canvas,
// for the cases that check what is drawn.
import { spawn } from 'node:child_process';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import { differingPixels, HEIGHT, rect, tempDir, WIDTH } from './pictures.mjs';

const HERE = path.dirname(new URL(import.meta.url).pathname);
const SERVE = path.join(HERE, '..', '..', 'tools', 'web', 'serve.py');

// How long the game may take to show a state or a picture before a test
// gives up on it: long, since the machines that run the suite are often busy.
export const PICTURE_TIMEOUT_MS = 60000;
export const STATE_TIMEOUT_MS = 60000;

// --- the server ---

// Starts tools/web/serve.py on a free loopback port, or on `port` (at a slow
// link's pace when kbitPerS is given, keeping files as `caching` says);
// resolves with its address and a stop function once it prints the address.
export function startServer(site, { serve = SERVE, kbitPerS = 0, port = 0, caching = 'revalidate',
                                    timeoutMs = 30000 } = {}) {
  return new Promise((resolve, reject) => {
    const args = [serve, site, '--port', String(port), '--caching', caching];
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

// --- the game's state ---

// The game's state as the page reports it (Module.sparkwireState: the
// replay tool's state line, with the screen shown, the title menu's lit
// entry, how often the game has seen each button down and each tile kind's
// open sides); null before the game runs.
export function gameState(page) {
  return page.evaluate(() => (typeof Module === 'object' && Module.sparkwireState ? Module.sparkwireState() : null));
}

// The page's sound output: the state of the audio context SDL 2 plays the
// game's sound into ('suspended' until the browser lets the page make
// sound, 'running' once it does), or 'none' before SDL has made it.
export function soundOutput(page) {
  return page.evaluate(() => (typeof Module === 'object' && Module.SDL2 && Module.SDL2.audioContext
    ? Module.SDL2.audioContext.state : 'none'));
}

// Waits until the page's sound output runs; resolves with its state then,
// or as it was when `timeoutMs` passed.
export function waitForSoundOutput(page, timeoutMs = 30000) {
  return page.waitForFunction(() => Module.SDL2?.audioContext?.state === 'running', { timeout: timeoutMs })
    .then(() => 'running', () => soundOutput(page));
}

// Between two looks at the game's state: often enough to let a key go well
// within one opening of the game's gates, seldom enough to leave the page
// its thread.
const STATE_POLL_MS = 10;
const nextPoll = () => new Promise((resolve) => setTimeout(resolve, STATE_POLL_MS));

// What a failure says of the game: where it was.
export function describeState(state) {
  if (!state) return 'no game running';
  const { screen, menuEntry, gameMode, level, score, cursorColumn, cursorRow, t, frames } = state;
  return JSON.stringify({ screen, menuEntry, gameMode, level, score, cursor: [cursorColumn, cursorRow], t, frames });
}

// Looks at the game's state until `done(state)` holds and resolves with that
// state; fails after `timeoutMs`, saying what did not come and where the game was.
export async function waitForState(page, done, { what = 'the state', timeoutMs = STATE_TIMEOUT_MS } = {}) {
  const deadline = performance.now() + timeoutMs;
  let first;
  for (;;) {
    const state = await gameState(page);
    first ??= state;
    if (state && done(state)) return state;
    if (performance.now() > deadline) {
      const seen = await page.evaluate(() => `${document.visibilityState}${document.hasFocus() ? " and focused" : ", not focused"}`)
        .catch((error) => error.message);
      throw new Error(`${what} did not come within ${timeoutMs} ms (the game: ${describeState(state)}, ` +
                      `at first ${describeState(first)}; the page ${seen}; ` +
                      `page errors: ${JSON.stringify(page.errors ?? [])})`);
    }
    await nextPoll();
  }
}

// The game's buttons (src/core/buttons.h) each key presses, as the game's
// keyboard table maps them.
export const BUTTONS = { left: 0, up: 1, down: 2, right: 3, quit: 4, turn: 5, turnBack: 6, scores: 7, pause: 8,
                         musicOff: 9, musicOn: 10, volumeUp: 11, volumeDown: 12 };
const KEY_BUTTONS = { ArrowLeft: BUTTONS.left, ArrowUp: BUTTONS.up, ArrowDown: BUTTONS.down,
                      ArrowRight: BUTTONS.right, Escape: BUTTONS.quit, ' ': BUTTONS.turn,
                      Enter: BUTTONS.turnBack, ShiftLeft: BUTTONS.scores, AltLeft: BUTTONS.volumeUp,
                      AltRight: BUTTONS.volumeDown };

// Holds a press made by `down()` until the game has seen `button` down, then
// lets go with `up()`; resolves with the state the game was in just after.
// The game looks at a held button only when a gate of its own opens (96 ms
// apart or more), so a press let go at once acts once; on a machine so busy
// that the press lasts past the next opening it may act twice, which the
// callers see in the state. `stopWhen(state)` gives up on a press the game
// can no longer take (a tile locked meanwhile): it then resolves with null.
export async function holdUntilSeen(page, button, down, up, { what, stopWhen = () => false } = {}) {
  const before = (await waitForState(page, () => true)).buttonDownReadings[button];
  await down();
  let stopped = false;
  try {
    const state = await waitForState(page, (s) => {
      stopped = stopWhen(s);
      return stopped || s.buttonDownReadings[button] > before;
    }, { what: what ?? `the game seeing button ${button} down` });
    return stopped && state.buttonDownReadings[button] === before ? null : state;
  } finally {
    await up();
  }
}

// A player's press of `key`, held until the game has taken it.
export function press(page, key, options = {}) {
  const button = KEY_BUTTONS[key];
  if (button === undefined) throw new Error(`no button of the game's for the key ${key}`);
  return holdUntilSeen(page, button, () => page.keyboard.down(key), () => page.keyboard.up(key),
                       { what: `the game seeing ${key} down`, ...options });
}

// --- the canvas, where drawing is what a case checks ---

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
// `region` (outside `excluded`) equals `want`; resolves with the time since
// the page started loading, in ms.
// The check runs in the page beside the game, so it costs little: the
// pixels to compare are listed once, and compared as whole words.
async function waitForCanvas(page, want, region, excluded, timeoutMs, what) {
  const shownAt = await page.evaluate(({ wanted, region, excluded, timeoutMs }) => new Promise((resolve) => {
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
      if (matches()) resolve(performance.now());
      else if (performance.now() > deadline) resolve(null);
      else requestAnimationFrame(check);
    };
    check();
  }), { wanted: Buffer.from(want.rgba).toString('base64'), region, excluded, timeoutMs });
  if (shownAt !== null) return shownAt;
  const got = await canvasPicture(page).catch(() => null);
  const detail = got ? `; ${differingPixels(got, want, { region, excluded }).length} pixels differ` : '';
  throw new Error(`${what} did not show within ${timeoutMs} ms${detail}; page errors: ${JSON.stringify(page.errors)}`);
}

export function waitForPicture(page, want, { region = rect(0, 0, WIDTH, HEIGHT), excluded = [],
                                             timeoutMs = PICTURE_TIMEOUT_MS, what = 'the picture' } = {}) {
  return waitForCanvas(page, want, region, excluded, timeoutMs, what);
}

// Prints a measured figure where ctest's log keeps it.
export function report(line) {
  console.log(`# ${line}`);
}
