// The browser version in Debian's Chromium and Firefox ESR, from an empty
// profile, played with real key presses: its pictures against the native
// game's, sound from the first key press, records set by playing and kept
// across a reload and a restarted browser, pages sharing records, a record
// file an earlier version left unreadable, a browser that keeps no storage,
// the loading bar on a slow link, offline play after one visit, the sounds,
// the ended page, a gamepad plugged in after the page loaded, and in Chromium
// a phone played by touch alone and the page laid out on phones and tablets
// held either way (controls.mjs). One browser
// of each engine serves every case that needs no profile of its own, each
// case in a fresh context of it; the cases run side by side
// (SPARKWIRE_CASES_AT_ONCE at a time).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { after, before, describe, test } from 'node:test';

import {
  BROWSERS, canvasPicture, newTab, openBrowser, openPage, PICTURE_TIMEOUT_MS, report, startServer, tap,
  tapUntilChange, transferredBytes, waitForPicture, waitForSteady, withBrowser, withContext,
} from './browsers.mjs';
import { padCases, touchCases } from './controls.mjs';
import { BOARD, lockedAt, playUntilABulbIsLit, readBoard, waitForBoardAtRest } from './play.mjs';
import { differingPixels, readBmp, rect, replay, requireEnv, tempDir, writePng } from './pictures.mjs';

// Where the menu writes the mode's name: the one place where the browser's
// text may differ from SDL_ttf's.
const MODE_NAME = rect(166, 176, 52, 16);
const LAMPS = rect(83, 157, 170, 57);  // the mode name lies inside
// The lightning logo at the lower left of the playing screen; nothing else
// is drawn there.
const BOARD_LOGO = rect(0, 110, 56, 110);
const FIRST_CELL = rect(120, 8, 24, 24);  // under the cursor when a game starts
// The word mark at the head of the score board, and the values below it.
const SCORES_LOGO = rect(70, 12, 180, 30);
const RECORD_VALUES = rect(150, 90, 120, 125);
const MAX_TRANSFER_BYTES = 2 * 1024 * 1024;
// A player's slow link, for the loading bar.
const SLOW_LINK_KBIT_PER_S = 1500;
// Space as the drivers name it.
const SPACE = ' ';
const CLASSIC = 0;
const GAMBIT = 1;
const ARCADE = 2;
const HERE = path.dirname(new URL(import.meta.url).pathname);
const SITE_FILES = path.join(HERE, '..', '..', 'tools', 'web', 'site_files.py');
const WORKER_TEMPLATE = path.join(HERE, '..', '..', 'web', 'service-worker.js');

const KINDS = (process.env.SPARKWIRE_BROWSERS || 'chromium,firefox').split(',');
// Cases of one browser that run at the same time: each plays a game, and the
// machine has two cores.
const CASES_AT_ONCE = Number(process.env.SPARKWIRE_CASES_AT_ONCE || 2);

let server;
let native;  // the native game's pictures, by name
const shared = {};  // one browser of each engine, by kind

before(async () => {
  server = await startServer(requireEnv('SPARKWIRE_SITE'));
  // Up once from the start entry to the exit entry, down once back, down
  // to the mode entry, up to the start entry, then start a Classic game and
  // open its score board, close it and pause the game with the console's
  // Start: each key held for one opening of the menu's gate.
  const dir = replay([
    '500 shot title.bmp',
    '1000 down UP', '1098 up UP', '1500 shot exit-entry.bmp',
    '2000 down DOWN', '2098 up DOWN', '2500 shot title-again.bmp',
    '3000 down DOWN', '3098 up DOWN', '3500 shot mode-entry.bmp',
    '4000 down UP', '4098 up UP',
    '5000 down SPACE', '5150 up SPACE', '6000 shot classic.bmp',
    '6500 down LSHIFT', '6800 up LSHIFT', '7500 shot scores.bmp',
    '7600 down SPACE', '7800 up SPACE',
    '9000 down JOY8', '9120 up JOY8', '10000 shot paused.bmp',
    '10100 end', '',
  ].join('\n'));
  native = {};
  for (const name of ['title', 'exit-entry', 'title-again', 'mode-entry', 'classic', 'scores', 'paused']) {
    native[name] = readBmp(path.join(dir, `${name}.bmp`));
  }
  assert.notDeepEqual(differingPixels(native['exit-entry'], native.title, { region: LAMPS, excluded: [MODE_NAME] }), [],
                      'the native game moved its lamps to the exit entry');
  assert.deepEqual(differingPixels(native['title-again'], native.title), [],
                   'the native game came back to the start entry');
  assert.notDeepEqual(differingPixels(native.classic, native.title, { region: BOARD_LOGO }), [],
                      'the native game started a Classic game');
  assert.notDeepEqual(differingPixels(native.scores, native.classic, { region: SCORES_LOGO }), [],
                      'the native game opened its score board');
  assert.notDeepEqual(differingPixels(native.paused, native.classic, { region: rect(131, 88, 128, 64) }), [],
                      'the native game showed its pause banner');
  for (const kind of KINDS) shared[kind] = await openBrowser(kind);
});

after(async () => {
  for (const browser of Object.values(shared)) await browser.close().catch(() => {});
  server?.stop();
});

function waitForTitle(page) {
  return waitForPicture(page, native.title, { excluded: [MODE_NAME], what: 'the title picture' });
}

// The title menu's entries from the top, by the native picture of each lit.
const MENU_ENTRIES = ['title', 'mode-entry', 'exit-entry'];

// The entry of the title menu whose lamps the page shows lit, or -1.
function litEntry(picture) {
  return MENU_ENTRIES.findIndex((name) =>
    differingPixels(picture, native[name], { region: LAMPS, excluded: [MODE_NAME] }).length === 0);
}

// Moves the title menu's lamps to the entry `to` ('title' for the start
// entry) the short way round, one entry a tap; a tap the page met twice
// is made good by the next, also when its second answer comes late.
async function moveLamps(page, to) {
  const goal = MENU_ENTRIES.indexOf(to);
  for (let step = 0; step < 8; step++) {
    if (step > 0) await waitForSteady(page, LAMPS, { steadyMs: 500 });
    const picture = await canvasPicture(page);
    const at = litEntry(picture);
    if (at === goal) return;
    if (at < 0) {
      const file = path.join(tempDir('sparkwire-menu-'), 'menu.png');
      writePng(picture, file);
      throw new Error(`the lamps of the title menu light no entry (the picture: ${file})`);
    }
    const key = (goal - at + MENU_ENTRIES.length) % MENU_ENTRIES.length === 1 ? 'ArrowDown' : 'ArrowUp';
    await tapUntilChange(page, key, LAMPS, { what: `the lamps moving towards the ${to}` });
  }
  throw new Error(`the lamps did not reach the ${to}`);
}

// The mode of the game the page has just started, as its board shows it:
// an Arcade board starts with its upper rows empty, and a Gambit board
// carries a band of locks within a few seconds, which Classic's first stage
// never does. `expected` spares the wait where no other mode can be.
async function playingMode(page, expected) {
  const emptyCells = (board) => board.open.filter((column) => column[1].every((side) => !side)).length;
  // An Arcade board never shows the cursor, so it is not waited for there.
  await waitForSteady(page, BOARD);
  const first = readBoard(await canvasPicture(page));
  if (!first.cursor && emptyCells(first) >= 4) return ARCADE;
  if (emptyCells(readBoard(await waitForBoardAtRest(page))) >= 4) return ARCADE;
  if (expected !== GAMBIT) return expected;
  const deadline = performance.now() + 6000;
  while (performance.now() < deadline) {
    const picture = await canvasPicture(page);
    for (let c = 0; c < 6; c++) for (let r = 0; r < 9; r++) if (lockedAt(picture, c, r)) return GAMBIT;
  }
  return CLASSIC;
}

// Moves the mode shown `steps` entries right (or left). A tap of the lamps
// that a loaded page met twice, late, can take them past the mode entry
// after they were seen there, where the mode does not move: they are then
// brought back and the mode tapped again.
async function moveMode(page, steps) {
  if (steps === 0) return;
  const key = steps > 0 ? 'ArrowRight' : 'ArrowLeft';
  for (let step = 0; step < Math.abs(steps); step++) {
    for (let attempt = 1; ; attempt++) {
      await moveLamps(page, 'mode-entry');
      const moved = await tapUntilChange(page, key, MODE_NAME, { most: 3, what: 'the next mode' })
        .then(() => true, (error) => {
          if (attempt === 4) throw error;
          return false;
        });
      if (moved) break;
    }
  }
  await moveLamps(page, 'title');
}

// From the title menu, where the mode entry shows `shown`, a game of `mode`,
// up to its playing screen. A tap the page answers late can move the mode
// entry twice: the mode is checked on the board, and chosen again if need be.
async function startGame(page, mode = CLASSIC, shown = CLASSIC) {
  await moveMode(page, mode - shown);
  for (let attempt = 0; ; attempt++) {
    await tap(page, SPACE);
    for (let taps = 1; ; taps++) {
      const started = await waitForPicture(page, native.classic, { region: BOARD_LOGO, timeoutMs: 3000 })
        .then(() => true, () => false);
      if (started) break;
      if (taps === 10) throw new Error('the playing screen did not show after 10 taps of Space');
      await tap(page, SPACE);
    }
    const started = await playingMode(page, mode);
    if (started === mode) return;
    if (attempt === 3) throw new Error(`a game of mode ${mode} did not start (mode ${started} did)`);
    await leaveToTitle(page);
    await moveMode(page, Math.sign(mode - started));
  }
}

// The score board of the running game as the page draws it, read once it
// shows and has settled, then closed again with Space (a Left Shift still
// held when the game looks again would open it once more).
async function scoreBoardValues(page) {
  await waitForBoardAtRest(page);
  for (let taps = 0; ; taps++) {
    if (taps === 10) throw new Error('the score board did not show after 10 taps of Left Shift');
    await tap(page, 'ShiftLeft');
    const shown = await waitForPicture(page, native.scores, { region: SCORES_LOGO, timeoutMs: 3000 })
      .then(() => true, () => false);
    if (shown) break;
  }
  await waitForSteady(page, RECORD_VALUES);
  const shown = await canvasPicture(page);
  await tapUntilChange(page, SPACE, SCORES_LOGO, { what: 'the board again', settle: BOARD });
  return shown;
}

// Opens the score board of a game of `mode` just started on `page`, expects
// it to show the records another page stored (`records`, drawn as `board`
// there), and leaves the game. A game's first deal can close a circuit by
// itself and beat one of them: the board then shows the better values, which
// the save as the game ends must prove.
async function expectScoreBoard(page, mode, records, board, what) {
  const shown = await scoreBoardValues(page);
  const differing = differingPixels(shown, board, { region: RECORD_VALUES }).length;
  await leaveToTitle(page);
  if (differing === 0) return;
  const saved = modeRecords(await scoresFile(page), mode);
  assert.ok(saved.every((value, i) => value >= records[i]) && saved.some((value, i) => value > records[i]),
            `${what}: ${differing} pixels differ from the stored records' board, and the game beat none of ` +
            `them (stored ${records}, saved ${saved})`);
  report(`${what}: the game's first deal beat a stored record (${records} became ${saved})`);
}

async function leaveToTitle(page) {
  await tap(page, 'Escape');
  for (let taps = 1; ; taps++) {
    const left = await waitForPicture(page, native.title, { excluded: [MODE_NAME], timeoutMs: 3000 })
      .then(() => true, () => false);
    if (left) return;
    if (taps === 10) throw new Error('the title did not show after 10 taps of Escape');
    await tap(page, 'Escape');
  }
}

async function leaveTheGame(page) {
  await moveLamps(page, 'exit-entry');
  await tap(page, SPACE);
  for (let taps = 1; ; taps++) {
    const ended = await page.waitForSelector('#ended', { visible: true, timeout: 3000 }).then(() => true, () => false);
    if (ended) return;
    if (taps === 10) throw new Error('the ended view did not show after 10 taps of Space');
    await tap(page, SPACE);
  }
}

// The records file as the page holds it: its bytes as fifteen records, and
// its mode; null while there is none.
function scoresFile(page) {
  return page.evaluate(() => {
    if (!FS.analyzePath('/sparkwire/scores').exists) return null;
    const bytes = FS.readFile('/sparkwire/scores');
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const records = [];
    for (let at = 0; at + 4 <= bytes.length; at += 4) records.push(view.getInt32(at, true));
    return { size: bytes.length, records, mode: FS.stat('/sparkwire/scores').mode };
  });
}

function modeRecords(file, mode) {
  return file.records.slice(5 * mode, 5 * mode + 5);
}

function brightPixels(picture, region) {
  let count = 0;
  for (let y = region.y; y < region.y + region.h; y++) {
    for (let x = region.x; x < region.x + region.w; x++) {
      const i = (y * picture.width + x) * 4;
      if (picture.rgba[i] > 200 && picture.rgba[i + 1] > 200 && picture.rgba[i + 2] > 200) count++;
    }
  }
  return count;
}

// 'silent' while the game's sounds have no output yet, else the state of
// the browser's audio output.
function audioState(page) {
  return page.evaluate(() => (SDL.audioContext instanceof AudioContext ? SDL.audioContext.state : 'silent'));
}

// A copy of the built page in a folder of its own, for a case that serves
// it from a server of its own or changes it.
function copySite() {
  const dir = tempDir('sparkwire-site-');
  fs.cpSync(requireEnv('SPARKWIRE_SITE'), dir, { recursive: true });
  return dir;
}

// A new build of the page in `dir`: page.js changes, and the build lists the
// files again, with a new version.
function rebuildSite(dir) {
  fs.appendFileSync(path.join(dir, 'page.js'), '\n// a later build\n');
  const run = spawnSync('python3', [SITE_FILES, dir, WORKER_TEMPLATE], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`site_files.py failed: ${run.stderr}`);
  return JSON.parse(fs.readFileSync(path.join(dir, 'files.json'), 'utf8')).version;
}

// Resolves once a service worker controls the page and the page's kept
// files are exactly in the caches `names`, each holding every file.
async function waitForCaches(page, names) {
  const files = 1 + Object.keys(JSON.parse(fs.readFileSync(path.join(requireEnv('SPARKWIRE_SITE'), 'files.json'),
                                                          'utf8')).files).length + 1;
  const kept = await page.waitForFunction(async (names, files) => {
    if (!navigator.serviceWorker.controller) return false;
    const found = await caches.keys();
    if (found.join() !== names.join()) return false;
    for (const name of found) if ((await (await caches.open(name)).keys()).length !== files) return false;
    return true;
  }, { timeout: 60000, polling: 250 }, names, files).then(() => true, () => false);
  if (!kept) {
    const found = await page.evaluate(async () => ({
      controlled: !!navigator.serviceWorker.controller,
      caches: await Promise.all((await caches.keys()).map(async (name) =>
        [name, (await (await caches.open(name)).keys()).map((request) => new URL(request.url).pathname)])),
    }));
    assert.fail(`the page's files were not kept in ${names} (${files} files each): ${JSON.stringify(found)}`);
  }
}

// --- a page out of sight ---

// The energy bar beside the board: 27 dots, one fewer every 3.5 s, the
// lowest going last. A dot is there when the middle of its square has the
// colour of the lowest dot's middle.
function energyDots(picture) {
  const middle = (dot) => {
    const i = ((8 * dot + Math.floor(dot / 3) + 8 + 3) * picture.width + 61 + 3) * 4;
    return picture.rgba.slice(i, i + 3).join();
  };
  let count = 0;
  for (let dot = 0; dot < 27; dot++) if (middle(dot) === middle(26)) count++;
  return count;
}

// In the page before it loads: when it was hidden and shown again on its
// own clock, and the energy bar at each moment.
function watchVisibility() {
  window.visibility = { hiddenAt: null, shownAt: null, dots: null, dotsShown: null };
  window.energyDots = () => {
    const canvas = document.getElementById('canvas');
    const pixels = canvas.getContext('2d').getImageData(64, 0, 1, 240).data;
    const middle = (dot) => pixels.slice((8 * dot + Math.floor(dot / 3) + 11) * 4, (8 * dot + Math.floor(dot / 3) + 11) * 4 + 3).join();
    let count = 0;
    for (let dot = 0; dot < 27; dot++) if (middle(dot) === middle(26)) count++;
    return count;
  };
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      Object.assign(window.visibility, { hiddenAt: performance.now(), dots: window.energyDots() });
    } else if (window.visibility.hiddenAt !== null) {
      Object.assign(window.visibility, { shownAt: performance.now(), dotsShown: window.energyDots() });
    }
  });
}

// Polls `done` in the page (every 100 ms of the test's time; a hidden page's
// own timers run seldom) until it holds.
async function waitForPageClock(page, done, what, timeoutMs = 60000) {
  const deadline = performance.now() + timeoutMs;
  while (!(await page.evaluate(done))) {
    if (performance.now() > deadline) assert.fail(`${what} did not come within ${timeoutMs} ms`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

describe('the page', { concurrency: true }, () => {
  for (const kind of KINDS) {
    const browserName = BROWSERS[kind].name;
    describe(`in ${browserName}`, { concurrency: CASES_AT_ONCE }, () => {
      test('a new player: the native title, sound from the first key, records set by playing, kept across a reload and a restarted browser', async () => {
        const profile = tempDir('sparkwire-profile-');
        let played;  // the file and the score board as the first game left them
        await withBrowser(kind, async (browser) => {
          const page = await openPage(browser, server.url);
          const shownAtMs = await waitForTitle(page);
          const picture = await canvasPicture(page);
          assert.deepEqual(differingPixels(picture, native.title, { excluded: [MODE_NAME] }), [],
                           'outside the mode name the picture is the native one, pixel for pixel');
          const nativeText = brightPixels(native.title, MODE_NAME);
          const pageText = brightPixels(picture, MODE_NAME);
          assert.ok(Math.abs(pageText - nativeText) <= nativeText * 0.4,
                    `the mode name is written (${pageText} bright pixels, the native game ${nativeText})`);
          const transferred = transferredBytes(page);
          report(`${browserName}: first title picture ${Math.round(shownAtMs)} ms after the page started loading (loopback)`);
          report(`${browserName}: transfer ${page.responses.length} files, ${(transferred / 1024).toFixed(0)} KiB`);
          assert.ok(transferred < MAX_TRANSFER_BYTES, `the page transfers ${transferred} bytes`);
          assert.equal(await scoresFile(page), null, 'a new profile holds no records');
          assert.equal(await audioState(page), 'silent', 'no sound output before the first key press');

          await startGame(page);
          assert.equal(await page.waitForFunction(() => SDL.audioContext instanceof AudioContext &&
                                                  SDL.audioContext.state === 'running', { timeout: 30000 })
                         .then(() => 'running', () => audioState(page)), 'running',
                       'sound starts with the first key press');
          await tapUntilChange(page, SPACE, FIRST_CELL, { what: 'the turn of the tile under the cursor' });
          const turns = await playUntilABulbIsLit(page);
          report(`${browserName}: a circuit closed after ${turns} turns`);
          // The records as the game holds them once the board is at rest:
          // what it saves as the game is left.
          const board = await scoreBoardValues(page);
          await leaveToTitle(page);
          const file = await scoresFile(page);
          assert.equal(file?.size, 60, 'the game wrote all fifteen records');
          assert.ok(modeRecords(file, CLASSIC)[0] > 0, `a Classic best score is kept: ${JSON.stringify(file)}`);
          assert.equal(file.mode & 0o600, 0o600, 'the player may read and write the file');
          await page.reload();
          await waitForTitle(page);
          assert.deepEqual(await scoresFile(page), file, 'the records after a reload');
          played = { file, board };
          assert.deepEqual(page.errors, []);
        }, profile);

        await withBrowser(kind, async (browser) => {
          const page = await openPage(browser, server.url);
          await waitForTitle(page);
          assert.deepEqual(await scoresFile(page), played.file, 'the records in the restarted browser');
          await startGame(page);
          await expectScoreBoard(page, CLASSIC, modeRecords(played.file, CLASSIC), played.board,
                                 'the restarted browser\'s score board');
          assert.deepEqual(page.errors, []);
        }, profile);
      });

      test('pages of one browser share records: each sets another mode\'s, both keep both', async () => {
        // In the browser's own context, which no other case uses: pages of
        // other contexts stop painting in Chromium's headless windows.
        await (async (context) => {
          // All three open before any saves: each starts with a copy of an
          // empty folder.
          // Each in a window of its own, so that all stay in view and run at
          // full pace, as pages a player looks at in turn.
          const pages = [];
          for (let i = 0; i < 3; i++) pages.push(await openPage(context, server.url, { newWindow: true }));
          for (const page of pages) await waitForTitle(page);
          const [classicPlayer, gambitPlayer, leaver] = pages;

          // The first page sets a Classic record and saves it as its game ends.
          // Each page is brought to the front before it is played, as a
          // player clicks the window they play in.
          await classicPlayer.bringToFront();
          await startGame(classicPlayer);
          await playUntilABulbIsLit(classicPlayer);
          const classicBoard = await scoreBoardValues(classicPlayer);
          await leaveToTitle(classicPlayer);
          const classic = modeRecords(await scoresFile(classicPlayer), CLASSIC);
          assert.ok(classic[0] > 0, `the first page saved a Classic record: ${classic}`);

          // The second, which loaded before that save, sets a Gambit record:
          // its save keeps the first page's Classic one.
          await gambitPlayer.bringToFront();
          await startGame(gambitPlayer, GAMBIT, CLASSIC);
          await playUntilABulbIsLit(gambitPlayer);
          const gambitBoard = await scoreBoardValues(gambitPlayer);
          await leaveToTitle(gambitPlayer);
          const both = await scoresFile(gambitPlayer);
          assert.ok(modeRecords(both, GAMBIT)[0] > 0, `the second page saved a Gambit record: ${both.records}`);
          assert.deepEqual(modeRecords(both, CLASSIC), classic, 'and kept the first page\'s Classic record');

          // Each page's score board shows the other's record.
          await startGame(gambitPlayer, CLASSIC, GAMBIT);
          await expectScoreBoard(gambitPlayer, CLASSIC, classic, classicBoard, 'the Gambit page\'s Classic board');
          await classicPlayer.bringToFront();
          await startGame(classicPlayer, GAMBIT, CLASSIC);
          await expectScoreBoard(classicPlayer, GAMBIT, modeRecords(both, GAMBIT), gambitBoard,
                                 'the Classic page\'s Gambit board');
          const kept = await scoresFile(classicPlayer);

          // The third page never looked: its own records are all zero, and
          // its save at the exit entry must keep what the others stored.
          await leaver.bringToFront();
          await leaveTheGame(leaver);
          assert.deepEqual((await scoresFile(leaver)).records, kept.records,
                           'the third page\'s save kept both pages\' records');
          await classicPlayer.reload();
          await waitForTitle(classicPlayer);
          assert.deepEqual((await scoresFile(classicPlayer)).records, kept.records, 'and so did the browser');
          assert.deepEqual([...classicPlayer.errors, ...gambitPlayer.errors, ...leaver.errors], []);
          for (const page of [classicPlayer, gambitPlayer, leaver]) await page.close();
        })(shared[kind]);
      });

      test('a record file an earlier version left unreadable is the player\'s again, saved as the game ends', async () => {
        await withContext(shared[kind], async (context) => {
          const page = await openPage(context, server.url);
          await waitForTitle(page);
          // What an earlier version left: the player's Classic records in a
          // short file with no permission bits, stored.
          const classic = [12, 7, 1, 1, 0];
          await page.evaluate((records) => new Promise((resolve, reject) => {
            FS.writeFile('/sparkwire/scores', new Uint8Array(new Int32Array(records).buffer));
            FS.chmod('/sparkwire/scores', 0);
            FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
          }), classic);
          await page.reload();
          await waitForTitle(page);
          // Leaving from the menu saves: into the file, which the game could
          // only do once it could read it.
          await leaveTheGame(page);
          const file = await scoresFile(page);
          assert.equal(file.mode & 0o600, 0o600, 'the player may read and write the file again');
          assert.equal(file.size, 60, 'the game saved all fifteen records into it');
          assert.deepEqual(modeRecords(file, CLASSIC), classic, 'and kept the old ones');

          // The ended view, and the way back into the game: a new start of
          // the page, which finds the saved file in the browser's storage.
          assert.match(await page.$eval('#ended', (e) => e.textContent), /Sparkwire has ended/);
          assert.match(await page.$eval('#ended-note', (e) => e.textContent), /kept in this browser/);
          assert.equal(await page.evaluate(() => document.activeElement.id), 'again');
          assert.equal(await page.evaluate(() => getComputedStyle(canvas).visibility), 'hidden');
          await Promise.all([page.waitForNavigation(), page.click('#again')]);
          await waitForTitle(page);
          assert.deepEqual(await scoresFile(page), file, 'the saved file, as the browser stored it');
          assert.deepEqual(page.errors, []);
        });
      });

      for (const [storage, hide] of [
        ['no IndexedDB', () => { Object.defineProperty(window, 'indexedDB', { value: undefined }); }],
        ['IndexedDB refused', () => {
          IDBFactory.prototype.open = function refused() { throw new DOMException('refused', 'InvalidStateError'); };
        }],
      ]) {
        test(`with ${storage} the game still plays, and the page says records are not kept`, async () => {
          await withContext(shared[kind], async (context) => {
            const page = await openPage(context, server.url,
                                        { beforeLoad: (p) => p.evaluateOnNewDocument(hide) });
            await waitForTitle(page);
            const note = await page.$eval('#storage-note', (e) => (e.hidden ? '' : e.textContent));
            assert.match(note, /keeps nothing for this page/);
            await startGame(page);
            await leaveToTitle(page);
            await leaveTheGame(page);
            assert.match(await page.$eval('#ended-note', (e) => e.textContent), /last only until it is closed/);
            assert.deepEqual(page.errors, []);
          });
        });
      }

      test('on a slow link a bar shows the bytes received of the total, then the title', async () => {
        const slow = await startServer(requireEnv('SPARKWIRE_SITE'), { kbitPerS: SLOW_LINK_KBIT_PER_S });
        try {
          await withContext(shared[kind], async (context) => {
            const page = await openPage(context, slow.url, { beforeLoad: (p) => p.evaluateOnNewDocument(() => {
              // Every state of the bar, as the page shows it.
              window.progressSeen = [];
              document.addEventListener('DOMContentLoaded', () => {
                const bar = document.getElementById('progress');
                const label = document.getElementById('progress-label');
                new MutationObserver(() => window.progressSeen.push(
                  { value: bar.value, max: bar.max, label: label.textContent, at: performance.now() }))
                  .observe(document.getElementById('status'), { subtree: true, attributes: true, childList: true,
                                                               characterData: true });
              });
            }) });
            const shownAtMs = await waitForTitle(page);
            report(`${browserName}: first title picture ${Math.round(shownAtMs)} ms after the page started loading at ${SLOW_LINK_KBIT_PER_S / 1000} Mbit/s`);
            const site = JSON.parse(fs.readFileSync(path.join(requireEnv('SPARKWIRE_SITE'), 'files.json'), 'utf8'));
            const total = site.files['sparkwire.js'] + site.files['sparkwire.wasm'] + site.files['sparkwire.data'];
            const seen = await page.evaluate(() => window.progressSeen);
            const loading = seen.filter((state) => /^Loading… [\d,]+ KB of [\d,]+ KB$/.test(state.label));
            assert.ok(loading.length >= 10, `the bar moved as the files arrived: ${JSON.stringify(seen.slice(0, 5))}`);
            assert.ok(loading.every((state) => state.max === total), `the bar's whole is the ${total} bytes to load`);
            assert.ok(loading.every((state, i) => i === 0 || state.value >= loading[i - 1].value), 'and it only grows');
            assert.equal(loading.at(-1).value, total, 'until every byte has arrived');
            assert.match(loading.at(-1).label, new RegExp(`of ${Math.round(total / 1024).toLocaleString('en')} KB$`));
            report(`${browserName}: the loading bar moved ${loading.length} times over ${Math.round(loading.at(-1).at - loading[0].at)} ms`);
            assert.equal(await page.$eval('#status', (e) => e.hidden), true, 'the bar is gone once the game runs');
            assert.deepEqual(page.errors, []);
          });
        } finally {
          slow.stop();
        }
      });

      test('after one visit the page loads and plays offline; a new build replaces the kept files', async () => {
        const siteDir = copySite();
        let server1 = await startServer(siteDir);
        const port = Number(new URL(server1.url).port);
        try {
          await withContext(shared[kind], async (context) => {
            const page = await openPage(context, server1.url);
            await waitForTitle(page);
            const manifest = await page.evaluate(async () => {
              const link = document.querySelector('link[rel=manifest]');
              const response = await fetch(link.href);
              const text = await response.json();
              const icons = await Promise.all(text.icons.map(async (icon) => {
                const image = new Image();
                image.src = new URL(icon.src, link.href);
                await image.decode();
                return { sizes: icon.sizes, drawn: `${image.naturalWidth}x${image.naturalHeight}` };
              }));
              return { ...text, icons, type: response.headers.get('content-type') };
            });
            assert.equal(manifest.name, 'Sparkwire');
            assert.equal(manifest.display, 'standalone');
            assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
            assert.match(manifest.type, /^application\/manifest\+json/);
            assert.deepEqual(manifest.icons.map((icon) => icon.sizes), ['192x192', '512x512']);
            assert.ok(manifest.icons.every((icon) => icon.sizes === icon.drawn), JSON.stringify(manifest.icons));
            const first = JSON.parse(fs.readFileSync(path.join(siteDir, 'files.json'), 'utf8')).version;
            await waitForCaches(page, [`sparkwire-${first}`]);

            // The network off: the browser's offline mode, and the server gone.
            await page.setOfflineMode(true);
            server1.stop();
            server1 = null;
            const reloadedAt = performance.now();
            await page.reload();
            await waitForTitle(page);
            report(`${browserName}: offline reload: first title picture ${Math.round(performance.now() - reloadedAt)} ms after the reload`);
            await startGame(page);
            assert.deepEqual(page.errors, []);

            // A later build at the same address: once the page has been
            // online again, its worker keeps the new build's files and drops
            // the old ones, and the next visit runs the new build.
            const later = rebuildSite(siteDir);
            server1 = await startServer(siteDir, { port });
            await page.setOfflineMode(false);
            await page.reload();
            await waitForTitle(page);
            await waitForCaches(page, [`sparkwire-${later}`]);
            await page.reload();
            await waitForTitle(page);
            assert.match(await page.evaluate(() => fetch('page.js').then((r) => r.text())), /a later build/);
            assert.deepEqual(page.errors, []);
          });
        } finally {
          server1?.stop();
        }
      });

      test('a tab behind another rests: the energy bar stands still for 15 s out of sight, and the game goes on where it was', async () => {
        await withContext(shared[kind], async (context) => {
          const page = await openPage(context, server.url, { beforeLoad: (p) => p.evaluateOnNewDocument(watchVisibility) });
          await waitForTitle(page);
          await startGame(page);
          const before = await waitForBoardAtRest(page);
          const dots = energyDots(before);
          assert.ok(dots >= 20, `a new game's energy bar is nearly full: ${dots} dots`);

          // Another tab in front: the browser itself hides the page.
          const other = await newTab(context);
          await other.bringToFront();
          await waitForPageClock(page, () => window.visibility.hiddenAt !== null, 'the page hidden behind another tab');
          const hidden = await page.evaluate(() => window.visibility);
          // 15 s out of sight, on the page's own clock.
          await waitForPageClock(page, () => performance.now() - window.visibility.hiddenAt >= 15000,
                                 '15 s out of sight');
          const afterHidden = await canvasPicture(page);
          assert.equal(await audioState(page), 'suspended', 'the sound stopped while hidden');
          assert.equal(energyDots(afterHidden), hidden.dots,
                       `the energy bar after 15 s hidden: ${energyDots(afterHidden)} dots, ${hidden.dots} as it was hidden`);

          // In front again: the same board and bar, and then the bar drains on.
          await page.bringToFront();
          await other.close();
          await waitForPageClock(page, () => window.visibility.shownAt !== null, 'the page shown again');
          const shown = await page.evaluate(() => window.visibility);
          assert.equal(shown.dotsShown, hidden.dots, 'the bar as it was when the page was hidden');
          assert.deepEqual(readBoard(await canvasPicture(page)).open, readBoard(before).open, 'and the same board');
          assert.equal(await page.waitForFunction(() => SDL.audioContext.state === 'running', { timeout: 10000 })
                         .then(() => 'running', () => audioState(page)), 'running', 'and the sound goes on');
          const drained = await page.waitForFunction((was) => window.energyDots() < was, { timeout: 15000, polling: 100 },
                                                     hidden.dots).then(() => true, () => false);
          assert.ok(drained, 'the energy bar drains again once the page is seen');
          assert.deepEqual(page.errors, []);
        });
      });

      // Touch screens as Chromium's phone emulation makes them.
      if (kind === 'chromium') touchCases({ browser: () => shared[kind], url: () => server.url, native: () => native });
      padCases({ browser: () => shared[kind], url: () => server.url, native: () => native, name: browserName });

      test('turns the sounds back into the WAV files of the native game, which the game then plays', async () => {
        // Channels, rate and length in frames of a 16-bit PCM WAV file.
        const wavShape = (bytes) => {
          const data = bytes.indexOf('data', 12);
          return { channels: bytes.readUInt16LE(22), rate: bytes.readUInt32LE(24),
                   frames: bytes.readUInt32LE(data + 4) / (2 * bytes.readUInt16LE(22)) };
        };
        await withContext(shared[kind], async (context) => {
          const page = await openPage(context, server.url);
          await waitForTitle(page);
          const soundsDir = path.join(requireEnv('SPARKWIRE_RUN_DIR'), 'sounds');
          const names = fs.readdirSync(soundsDir).filter((name) => name.endsWith('.wav'));
          for (const name of names) {
            const inGame = wavShape(fs.readFileSync(path.join(soundsDir, name)));
            // The head of the page's file, which holds its shape: the whole
            // of it is megabytes, slow to carry over the driver's protocol.
            const inPage = wavShape(Buffer.from(await page.evaluate((file) =>
              btoa(String.fromCharCode(...FS.readFile(file).subarray(0, 256))), `/game/sounds/${name}`), 'base64'));
            assert.equal(inPage.channels, inGame.channels, name);
            assert.equal(inPage.rate, inGame.rate, name);
            assert.ok(Math.abs(inPage.frames - inGame.frames) <= 1,
                      `${name}: ${inPage.frames} frames in the page, ${inGame.frames} in the game`);
          }

          // The game's own copies of its sounds, as the browser decoded them.
          const decoded = await page.waitForFunction(() => {
            const sounds = SDL.audios.filter((a) => a && a.webAudio);
            return sounds.length > 0 && sounds.every((a) => a.webAudio.decodedBuffer) &&
                   sounds.map((a) => a.webAudio.decodedBuffer.duration);
          }, { timeout: PICTURE_TIMEOUT_MS, polling: 100 });
          const durations = await decoded.jsonValue();
          assert.equal(durations.length, names.length, 'the game loaded every sound');
          const music = wavShape(fs.readFileSync(path.join(soundsDir, 'bgm.wav')));
          assert.ok(Math.abs(Math.max(...durations) - music.frames / music.rate) < 0.001,
                    'the music loops at its own length, without a gap');
        });
      });
    });
  }
});
