// What the browser tests share: the page's server, Debian's Chromium driven
// through playwright-core, the native game's pictures from the replay tool,
// and reading and comparing pictures.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

export const WIDTH = 320;
export const HEIGHT = 240;
export const CHROMIUM = process.env.SPARKWIRE_CHROMIUM || '/usr/bin/chromium';
const HERE = path.dirname(new URL(import.meta.url).pathname);
const SERVE = path.join(HERE, '..', '..', 'tools', 'web', 'serve.py');

// How long a picture may take to appear before a test gives up on it.
export const PICTURE_TIMEOUT_MS = 20000;

export function requireEnv(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run the browser tests through tests/web/run.sh`);
  return value;
}

export function tempDir(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}

// --- the server ---

// Starts tools/web/serve.py on a free loopback port; resolves with its
// address and a stop function once it prints the address.
export function startServer(site, { serve = SERVE, timeoutMs = 10000 } = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [serve, site, '--port', '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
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

// --- the browser ---

// Chromium as a player's browser: headless, with its own new profile
// folder, no network of its own, and sound allowed only after a key press.
export const CHROMIUM_ARGS = [
  '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--autoplay-policy=user-gesture-required',
];

export async function openBrowser(profile, { executablePath = CHROMIUM } = {}) {
  try {
    return await chromium.launchPersistentContext(profile, {
      executablePath,
      headless: true,
      args: CHROMIUM_ARGS,
      viewport: { width: 1100, height: 700 },
      timeout: 30000,
    });
  } catch (error) {
    throw new Error(`Chromium could not start (${executablePath}): ${error.message.split('\n')[0]}`);
  }
}

// The page of a context, loaded from `url`, with what it fetched and its
// errors (uncaught ones and those it reports itself) collected: a test fails
// on any error.
export async function openPage(context, url) {
  const page = context.pages()[0] || await context.newPage();
  page.errors = [];
  page.responses = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  page.on('console', (message) => { if (message.type() === 'error') page.errors.push(message.text()); });
  page.on('response', (response) => page.responses.push(response));
  await page.goto(url);
  return page;
}

// Runs `fn(arg)` in the page and returns its result. Unlike playwright's own
// evaluate this does not count as a user gesture, so it does not let the page
// start its sound: only key presses do that, as for a player.
export async function evaluate(page, fn, arg = null) {
  page.devtools ??= await page.context().newCDPSession(page);
  const { result, exceptionDetails } = await page.devtools.send('Runtime.evaluate', {
    expression: `(${fn})(${JSON.stringify(arg)})`,
    awaitPromise: true,
    returnByValue: true,
  });
  if (exceptionDetails) {
    throw new Error(`in the page: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
  }
  return result.value;
}

// --- pictures ---

// A BMP file (24 or 32 bits a pixel, as the replay tool writes them) as
// width, height and RGBA bytes.
export function readBmp(file) {
  const bytes = fs.readFileSync(file);
  if (bytes.toString('latin1', 0, 2) !== 'BM') throw new Error(`${file} is not a BMP file`);
  const offset = bytes.readUInt32LE(10);
  const width = bytes.readInt32LE(18);
  const storedHeight = bytes.readInt32LE(22);
  const bytesPerPixel = bytes.readUInt16LE(28) / 8;
  if (bytesPerPixel !== 3 && bytesPerPixel !== 4) throw new Error(`${file}: not a 24- or 32-bit BMP`);
  const height = Math.abs(storedHeight);
  const stride = Math.ceil((width * bytesPerPixel) / 4) * 4;
  const rgba = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; y++) {
    const row = storedHeight > 0 ? height - 1 - y : y;
    for (let x = 0; x < width; x++) {
      const from = offset + row * stride + x * bytesPerPixel;
      const to = (y * width + x) * 4;
      rgba[to] = bytes[from + 2];
      rgba[to + 1] = bytes[from + 1];
      rgba[to + 2] = bytes[from];
      rgba[to + 3] = 255;
    }
  }
  return { width, height, rgba };
}

// Runs the native game's replay tool on a script of timed key presses and
// pictures, in a folder of its own holding the run folder's font and sounds;
// returns the folder.
export function replay(script) {
  const replayTool = requireEnv('SPARKWIRE_REPLAY');
  const runDir = requireEnv('SPARKWIRE_RUN_DIR');
  const dir = tempDir('sparkwire-replay-');
  fs.symlinkSync(path.join(runDir, 'font.ttf'), path.join(dir, 'font.ttf'));
  fs.symlinkSync(path.join(runDir, 'sounds'), path.join(dir, 'sounds'));
  fs.writeFileSync(path.join(dir, 'script'), script);
  const run = spawnSync(replayTool, ['script'], {
    cwd: dir,
    env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' },
    encoding: 'utf8',
  });
  if (run.status !== 0) throw new Error(`${replayTool} failed (${run.status}): ${run.stderr}`);
  return dir;
}

// The picture on the page's canvas, as RGBA bytes.
export async function canvasPicture(page) {
  const bytes = await evaluate(page, () => {
    const canvas = document.getElementById('canvas');
    return Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data);
  });
  return { width: WIDTH, height: HEIGHT, rgba: Uint8Array.from(bytes) };
}

export function rect(x, y, w, h) { return { x, y, w, h }; }

function inside(r, x, y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

// Pixels of `region` (the whole picture by default) whose colour differs
// between two pictures, leaving out those in any of `excluded`.
export function differingPixels(a, b, { region = rect(0, 0, WIDTH, HEIGHT), excluded = [] } = {}) {
  const found = [];
  for (let y = region.y; y < region.y + region.h; y++) {
    for (let x = region.x; x < region.x + region.w; x++) {
      if (excluded.some((r) => inside(r, x, y))) continue;
      const i = (y * WIDTH + x) * 4;
      if (a.rgba[i] !== b.rgba[i] || a.rgba[i + 1] !== b.rgba[i + 1] || a.rgba[i + 2] !== b.rgba[i + 2]) {
        found.push({ x, y, got: Array.from(a.rgba.slice(i, i + 3)), want: Array.from(b.rgba.slice(i, i + 3)) });
      }
    }
  }
  return found;
}

// Waits, checking at every frame the page paints, until the canvas in
// `region` (outside `excluded`) equals `want` (when `equal`) or no longer
// equals it; resolves with the time since the page started loading, in ms.
async function waitForCanvas(page, want, equal, region, excluded, timeoutMs, what) {
  const shownAt = await evaluate(page, ({ expected, equal, region, excluded, timeoutMs }) => new Promise((resolve) => {
    const deadline = performance.now() + timeoutMs;
    const matches = () => {
      const canvas = document.getElementById('canvas');
      if (canvas.width !== 320 || canvas.height !== 240) return false;
      const got = canvas.getContext('2d').getImageData(0, 0, 320, 240).data;
      for (let y = region.y; y < region.y + region.h; y++) {
        for (let x = region.x; x < region.x + region.w; x++) {
          if (excluded.some((r) => x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h)) continue;
          const i = (y * 320 + x) * 4;
          if (got[i] !== expected[i] || got[i + 1] !== expected[i + 1] || got[i + 2] !== expected[i + 2]) return false;
        }
      }
      return true;
    };
    const check = () => {
      if (matches() === equal) resolve(performance.now());
      else if (performance.now() > deadline) resolve(null);
      else requestAnimationFrame(check);
    };
    check();
  }), { expected: Array.from(want.rgba), equal, region, excluded, timeoutMs });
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
  const steady = await evaluate(page, ({ region, steadyMs, timeoutMs }) => new Promise((resolve) => {
    const canvas = document.getElementById('canvas');
    const read = () => canvas.getContext('2d').getImageData(region.x, region.y, region.w, region.h).data.join();
    const deadline = performance.now() + timeoutMs;
    let last = read();
    let since = performance.now();
    const check = () => {
      const now = read();
      if (now !== last) { last = now; since = performance.now(); }
      if (performance.now() - since >= steadyMs) resolve(true);
      else if (performance.now() > deadline) resolve(false);
      else requestAnimationFrame(check);
    };
    check();
  }), { region, steadyMs, timeoutMs });
  if (!steady) throw new Error(`the picture did not settle within ${timeoutMs} ms`);
}

// Holds a key down until `until` resolves, then lets it go: the game reads
// held keys at its own pace, as it does a player's.
export async function holdKey(page, key, until) {
  await page.keyboard.down(key);
  try {
    return await until();
  } finally {
    await page.keyboard.up(key);
  }
}

// Presses `key` (each time until the picture in `region` moves, then lets it
// settle) until `region` shows `want`: a held key repeats at the game's pace,
// so one press may take more than one step when the page answers slowly.
export async function pressUntilPicture(page, key, want, { region, excluded = [], most = 8, what }) {
  for (let press = 0; press < most; press++) {
    const now = await canvasPicture(page);
    if (differingPixels(now, want, { region, excluded }).length === 0) return;
    await holdKey(page, key, () => waitForChange(page, now, region, { what: `the answer to ${key}` }));
    await waitForSteady(page, region);
  }
  throw new Error(`${what} did not show after ${most} presses of ${key}`);
}

// --- measuring ---

// CPU time (user and system, in seconds) of a process and all its
// descendants, from /proc.
export function cpuSecondsOfTree(rootPid) {
  const ticksPerSecond = 100;  // USER_HZ on Linux
  const parentOf = new Map();
  const times = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parentOf.set(Number(entry), Number(fields[1]));
      times.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    } catch { /* the process ended meanwhile */ }
  }
  let total = 0;
  for (const [pid, ticks] of times) {
    for (let p = pid; p > 1; p = parentOf.get(p)) {
      if (p === rootPid) { total += ticks; break; }
      if (!parentOf.has(p)) break;
    }
  }
  return total / ticksPerSecond;
}

// Prints a measured figure where ctest's log keeps it.
export function report(line) {
  console.log(`# ${line}`);
}

// The process id of the Chromium that runs on `profile`: the one started
// with that profile folder whose parent was not.
export function browserPid(profile) {
  const withProfile = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const args = fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8').split('\0');
      if (!args.includes(`--user-data-dir=${profile}`)) continue;
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      withProfile.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch { /* the process ended meanwhile */ }
  }
  for (const [pid, parent] of withProfile) if (!withProfile.has(parent)) return pid;
  throw new Error(`no Chromium process runs on ${profile}`);
}
