// The browser version in Debian's Chromium and Firefox ESR, from an empty
// profile, played with real key presses: its pictures against the native
// game's, records set by playing and kept across a reload and a restarted
// browser, two tabs sharing records, a browser that keeps no storage, and
// the ended page. Both browsers run side by side, each case after the other.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  BROWSERS, canvasPicture, holdKey, openBrowser, openPage, pressUntilPicture, report, startServer,
  transferredBytes, waitForChange, waitForPicture, waitForSteady, withBrowser,
} from './browsers.mjs';
import { BOARD, playUntilABulbIsLit } from './play.mjs';
import { differingPixels, readBmp, rect, replay, requireEnv, tempDir } from './pictures.mjs';

// Where the menu writes the mode's name: the one place where the browser's
// text may differ from SDL_ttf's.
const MODE_NAME = rect(166, 176, 52, 16);
const LAMPS = rect(83, 157, 170, 57);  // the mode name lies inside
// The lightning logo at the lower left of the playing screen; nothing else
// is drawn there.
const BOARD_LOGO = rect(0, 110, 56, 110);
const FIRST_CELL = rect(120, 8, 24, 24);  // under the cursor when a game starts
// The values on the score board.
const RECORD_VALUES = rect(150, 90, 120, 125);
const MAX_TRANSFER_BYTES = 2 * 1024 * 1024;
const RESPONSE_LIMIT_MS = 200;
// Space as the drivers name it.
const SPACE = ' ';
const CLASSIC = 0;

const KINDS = (process.env.SPARKWIRE_BROWSERS || 'chromium').split(',');

let server;
let native;  // the native game's pictures, by name

before(async () => {
  server = await startServer(requireEnv('SPARKWIRE_SITE'));
  // Up once from the start entry to the exit entry, down once back, down
  // to the mode entry, up to the start entry, then start a Classic game:
  // each key held for one opening of the menu's gate.
  const dir = replay([
    '500 shot title.bmp',
    '1000 down UP', '1098 up UP', '1500 shot exit-entry.bmp',
    '2000 down DOWN', '2098 up DOWN', '2500 shot title-again.bmp',
    '3000 down DOWN', '3098 up DOWN', '3500 shot mode-entry.bmp',
    '4000 down UP', '4098 up UP',
    '5000 down SPACE', '5150 up SPACE', '6000 shot classic.bmp',
    '6100 end', '',
  ].join('\n'));
  native = {};
  for (const name of ['title', 'exit-entry', 'title-again', 'mode-entry', 'classic']) {
    native[name] = readBmp(path.join(dir, `${name}.bmp`));
  }
  assert.notDeepEqual(differingPixels(native['exit-entry'], native.title, { region: LAMPS, excluded: [MODE_NAME] }), [],
                      'the native game moved its lamps to the exit entry');
  assert.deepEqual(differingPixels(native['title-again'], native.title), [],
                   'the native game came back to the start entry');
  assert.notDeepEqual(differingPixels(native.classic, native.title, { region: BOARD_LOGO }), [],
                      'the native game started a Classic game');
});

after(() => server?.stop());

function waitForTitle(page) {
  return waitForPicture(page, native.title, { excluded: [MODE_NAME], what: 'the title picture' });
}

async function moveLamps(page, to) {
  await pressUntilPicture(page, to === 'title' ? 'ArrowUp' : 'ArrowDown', native[to],
    { region: LAMPS, excluded: [MODE_NAME], what: `the lamps on the ${to}` });
}

// From the title menu, a game of `mode` (the menu's mode entry moved by
// `modeSteps`, to the right when positive), up to its playing screen.
async function startGame(page, modeSteps = 0) {
  if (modeSteps !== 0) {
    await moveLamps(page, 'mode-entry');
    for (let step = 0; step < Math.abs(modeSteps); step++) {
      const before = await canvasPicture(page);
      await holdKey(page, modeSteps > 0 ? 'ArrowRight' : 'ArrowLeft',
                    () => waitForChange(page, before, MODE_NAME, { what: 'the next mode' }));
      await waitForSteady(page, MODE_NAME);
    }
    await moveLamps(page, 'title');
  }
  await holdKey(page, SPACE, () => waitForPicture(page, native.classic,
    { region: BOARD_LOGO, what: 'the playing screen' }));
}

// The score board's values as the page draws them, read while it shows,
// then closed again.
async function scoreBoardValues(page) {
  await waitForSteady(page, BOARD);
  const before = await canvasPicture(page);
  await holdKey(page, 'ShiftLeft', () => waitForChange(page, before, BOARD, { what: 'the score board' }));
  await waitForSteady(page, RECORD_VALUES);
  const shown = await canvasPicture(page);
  // Closed with Space: a Left Shift still held when the game looks again
  // would open the board once more.
  await holdKey(page, SPACE, () => waitForChange(page, shown, BOARD, { what: 'the board again' }));
  return shown;
}

async function leaveToTitle(page) {
  await holdKey(page, 'Escape', () => waitForTitle(page));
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

describe('the page', { concurrency: true }, () => {
  for (const kind of KINDS) {
    const browserName = BROWSERS[kind].name;
    describe(`in ${browserName}`, { concurrency: false }, () => {
      test('a new player: the native title, then records set by playing, kept across a reload and a restarted browser', async () => {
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
          report(`${browserName}: first title picture ${Math.round(shownAtMs)} ms after the page started loading`);
          report(`${browserName}: transfer ${page.responses.length} files, ${(transferred / 1024).toFixed(0)} KiB`);
          assert.ok(transferred < MAX_TRANSFER_BYTES, `the page transfers ${transferred} bytes`);
          assert.equal(await scoresFile(page), null, 'a new profile holds no records');

          await startGame(page);
          const turns = await playUntilABulbIsLit(page);
          report(`${browserName}: a circuit closed after ${turns} turns`);
          await leaveToTitle(page);
          const file = await scoresFile(page);
          assert.equal(file?.size, 60, 'the game wrote all fifteen records');
          assert.ok(modeRecords(file, CLASSIC)[0] > 0, `a Classic best score is kept: ${JSON.stringify(file)}`);
          assert.equal(file.mode & 0o600, 0o600, 'the player may read and write the file');
          await page.reload();
          await waitForTitle(page);
          assert.deepEqual(await scoresFile(page), file, 'the records after a reload');
          await startGame(page);
          played = { file, board: await scoreBoardValues(page) };
          assert.deepEqual(page.errors, []);
        }, profile);

        await withBrowser(kind, async (browser) => {
          const page = await openPage(browser, server.url);
          await waitForTitle(page);
          assert.deepEqual(await scoresFile(page), played.file, 'the records in the restarted browser');
          await startGame(page);
          const board = await scoreBoardValues(page);
          assert.deepEqual(differingPixels(board, played.board, { region: RECORD_VALUES }), [],
                           'the score board shows the records the first visit read back');
          assert.deepEqual(page.errors, []);
        }, profile);
      });

      test('pages of one browser share records: a score board shows another\'s, a save keeps them', async () => {
        await withBrowser(kind, async (browser) => {
          // All three open before any saves: each starts with a copy of an
          // empty folder. Each in a window of its own, so that all stay in
          // view and run at full pace, as tabs a player looks at in turn.
          const [player, viewer, leaver] = [
            await openPage(browser, server.url),
            await openPage(browser, server.url, { newWindow: true }),
            await openPage(browser, server.url, { newWindow: true }),
          ];
          for (const page of [player, viewer, leaver]) await waitForTitle(page);

          await startGame(player);
          await playUntilABulbIsLit(player);
          const played = await scoreBoardValues(player);
          await leaveToTitle(player);
          const classic = modeRecords(await scoresFile(player), CLASSIC);
          assert.ok(classic[0] > 0, `the first page saved a Classic record: ${classic}`);

          await startGame(viewer);
          assert.deepEqual(differingPixels(await scoreBoardValues(viewer), played, { region: RECORD_VALUES }), [],
                           'the second page\'s score board shows the records the first page set');

          // The third page never looked: its own records are all zero, and
          // its save at the exit entry must keep what the first stored.
          await moveLamps(leaver, 'exit-entry');
          await holdKey(leaver, SPACE, () => leaver.waitForSelector('#ended', { visible: true }));
          assert.deepEqual(modeRecords(await scoresFile(leaver), CLASSIC), classic,
                           'the third page\'s save kept the first page\'s records');
          await player.reload();
          await waitForTitle(player);
          assert.deepEqual(modeRecords(await scoresFile(player), CLASSIC), classic, 'and so did the browser');
          assert.deepEqual([...player.errors, ...viewer.errors, ...leaver.errors], []);
        });
      });

      test('a record file an earlier version left unreadable is the player\'s again', async () => {
        await withBrowser(kind, async (browser) => {
          const page = await openPage(browser, server.url);
          await waitForTitle(page);
          // What the earlier version left: the player's records in a file
          // with no permission bits, stored. Any circuit beats its best
          // score; no first game reaches its level.
          const classic = [0, 7, 1, 1, 0];
          await page.evaluate((records) => new Promise((resolve, reject) => {
            FS.writeFile('/sparkwire/scores', new Uint8Array(new Int32Array(records).buffer));
            FS.chmod('/sparkwire/scores', 0);
            FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
          }), classic);
          await page.reload();
          await waitForTitle(page);
          await startGame(page);
          await playUntilABulbIsLit(page);
          await leaveToTitle(page);
          const file = await scoresFile(page);
          assert.equal(file.mode & 0o600, 0o600, 'the player may read and write the file again');
          assert.equal(file.size, 60, 'the game saved into it');
          const kept = modeRecords(file, CLASSIC);
          assert.ok(kept[0] > 0, `the new best score is kept: ${kept}`);
          assert.equal(kept[1], classic[1], 'and the old best level');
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
          await withBrowser(kind, async (browser) => {
            const page = await openPage(browser, server.url,
                                        { beforeLoad: (p) => p.evaluateOnNewDocument(hide) });
            await waitForTitle(page);
            const note = await page.$eval('#storage-note', (e) => (e.hidden ? '' : e.textContent));
            assert.match(note, /keeps nothing for this page/);
            await startGame(page);
            await leaveToTitle(page);
            await moveLamps(page, 'exit-entry');
            await holdKey(page, SPACE, () => page.waitForSelector('#ended', { visible: true }));
            assert.match(await page.$eval('#ended-note', (e) => e.textContent), /last only until it is closed/);
            assert.deepEqual(page.errors, []);
          });
        });
      }

      test('plays a Classic game with real key presses and stays responsive', async () => {
        await withBrowser(kind, async (browser) => {
          const page = await openPage(browser, server.url);
          await waitForTitle(page);
          assert.equal(await audioState(page), 'silent', 'no sound output before the first key press');
          await startGame(page);
          assert.equal(await page.waitForFunction(() => SDL.audioContext instanceof AudioContext &&
                                                  SDL.audioContext.state === 'running', { timeout: 10000 })
                         .then(() => 'running', () => audioState(page)), 'running',
                       'sound starts with the first key press');

          await waitForSteady(page, FIRST_CELL);
          const before = await canvasPicture(page);
          await holdKey(page, SPACE, () => waitForChange(page, before, FIRST_CELL,
            { what: 'the turn of the tile under the cursor' }));

          // Evaluations answered while the game runs, half of them during
          // turns (each turn waits 150 ms inside the game). A page that stops
          // giving the browser its turn is slow in every round; a busy machine
          // can stall one now and then, so a round is tried again, at most twice.
          const slowest = [];
          do {
            const answers = [];
            await page.keyboard.down('Enter');
            for (let i = 0; i < 20; i++) {
              if (i === 10) await page.keyboard.up('Enter');
              const start = performance.now();
              assert.equal(await page.evaluate(() => 6 * 7), 42);
              answers.push(performance.now() - start);
              await new Promise((resolve) => setTimeout(resolve, 40));
            }
            slowest.push(Math.max(...answers));
          } while (slowest.at(-1) >= RESPONSE_LIMIT_MS && slowest.length < 3);
          report(`${browserName}: slowest of 20 evaluations during play: ${slowest.map((ms) => ms.toFixed(1)).join(', then ')} ms`);
          assert.ok(slowest.at(-1) < RESPONSE_LIMIT_MS, `evaluations took up to ${slowest.join(', then ')} ms`);

          await leaveToTitle(page);
          await moveLamps(page, 'exit-entry');
          await holdKey(page, SPACE, () => page.waitForSelector('#ended', { visible: true }));
          assert.match(await page.$eval('#ended', (e) => e.textContent), /Sparkwire has ended/);
          assert.match(await page.$eval('#ended-note', (e) => e.textContent), /kept in this browser/);
          assert.equal(await page.evaluate(() => document.activeElement.id), 'again');
          assert.equal(await page.evaluate(() => getComputedStyle(canvas).visibility), 'hidden');
          await page.click('#again');
          await waitForTitle(page);
          assert.deepEqual(page.errors, []);
        });
      });

      test('turns the sounds back into the WAV files of the native game, which the game then plays', async () => {
        // Channels, rate and length in frames of a 16-bit PCM WAV file.
        const wavShape = (bytes) => {
          const data = bytes.indexOf('data', 12);
          return { channels: bytes.readUInt16LE(22), rate: bytes.readUInt32LE(24),
                   frames: bytes.readUInt32LE(data + 4) / (2 * bytes.readUInt16LE(22)) };
        };
        await withBrowser(kind, async (browser) => {
          const page = await openPage(browser, server.url);
          await waitForTitle(page);
          const soundsDir = path.join(requireEnv('SPARKWIRE_RUN_DIR'), 'sounds');
          const names = fs.readdirSync(soundsDir).filter((name) => name.endsWith('.wav'));
          for (const name of names) {
            const inGame = wavShape(fs.readFileSync(path.join(soundsDir, name)));
            const inPage = wavShape(Buffer.from(await page.evaluate((file) =>
              Array.from(FS.readFile(file)), `/game/sounds/${name}`)));
            assert.equal(inPage.channels, inGame.channels, name);
            assert.equal(inPage.rate, inGame.rate, name);
            assert.ok(Math.abs(inPage.frames - inGame.frames) <= 1,
                      `${name}: ${inPage.frames} frames in the page, ${inGame.frames} in the game`);
          }

          const durations = await page.evaluate(() => new Promise((resolve) => {
            const check = () => {
              const decoded = SDL.audios.filter((a) => a && a.webAudio).map((a) => a.webAudio.decodedBuffer);
              if (decoded.length > 0 && decoded.every((b) => b)) resolve(decoded.map((b) => b.duration));
              else setTimeout(check, 50);
            };
            check();
          }));
          assert.equal(durations.length, names.length, 'the game loaded every sound');
          const music = wavShape(fs.readFileSync(path.join(soundsDir, 'bgm.wav')));
          assert.ok(Math.abs(Math.max(...durations) - music.frames / music.rate) < 0.001,
                    'the music loops at its own length, without a gap');
        });
      });
    });
  }
});

describe('the test harness', () => {
  test('fails with a clear message when a browser cannot start', async () => {
    await assert.rejects(openBrowser('chromium', tempDir('sparkwire-profile-'), { executablePath: '/nonexistent/chromium' }),
                         /Chromium could not start \(\/nonexistent\/chromium\)/);
  });

  test('fails with a clear message when the server cannot start', async () => {
    await assert.rejects(startServer(tempDir('sparkwire-empty-site-')),
                         /the page's server could not start .*no built page/);
  });
});
