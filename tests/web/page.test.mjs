// The browser version in Debian's Chromium, played with real key presses:
// its pictures against the native game's, its records across reloads and a
// restarted browser, its ended page, and what it costs to load and to idle.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  browserPid, canvasPicture, cpuSecondsOfTree, differingPixels, evaluate, holdKey, openBrowser,
  openPage, pressUntilPicture, readBmp, rect, replay, report, requireEnv, startServer, tempDir,
  waitForChange, waitForPicture, waitForSteady,
} from './support.mjs';

// Where the menu writes the mode's name: the one place where the browser's
// text may differ from SDL_ttf's.
const MODE_NAME = rect(166, 176, 52, 16);
const LAMPS = rect(83, 157, 170, 57);  // the mode name lies inside
// The lightning logo at the lower left of the playing screen; nothing else
// is drawn there.
const BOARD_LOGO = rect(0, 110, 56, 110);
const FIRST_CELL = rect(120, 8, 24, 24);  // under the cursor when a game starts
const MAX_TRANSFER_BYTES = 2 * 1024 * 1024;
const RESPONSE_LIMIT_MS = 200;

let server;
let native;  // the native game's pictures, by name

before(async () => {
  server = await startServer(requireEnv('SPARKWIRE_SITE'));
  // Up once from the start entry to the exit entry, down once back, then
  // start a Classic game: each key held for one opening of the menu's gate.
  const dir = replay([
    '500 shot title.bmp',
    '1000 down UP', '1098 up UP', '1500 shot exit-entry.bmp',
    '2000 down DOWN', '2098 up DOWN', '2500 shot title-again.bmp',
    '3000 down SPACE', '3150 up SPACE', '4000 shot classic.bmp',
    '4100 end', '',
  ].join('\n'));
  native = {};
  for (const name of ['title', 'exit-entry', 'title-again', 'classic']) {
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

// A browser with a new profile of its own, closed after `body`.
async function withBrowser(body, profile = tempDir('sparkwire-profile-')) {
  const context = await openBrowser(profile);
  try {
    return await body(context, profile);
  } finally {
    await context.close();
  }
}

function waitForTitle(page) {
  return waitForPicture(page, native.title, { excluded: [MODE_NAME], what: 'the title picture' });
}

// 'silent' while the game's sounds have no output yet, else the state of
// the browser's audio output.
function audioState(page) {
  return evaluate(page, () => (SDL.audioContext instanceof AudioContext ? SDL.audioContext.state : 'silent'));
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

describe('the page', () => {
  test('opens on the native title picture, within the transfer budget', async () => {
    await withBrowser(async (context) => {
      const page = await openPage(context, server.url);
      const shownAtMs = await waitForTitle(page);

      const picture = await canvasPicture(page);
      assert.deepEqual(differingPixels(picture, native.title, { excluded: [MODE_NAME] }), [],
                       'outside the mode name the picture is the native one, pixel for pixel');
      const nativeText = brightPixels(native.title, MODE_NAME);
      const pageText = brightPixels(picture, MODE_NAME);
      assert.ok(Math.abs(pageText - nativeText) <= nativeText * 0.4,
                `the mode name is written (${pageText} bright pixels, the native game ${nativeText})`);

      let transferred = 0;
      for (const response of page.responses) {
        const sizes = await response.request().sizes();
        transferred += sizes.responseBodySize + sizes.responseHeadersSize;
      }
      report(`first title picture ${Math.round(shownAtMs)} ms after the page started loading`);
      report(`transfer ${page.responses.length} files, ${(transferred / 1024).toFixed(0)} KiB`);
      assert.ok(transferred < MAX_TRANSFER_BYTES, `the page transfers ${transferred} bytes`);
      assert.deepEqual(page.errors, []);
    });
  });

  test('plays a Classic game with real key presses and stays responsive', async () => {
    await withBrowser(async (context) => {
      const page = await openPage(context, server.url);
      await waitForTitle(page);
      assert.equal(await audioState(page), 'silent', 'no sound output before the first key press');

      await holdKey(page, 'Space', () => waitForPicture(page, native.classic,
        { region: BOARD_LOGO, what: 'the playing screen' }));
      assert.equal(await audioState(page), 'running', 'sound starts with the first key press');

      await waitForSteady(page, FIRST_CELL);
      const before = await canvasPicture(page);
      await holdKey(page, 'Space', () => waitForChange(page, before, FIRST_CELL,
        { what: 'the turn of the tile under the cursor' }));

      // Evaluations answered while the game runs, half of them during turns
      // (each turn waits 150 ms inside the game). A page that stops giving
      // the browser its turn is slow in every round; a busy machine can
      // stall one now and then, so a round is tried again, at most twice.
      const slowest = [];
      do {
        const answers = [];
        await page.keyboard.down('Enter');
        for (let i = 0; i < 20; i++) {
          if (i === 10) await page.keyboard.up('Enter');
          const start = performance.now();
          assert.equal(await evaluate(page, () => 6 * 7), 42);
          answers.push(performance.now() - start);
          await new Promise((resolve) => setTimeout(resolve, 40));
        }
        slowest.push(Math.max(...answers));
      } while (slowest.at(-1) >= RESPONSE_LIMIT_MS && slowest.length < 3);
      report(`slowest of 20 evaluations during play: ${slowest.map((ms) => ms.toFixed(1)).join(', then ')} ms`);
      assert.ok(slowest.at(-1) < RESPONSE_LIMIT_MS, `evaluations took up to ${slowest.join(', then ')} ms`);

      await holdKey(page, 'Escape', () => waitForTitle(page));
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
    await withBrowser(async (context) => {
      const page = await openPage(context, server.url);
      await waitForTitle(page);
      const soundsDir = path.join(requireEnv('SPARKWIRE_RUN_DIR'), 'sounds');
      const names = fs.readdirSync(soundsDir).filter((name) => name.endsWith('.wav'));
      for (const name of names) {
        const inGame = wavShape(fs.readFileSync(path.join(soundsDir, name)));
        const inPage = wavShape(Buffer.from(await evaluate(page, (file) =>
          Array.from(FS.readFile(file)), `/sparkwire/sounds/${name}`)));
        assert.equal(inPage.channels, inGame.channels, name);
        assert.equal(inPage.rate, inGame.rate, name);
        assert.ok(Math.abs(inPage.frames - inGame.frames) <= 1,
                  `${name}: ${inPage.frames} frames in the page, ${inGame.frames} in the game`);
      }

      const durations = await evaluate(page, () => new Promise((resolve) => {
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

  test('leaves by the exit entry to the ended page, and its records outlive the browser', async () => {
    const profile = tempDir('sparkwire-profile-');
    // Records from an earlier visit: only the Classic ones, as a short file.
    const classic = [1234, 7, 12, 3, 99];
    const readScores = (page) => evaluate(page, () => Array.from(FS.readFile('/sparkwire/scores')));

    await withBrowser(async (context) => {
      const page = await openPage(context, server.url);
      await waitForTitle(page);
      await evaluate(page, (records) => new Promise((resolve, reject) => {
        FS.writeFile('/sparkwire/scores', new Uint8Array(new Int32Array(records).buffer));
        FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
      }), classic);
      await page.reload();
      await waitForTitle(page);
      assert.equal((await readScores(page)).length, 20, 'the file kept across a reload');

      await pressUntilPicture(page, 'ArrowUp', native['exit-entry'],
        { region: LAMPS, excluded: [MODE_NAME], what: 'the lamps on the exit entry' });
      await holdKey(page, 'Space', () => page.waitForSelector('#ended', { state: 'visible' }));
      assert.match(await page.textContent('#ended'), /Sparkwire has ended/);
      assert.equal(await evaluate(page, () => document.activeElement.id), 'again');
      assert.equal(await evaluate(page, () => getComputedStyle(canvas).visibility), 'hidden');

      await page.click('#again');
      await waitForTitle(page);
      assert.deepEqual(page.errors, []);
    }, profile);

    await withBrowser(async (context) => {
      const page = await openPage(context, server.url);
      await waitForTitle(page);
      const bytes = Buffer.from(await readScores(page));
      assert.equal(bytes.length, 60, 'the game wrote all fifteen records');
      const records = Array.from({ length: 15 }, (_, i) => bytes.readInt32LE(4 * i));
      assert.deepEqual(records, [...classic, ...Array(10).fill(0)]);
    }, profile);
  });

  test('idles at the title: CPU use measured', async () => {
    await withBrowser(async (context, profile) => {
      const page = await openPage(context, server.url);
      await waitForTitle(page);
      const cdp = await context.newCDPSession(page);
      await cdp.send('Performance.enable');
      const taskSeconds = async () => (await cdp.send('Performance.getMetrics'))
        .metrics.find((m) => m.name === 'TaskDuration').value;
      const pid = browserPid(profile);
      await new Promise((resolve) => setTimeout(resolve, 1000));
      const start = { wall: performance.now(), cpu: cpuSecondsOfTree(pid), task: await taskSeconds() };
      await new Promise((resolve) => setTimeout(resolve, 5000));
      const wall = (performance.now() - start.wall) / 1000;
      const cpu = (cpuSecondsOfTree(pid) - start.cpu) / wall;
      const task = (await taskSeconds() - start.task) / wall;
      report(`idle at the title: Chromium uses ${(cpu * 100).toFixed(1)}% of a core in all, ` +
             `the page's main thread ${(task * 100).toFixed(1)}%`);
      assert.ok(cpu > 0, 'the measurement saw the browser at work');
      assert.deepEqual(page.errors, []);
    });
  });
});

describe('the test harness', () => {
  test('fails with a clear message when Chromium cannot start', async () => {
    await assert.rejects(openBrowser(tempDir('sparkwire-profile-'), { executablePath: '/nonexistent/chromium' }),
                         /Chromium could not start \(\/nonexistent\/chromium\)/);
  });

  test('fails with a clear message when the server cannot start', async () => {
    await assert.rejects(startServer(tempDir('sparkwire-empty-site-')),
                         /the page's server could not start .*no built page/);
  });
});
