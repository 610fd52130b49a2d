// The browser version in Debian's Chromium and Firefox ESR, from an empty
// profile, played with real key presses and followed by the state the page
// reports of the game: its title against the native game's picture, sound
// from the first key press, records set by playing and kept across a reload
// and a restarted browser, pages sharing records, a record file an earlier
// version left unreadable, a browser that keeps no storage, the loading bar
// on a slow link, offline play after one visit, the sounds, the ended page,
// a gamepad plugged in after the page loaded, and in Chromium a phone played
// by touch alone and the page laid out on phones and tablets held either way
// (controls.mjs), the page drawn the first time as it stays and read by
// axe-core (look.mjs). One browser of each engine serves every case that needs no
// profile of its own, each case in a fresh context of it; in Chromium the
// cases run side by side (SPARKWIRE_CASES_AT_ONCE at a time).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { after, before, describe, test } from 'node:test';

import {
  BROWSERS, BUTTONS, canvasPicture, gameState, newTab, openBrowser, openPage, press, report,
  soundOutput, startServer, STATE_TIMEOUT_MS, transferredBytes, waitForPicture, waitForSoundOutput, waitForState,
  withBrowser, withContext,
} from './browsers.mjs';
import { padCases, touchCases } from './controls.mjs';
import { lookCases } from './look.mjs';
import { playUntilScored, waitForBoardAtRest } from './play.mjs';
import { differingPixels, readBmp, rect, replay, requireEnv, tempDir } from './pictures.mjs';

// Where the menu writes the mode's name: the one place where the browser's
// text may differ from SDL_ttf's.
const MODE_NAME = rect(166, 176, 52, 16);
// The lightning logo at the lower left of the playing screen; nothing else
// is drawn there.
const BOARD_LOGO = rect(0, 110, 56, 110);
const MAX_TRANSFER_BYTES = 2 * 1024 * 1024;
// A player's slow link, for the loading bar.
const SLOW_LINK_KBIT_PER_S = 1500;
// Space as the drivers name it.
const SPACE = ' ';
const CLASSIC = 0;
const GAMBIT = 1;
// The title menu's entries, from the top.
const START_ENTRY = 0;
const MODE_ENTRY = 1;
const EXIT_ENTRY = 2;
const HERE = path.dirname(new URL(import.meta.url).pathname);
const SITE_FILES = path.join(HERE, '..', '..', 'tools', 'web', 'site_files.py');
const WORKER_TEMPLATE = path.join(HERE, '..', '..', 'web', 'service-worker.js');

const KINDS = (process.env.SPARKWIRE_BROWSERS || 'chromium,firefox').split(',');
// Cases of one browser that run at the same time: each plays a game, and the
// machine may have two cores. Firefox moves its focus from window to window
// as a case opens a tab or brings a page to the front, and a page that loses
// the focus lets go of every key held in it, as it should for a player who
// turns to another window: a press of another case's would be let go before
// its game had seen it. There the cases take turns.
const CASES_AT_ONCE = { chromium: Number(process.env.SPARKWIRE_CASES_AT_ONCE || 2), firefox: Number(process.env.SPARKWIRE_FIREFOX_CASES_AT_ONCE || 1) };

let server;
let native;  // the native game's pictures, by name
const shared = {};  // one browser of each engine, by kind
before(async () => {
  server = await startServer(requireEnv('SPARKWIRE_SITE'));
  // The native game's title, and its playing screen once a Classic game
  // has started: what the page must draw the same.
  const dir = replay(['500 shot title.bmp', '1000 down SPACE', '1150 up SPACE', '2000 shot classic.bmp',
                      '2100 end', ''].join('\n'));
  native = {};
  for (const name of ['title', 'classic']) native[name] = readBmp(path.join(dir, `${name}.bmp`));
  assert.notDeepEqual(differingPixels(native.classic, native.title, { region: BOARD_LOGO }), [],
                      'the native game started a Classic game');
  for (const kind of KINDS) shared[kind] = await openBrowser(kind);
});

after(async () => {
  for (const browser of Object.values(shared)) await browser.close().catch(() => {});
  server?.stop();
});

// The title menu, as the game reports it.
function waitForTitle(page, what = 'the title menu') {
  return waitForState(page, (state) => state.screen === 'title', { what });
}

// Moves the title menu's lamps to `entry`, the short way round, a press at
// a time; a press a busy page held past the next opening of the gate moved
// them twice, and the next press makes up for it.
async function moveLamps(page, entry) {
  for (let step = 0; step < 10; step++) {
    const { menuEntry } = await waitForTitle(page);
    if (menuEntry === entry) return;
    await press(page, (entry - menuEntry + 3) % 3 === 1 ? 'ArrowDown' : 'ArrowUp');
  }
  throw new Error(`the lamps did not reach entry ${entry}`);
}

// Makes `mode` the title menu's mode, and lights the start entry again.
async function chooseMode(page, mode) {
  for (let step = 0; step < 10; step++) {
    await moveLamps(page, MODE_ENTRY);
    const { menuMode } = await waitForTitle(page);
    if (menuMode === mode) {
      await moveLamps(page, START_ENTRY);
      return;
    }
    await press(page, menuMode < mode ? 'ArrowRight' : 'ArrowLeft');
  }
  throw new Error(`the title menu did not come to mode ${mode}`);
}

// From the title menu, a game of `mode`, up to its playing screen.
async function startGame(page, mode = CLASSIC) {
  await chooseMode(page, mode);
  await press(page, SPACE);
  return waitForState(page, (state) => state.screen === 'board' && state.gameMode === mode,
                      { what: `a game of mode ${mode}` });
}

async function leaveToTitle(page) {
  await waitForBoardAtRest(page);
  await press(page, 'Escape');
  return waitForTitle(page, 'the title after Escape');
}

// The score board of the running game: the records it shows, as the game
// holds them once it has opened (it brings them up to date with what other
// pages stored as it opens). Closed again with Space. A press of Left Shift
// that a busy page held until the board's own look at it opened the board
// and closed it again at once is made good by another.
async function scoreBoardRecords(page) {
  const SCORES = BUTTONS.scores;
  await waitForBoardAtRest(page);
  for (let presses = 0; presses < 5; presses++) {
    const before = (await gameState(page)).buttonDownReadings[SCORES];
    await press(page, 'ShiftLeft');
    const shown = await waitForState(page, (state) => state.screen === 'score board' ||
                                     state.buttonDownReadings[SCORES] >= before + 2, { what: 'the score board' });
    if (shown.screen !== 'score board') continue;
    const { highScores, gameMode } = shown;
    await press(page, SPACE);
    await waitForState(page, (state) => state.screen === 'board', { what: 'the board again' });
    return highScores[gameMode];
  }
  throw new Error('the score board did not stay open at five presses of Left Shift');
}

// Opens the score board of a game of `mode` just started on `page`, expects
// it to show the records another page stored, and leaves the game. A game's
// first deal can close a circuit by itself and beat one of them: the board
// then shows the better values, which the save as the game ends must prove.
async function expectScoreBoard(page, mode, records, what) {
  const shown = await scoreBoardRecords(page);
  await leaveToTitle(page);
  if (JSON.stringify(shown) === JSON.stringify(records)) return;
  const saved = modeRecords(await scoresFile(page), mode);
  assert.ok(saved.every((value, i) => value >= records[i]) && saved.some((value, i) => value > records[i]),
            `${what}: the board shows ${shown}, not the stored records ${records}, and the game beat none of ` +
            `them (saved ${saved})`);
  report(`${what}: the game's first deal beat a stored record (${records} became ${saved})`);
}

async function leaveTheGame(page) {
  await moveLamps(page, EXIT_ENTRY);
  await press(page, SPACE);
  await page.waitForSelector('#ended', { visible: true, timeout: STATE_TIMEOUT_MS });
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

// --- the records in the browser's storage ---

// The records the page stores for its address (web/records-store.js), as
// fifteen numbers, or null while it stores none.
function storedRecords(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const opening = indexedDB.open('sparkwire', 1);
    opening.onupgradeneeded = () => opening.transaction.abort();  // none yet: leave it so
    opening.onerror = () => resolve(null);
    opening.onsuccess = () => {
      const db = opening.result;
      const got = db.transaction('files').objectStore('files').get('scores');
      got.onerror = () => reject(got.error);
      got.onsuccess = () => {
        db.close();
        const bytes = got.result;
        if (!bytes) return resolve(null);
        const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
        const records = [];
        for (let at = 0; at + 4 <= bytes.byteLength; at += 4) records.push(view.getInt32(at, true));
        resolve(records);
      };
    };
  }));
}

// The Classic records an earlier version of the page saved.
const EARLIER_CLASSIC = [12, 7, 1, 1, 0];
const NO_RECORDS = [0, 0, 0, 0, 0];

// Entries for the scores file in the database where an earlier version of
// the page kept its files (emscripten's IDBFS: a database named for the
// folder, one entry per file with its time, mode and contents), as that
// version left them or as something else may have: what each holds, and the
// Classic records that can be read from it.
const EARLIER_ENTRIES = [
  ['a time that is a number', { timestamp: 'number' }, EARLIER_CLASSIC],
  ['contents that are a number', { contents: 'number' }, NO_RECORDS],
  ['contents that are null', { contents: 'null' }, NO_RECORDS],
  ['contents that are an object', { contents: 'object' }, NO_RECORDS],
  ['contents in an ArrayBuffer', { contents: 'arrayBuffer' }, EARLIER_CLASSIC],
  ['no permission bits at all', { mode: 0 }, EARLIER_CLASSIC],
  ['a mode that says link', { mode: 0o120777 }, EARLIER_CLASSIC],
  ['a mode that says folder', { mode: 0o40777, contents: 'none' }, NO_RECORDS],
];

function plantEarlierEntry(page, entry) {
  return page.evaluate((entry, classic) => new Promise((resolve, reject) => {
    const bytes = new Uint8Array(new Int32Array(classic).buffer);
    const made = { timestamp: entry.timestamp === 'number' ? Date.now() : new Date(), mode: entry.mode ?? 0o100644 };
    const contents = { bytes, number: 42, null: null, object: { records: classic }, arrayBuffer: bytes.buffer,
                       none: undefined }[entry.contents ?? 'bytes'];
    if (contents !== undefined) made.contents = contents;
    const opening = indexedDB.open('/sparkwire', 21);
    opening.onupgradeneeded = () => {
      if (!opening.result.objectStoreNames.contains('FILE_DATA')) {
        opening.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
      }
    };
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const db = opening.result;
      const put = db.transaction('FILE_DATA', 'readwrite');
      put.objectStore('FILE_DATA').put(made, '/sparkwire/scores');
      put.oncomplete = () => {
        db.close();
        resolve();
      };
      put.onerror = () => reject(put.error);
    };
  }), entry, EARLIER_CLASSIC);
}

// The ways a page's life ends without the game's own way out, each done to
// `page` of `browser`: true where the browser itself has ended.
const PAGE_ENDINGS = [
  ['the tab is closed', async (page) => {
    await page.close({ runBeforeUnload: true });
    return false;
  }],
  ['the page is reloaded', async (page) => {
    await page.reload();
    return false;
  }],
  ['the player goes back to the page before', async (page) => {
    await page.goBack();
    return false;
  }],
  ['the player leaves to the title and reloads at once', async (page) => {
    await press(page, 'Escape');
    await waitForTitle(page);
    await page.reload();
    return false;
  }],
  ['the browser is closed', async (page, browser) => {
    await browser.close();
    return true;
  }],
  // As a phone drops a tab it has hidden: the browser killed outright.
  ['the page is hidden behind another tab, then the browser is killed', async (page, browser) => {
    const other = await newTab(browser);
    await other.bringToFront();
    await waitForPageClock(page, () => document.hidden, 'the page hidden');
    // Dropped later, as a phone drops it: once the page has stored what it
    // held as it was hidden.
    const { highScores } = await gameState(page);
    const held = [].concat(...highScores);
    for (const deadline = performance.now() + STATE_TIMEOUT_MS; ;) {
      if (JSON.stringify(await storedRecords(page)) === JSON.stringify(held)) break;
      assert.ok(performance.now() < deadline, 'the hidden page stored the records it held');
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    browser.process().kill('SIGKILL');
    await new Promise((resolve) => browser.process().once('exit', resolve));
    return true;
  }],
];

// --- a page out of sight ---

// In the page before it loads: when it was hidden and shown again on its
// own clock, and the game's energy and clock at each moment.
function watchVisibility() {
  window.visibility = { hiddenAt: null, shownAt: null, hidden: null, shown: null };
  const game = () => {
    const { energy, t, board } = Module.sparkwireState();
    return { energy, t, board };
  };
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      Object.assign(window.visibility, { hiddenAt: performance.now(), hidden: game() });
    } else if (window.visibility.hiddenAt !== null) {
      Object.assign(window.visibility, { shownAt: performance.now(), shown: game() });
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
    describe(`in ${browserName}`, { concurrency: CASES_AT_ONCE[kind] }, () => {
      test('a new player: the native title, sound from the first key, records set by playing, kept across a reload and a restarted browser', async () => {
        const profile = tempDir('sparkwire-profile-');
        let played;  // the file and the score board's records as the first game left them
        await withBrowser(kind, async (browser) => {
          const page = await openPage(browser, server.url);
          const shownAtMs = await waitForPicture(page, native.title, { excluded: [MODE_NAME],
                                                                       what: 'the native title picture' });
          const picture = await canvasPicture(page);
          const nativeText = brightPixels(native.title, MODE_NAME);
          const pageText = brightPixels(picture, MODE_NAME);
          assert.ok(Math.abs(pageText - nativeText) <= nativeText * 0.4,
                    `the mode name is written (${pageText} bright pixels, the native game ${nativeText})`);
          const title = await waitForTitle(page);
          assert.deepEqual([title.menuEntry, title.menuMode], [START_ENTRY, CLASSIC],
                           'the start entry lit, Classic chosen');
          const transferred = transferredBytes(page);
          report(`${browserName}: first title picture ${Math.round(shownAtMs)} ms after the page started loading (loopback)`);
          report(`${browserName}: transfer ${page.responses.length} files, ${(transferred / 1024).toFixed(0)} KiB`);
          assert.ok(transferred < MAX_TRANSFER_BYTES, `the page transfers ${transferred} bytes`);
          assert.equal(await scoresFile(page), null, 'a new profile holds no records');
          assert.deepEqual(title.highScores, [[0, 0, 0, 0, 0], [0, 0, 0, 0, 0], [0, 0, 0, 0, 0]],
                           'and the game knows of none');

          await startGame(page);
          await waitForPicture(page, native.classic, { region: BOARD_LOGO, what: 'the playing screen as drawn natively' });
          assert.equal(await waitForSoundOutput(page), 'running', 'sound starts with the first key press');
          const turns = await playUntilScored(page);
          report(`${browserName}: a circuit closed after ${turns} turns`);
          // The records as the game holds them once the board is at rest:
          // what it saves as the game is left.
          const records = await scoreBoardRecords(page);
          assert.ok(records[0] > 0, `the score board shows a Classic best score: ${records}`);
          await leaveToTitle(page);
          const file = await scoresFile(page);
          assert.equal(file?.size, 60, 'the game wrote all fifteen records');
          assert.deepEqual(modeRecords(file, CLASSIC), records, `the records the score board showed are kept`);
          assert.equal(file.mode & 0o600, 0o600, 'the player may read and write the file');
          await page.reload();
          await waitForTitle(page);
          assert.deepEqual((await scoresFile(page)).records, file.records, 'the records after a reload');
          assert.deepEqual((await gameState(page)).highScores[CLASSIC], records, 'and the game read them');
          played = { file, records };
          assert.deepEqual(page.errors, []);
        }, profile);

        await withBrowser(kind, async (browser) => {
          const page = await openPage(browser, server.url);
          await waitForTitle(page);
          assert.deepEqual((await scoresFile(page)).records, played.file.records, 'the records in the restarted browser');
          await startGame(page);
          await expectScoreBoard(page, CLASSIC, played.records, 'the restarted browser\'s score board');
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
          await playUntilScored(classicPlayer);
          await leaveToTitle(classicPlayer);
          const classic = modeRecords(await scoresFile(classicPlayer), CLASSIC);
          assert.ok(classic[0] > 0, `the first page saved a Classic record: ${classic}`);

          // The second, which loaded before that save, sets a Gambit record:
          // its save keeps the first page's Classic one.
          await gambitPlayer.bringToFront();
          await startGame(gambitPlayer, GAMBIT);
          await playUntilScored(gambitPlayer);
          await leaveToTitle(gambitPlayer);
          const both = await scoresFile(gambitPlayer);
          assert.ok(modeRecords(both, GAMBIT)[0] > 0, `the second page saved a Gambit record: ${both.records}`);
          assert.deepEqual(modeRecords(both, CLASSIC), classic, 'and kept the first page\'s Classic record');

          // Each page's score board shows the other's record.
          await startGame(gambitPlayer, CLASSIC);
          await expectScoreBoard(gambitPlayer, CLASSIC, classic, 'the Gambit page\'s Classic board');
          await classicPlayer.bringToFront();
          await startGame(classicPlayer, GAMBIT);
          await expectScoreBoard(classicPlayer, GAMBIT, modeRecords(both, GAMBIT), 'the Classic page\'s Gambit board');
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

      // A game ends however the page's life ends: the records the player
      // set are there at the next visit. Each ending, of a page that has
      // just set a Classic record; the next visit is a new page of the same
      // context, or of the same profile where the browser itself ends.
      for (const [ending, end] of PAGE_ENDINGS) {
        test(`a record set in a game is there at the next visit when ${ending}`, async () => {
          const profile = tempDir('sparkwire-profile-');
          const browser = await openBrowser(kind, profile);
          let next = browser;
          try {
            // The page the player came from: another of the site's.
            const page = await openPage(browser, `${server.url}font-licence.txt`);
            await page.goto(server.url);
            await waitForTitle(page);
            await startGame(page);
            await playUntilScored(page);
            const { highScores } = await waitForBoardAtRest(page);
            assert.ok(highScores[CLASSIC][0] > 0, `a Classic record was set: ${highScores[CLASSIC]}`);
            if (await end(page, browser)) next = await openBrowser(kind, profile);
            const visit = await openPage(next, server.url, { newWindow: next === browser });
            const title = await waitForTitle(visit);
            assert.deepEqual(title.highScores[CLASSIC], highScores[CLASSIC], 'the records the game held');
            assert.deepEqual(visit.errors, []);
          } finally {
            await next.close().catch(() => {});
            if (next !== browser) await browser.close().catch(() => {});
          }
        });
      }

      // What an earlier version of the page, or something else, may have
      // left where that version kept the records: each entry is repaired or
      // replaced, and the records that can be read are the player's.
      for (const [what, entry, classic] of EARLIER_ENTRIES) {
        test(`an earlier version's record file with ${what}: the records that can be read are kept, and saving works`, async () => {
          await withContext(shared[kind], async (context) => {
            const page = await openPage(context, server.url);
            await waitForTitle(page);
            await plantEarlierEntry(page, entry);
            await page.reload();
            const title = await waitForTitle(page);
            assert.equal(await page.$eval('#storage-note', (e) => e.hidden), true, 'the page keeps records');
            assert.deepEqual(title.highScores[CLASSIC], classic, 'the records the entry held');

            // Leaving from the menu saves, into the browser's storage.
            await leaveTheGame(page);
            assert.deepEqual(modeRecords({ records: await storedRecords(page) }, CLASSIC), classic,
                             'the game saved the records into the browser\'s storage');
            assert.match(await page.$eval('#ended', (e) => e.textContent), /Sparkwire has ended/);
            assert.match(await page.$eval('#ended-note', (e) => e.textContent), /kept in this browser/);
            assert.equal(await page.evaluate(() => document.activeElement.id), 'again');
            assert.equal(await page.evaluate(() => getComputedStyle(canvas).visibility), 'hidden');

            // The way back into the game: a new start of the page, which
            // finds the saved records in the browser's storage.
            await Promise.all([page.waitForNavigation(), page.click('#again')]);
            const again = await waitForTitle(page);
            assert.deepEqual(again.highScores[CLASSIC], classic, 'the records as the browser stored them');
            const file = await scoresFile(page);
            assert.equal(file.size, 60);
            assert.equal(file.mode & 0o600, 0o600, 'a file the game may read and write');
            assert.deepEqual(page.errors, []);
          });
        });
      }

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
            const shownAtMs = await waitForPicture(page, native.title, { excluded: [MODE_NAME],
                                                                         what: 'the title picture' });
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

      // Hosts as players meet them: tools/web/serve.py, which has browsers
      // ask again every visit; one that lets them keep every file ten
      // minutes; one that says only when each file last changed, from which
      // browsers guess how long to keep it.
      for (const [caching, host] of [['revalidate', 'asks browsers to check every visit'],
                                     ['max-age', 'lets browsers keep files ten minutes'],
                                     ['last-modified', 'says only when each file changed']]) {
        test(`a new build reaches the player at the second visit after it is published, on a host that ${host}`, async () => {
          const siteDir = copySite();
          // Published a day ago, as the files on a host usually were.
          const dayAgo = new Date(Date.now() - 24 * 3600 * 1000);
          for (const name of fs.readdirSync(siteDir)) fs.utimesSync(path.join(siteDir, name), dayAgo, dayAgo);
          const server1 = await startServer(siteDir, { caching });
          try {
            await withContext(shared[kind], async (context) => {
              const page = await openPage(context, server1.url);
              await waitForTitle(page);
              const first = JSON.parse(fs.readFileSync(path.join(siteDir, 'files.json'), 'utf8')).version;
              await waitForCaches(page, [`sparkwire-${first}`]);

              // The first visit after the new build is published runs the
              // build the page kept, and keeps the new one meanwhile: the
              // new build's own files, not what the browser still holds.
              const later = rebuildSite(siteDir);
              await page.reload();
              await waitForTitle(page);
              await waitForCaches(page, [`sparkwire-${later}`]);
              const kept = await page.evaluate(async (name) => (await (await caches.open(name)).match('page.js')).text(),
                                               `sparkwire-${later}`);
              assert.match(kept, /a later build/, 'the new build\'s page.js is kept');
              await page.reload();
              await waitForTitle(page);
              assert.match(await page.evaluate(() => fetch('page.js').then((r) => r.text())), /a later build/,
                           'the next visit runs the new build');
              assert.deepEqual(page.errors, []);
            });
          } finally {
            server1.stop();
          }
        });
      }

      test('a tab behind another rests: the energy bar stands still for 15 s out of sight, and the game goes on where it was', async () => {
        await withContext(shared[kind], async (context) => {
          const page = await openPage(context, server.url, { beforeLoad: (p) => p.evaluateOnNewDocument(watchVisibility) });
          await waitForTitle(page);
          await startGame(page);
          const before = await waitForBoardAtRest(page);
          assert.ok(before.energy >= 20, `a new game's energy bar is nearly full: ${before.energy}`);
          assert.equal(before.soundPlaying, 1, 'the game\'s sound plays');

          // Another tab in front: the browser itself hides the page.
          const other = await newTab(context);
          await other.bringToFront();
          await waitForPageClock(page, () => window.visibility.hiddenAt !== null, 'the page hidden behind another tab');
          const { hidden } = await page.evaluate(() => window.visibility);
          // 15 s out of sight, on the page's own clock: four steps of the
          // energy drain, had the game run on.
          await waitForPageClock(page, () => performance.now() - window.visibility.hiddenAt >= 15000,
                                 '15 s out of sight');
          const afterHidden = await gameState(page);
          assert.equal(afterHidden.soundPlaying, 0, 'the sound stopped while hidden');
          assert.equal(await soundOutput(page), 'suspended', 'and the page\'s sound output rests');
          assert.equal(afterHidden.energy, hidden.energy, 'the energy bar stood still');
          assert.ok(afterHidden.t - hidden.t < 1000,
                    `and so did the game's clock: ${afterHidden.t - hidden.t} ms passed on it in 15 s out of sight`);

          // In front again: the same board and bar, and then the bar drains on.
          await page.bringToFront();
          await other.close();
          await waitForPageClock(page, () => window.visibility.shownAt !== null, 'the page shown again');
          const { shown } = await page.evaluate(() => window.visibility);
          assert.equal(shown.energy, hidden.energy, 'the bar as it was when the page was hidden');
          assert.deepEqual(shown.board, before.board, 'and the same board');
          assert.equal((await waitForState(page, (state) => state.soundPlaying === 1,
                                           { what: 'the sound playing again', timeoutMs: 10000 })).soundPlaying, 1);
          assert.equal(await soundOutput(page), 'running', 'and the sound goes on');
          await waitForState(page, (state) => state.energy < hidden.energy,
                             { what: 'the energy bar draining again once the page is seen', timeoutMs: 15000 });
          assert.deepEqual(page.errors, []);
        });
      });

      test('the back/forward cache keeps the page: back from another page, the game goes on where it was', async () => {
        await withContext(shared[kind], async (context) => {
          const page = await openPage(context, server.url, { beforeLoad: (p) => p.evaluateOnNewDocument(() => {
            window.restoredFromCache = 0;
            addEventListener('pageshow', (event) => { if (event.persisted) window.restoredFromCache++; });
          }) });
          await waitForTitle(page);
          await startGame(page);
          const before = await waitForBoardAtRest(page);
          // The other page, a text file, has no icon: the browser asks for
          // /favicon.ico, which the site has not.
          const otherPagesErrors = [];
          page.on('console', (message) => {
            if (message.type() === 'error' && /\/favicon\.ico$/.test(message.location()?.url ?? '')) {
              otherPagesErrors.push(message.text());
            }
          });
          await page.goto(`${server.url}font-licence.txt`);
          // Back as the browser's own button goes (puppeteer's goBack waits
          // for a load that a page the cache kept never fires in Firefox).
          await page.evaluate(() => history.back());
          const deadline = performance.now() + STATE_TIMEOUT_MS;
          while (!(await page.evaluate(() => location.pathname === '/' && document.readyState === 'complete')
            .catch(() => false))) {
            assert.ok(performance.now() < deadline, 'back at the game\'s page');
            await new Promise((resolve) => setTimeout(resolve, 100));
          }
          const restored = await page.evaluate(() => window.restoredFromCache ?? 0);
          // Where the browser says why it did not keep the page (Chromium).
          const reasons = await page.evaluate(() => JSON.stringify(
            performance.getEntriesByType('navigation')[0]?.notRestoredReasons ?? null));
          assert.equal(restored, 1, `the page came back from the back/forward cache (why not: ${reasons})`);
          const back = await waitForBoardAtRest(page);
          assert.deepEqual([back.board, back.score, back.cursorColumn, back.cursorRow],
                           [before.board, before.score, before.cursorColumn, before.cursorRow], 'the same game');
          await press(page, before.cursorColumn < 5 ? 'ArrowRight' : 'ArrowLeft');
          await waitForState(page, (state) => state.cursorColumn !== before.cursorColumn,
                             { what: 'the cursor moving in the restored page' });
          assert.deepEqual(page.errors.filter((error) => !otherPagesErrors.includes(error)), []);
        });
      });

      // Touch screens as Chromium's phone emulation makes them.
      if (kind === 'chromium') touchCases({ browser: () => shared[kind], url: () => server.url });
      padCases({ browser: () => shared[kind], url: () => server.url, name: browserName });
      lookCases({ browser: () => shared[kind], url: () => server.url, kind });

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

          // The game says on its standard error (an error in the page's
          // console) which sounds it could not use; its music then plays.
          await startGame(page);
          await waitForState(page, (state) => state.musicPlaying === 1, { what: 'the music playing' });
          assert.deepEqual(page.errors, [], 'the game used every sound');
        });
      });
    });
  }
});
