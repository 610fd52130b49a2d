// How much the page costs a player's machine while it is left alone: at the
// title, in a Classic game and in an Arcade game nobody plays, and hidden
// behind another tab, for a few seconds each: the CPU time of each browser
// and all its processes as a share of one core, and in Chromium also the
// busy time of the page's own main thread (DevTools' TaskDuration), at full
// speed and with the processor slowed four times as DevTools emulates a
// phone's; how promptly the page answers the browser while a game runs,
// tiles turning: the slowest of a series of evaluations, which a page that
// stopped giving the browser its turn would make slow; how soon a new
// visitor sees the title picture, on loopback and, in Chromium, on a phone
// (four times slower) over puppeteer's "Fast 3G"; and what the site weighs
// gzipped. Figures to compare builds by (tests/web/run.sh --bench
// NATIVE_BUILD), not a test: it passes at any value.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { PredefinedNetworkConditions } from 'puppeteer-core';

import { BROWSERS, openPage, press, startServer, waitForPicture, waitForState, withBrowser } from './browsers.mjs';
import { readBmp, rect, replay, requireEnv } from './pictures.mjs';
import { waitForBoardAtRest } from './play.mjs';

const SECONDS = Number(process.env.SPARKWIRE_IDLE_SECONDS || 20);
// Right after the title shows, the browser is still at work on the page's
// start (its service worker keeps the files, the game's code is compiled
// again, optimised, in the background): the title is measured after this.
const START_UP_SECONDS = 10;
// A phone's processor, as DevTools emulates it.
const PHONE_SLOWDOWN = 4;
// Where the menu writes the mode's name, which the browser's text may draw
// otherwise than the native game.
const MODE_NAME = rect(166, 176, 52, 16);
const ARCADE = 2;

// CPU time (user and system, in seconds) of a process and all its
// descendants, from /proc.
function cpuSecondsOfTree(rootPid) {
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

// The seconds the page's main thread has spent busy, where the browser says
// (Chromium's DevTools); null elsewhere.
async function mainThreadSeconds(page) {
  if (!page.metricsSession) return null;
  const { metrics } = await page.metricsSession.send('Performance.getMetrics');
  return metrics.find((metric) => metric.name === 'TaskDuration').value;
}

// Slows the page's processor `rate` times (1: as it is), in Chromium.
async function slowDown(page, rate) {
  if (page.metricsSession) await page.metricsSession.send('Emulation.setCPUThrottlingRate', { rate });
}

// Measures `SECONDS` of the page left alone and prints what it cost.
async function measure(browser, page, kind, what) {
  const pid = browser.process().pid;
  const start = { wall: performance.now(), cpu: cpuSecondsOfTree(pid), main: await mainThreadSeconds(page) };
  await new Promise((resolve) => setTimeout(resolve, SECONDS * 1000));
  const wall = (performance.now() - start.wall) / 1000;
  const tree = (cpuSecondsOfTree(pid) - start.cpu) / wall;
  const main = start.main === null ? null : ((await mainThreadSeconds(page)) - start.main) / wall;
  console.log(`${what}: ${BROWSERS[kind].name} uses ${(tree * 100).toFixed(1)}% of a core in all` +
              (main === null ? '' : `, ${(main * 100).toFixed(1)}% in the page's main thread`));
}

// `what` left alone, at full speed and then, in Chromium, on a phone's
// processor.
async function measureBoth(browser, page, kind, what) {
  await measure(browser, page, kind, what);
  if (!page.metricsSession) return;
  await slowDown(page, PHONE_SLOWDOWN);
  await measure(browser, page, kind, `${what}, ${PHONE_SLOWDOWN}x slower`);
  await slowDown(page, 1);
}

// A page of `browser` that DevTools measures (in Chromium).
async function measuredPage(browser, kind, url, beforeLoad) {
  return openPage(browser, url, { beforeLoad: async (page) => {
    if (kind === 'chromium') {
      page.metricsSession = await page.createCDPSession();
      await page.metricsSession.send('Performance.enable');
    }
    if (beforeLoad) await beforeLoad(page);
  } });
}

// The time from the start of a new visitor's page to the title picture, in
// a fresh context of `browser` (nothing kept from another visit).
async function firstTitle(browser, kind, url, title, { phone = false } = {}) {
  const context = await browser.createBrowserContext();
  try {
    const page = await measuredPage(context, kind, url, async (p) => {
      if (!phone) return;
      await slowDown(p, PHONE_SLOWDOWN);
      await p.emulateNetworkConditions(PredefinedNetworkConditions['Fast 3G']);
    });
    const shownAtMs = await waitForPicture(page, title, { excluded: [MODE_NAME], what: 'the title picture',
                                                         timeoutMs: 120000 });
    console.log(`first title picture${phone ? `, ${PHONE_SLOWDOWN}x slower over Fast 3G` : ' on loopback'}: ` +
                `${BROWSERS[kind].name} ${Math.round(shownAtMs)} ms after the page started loading`);
  } finally {
    await context.close().catch(() => {});
  }
}

// The site's files, each gzipped at the best level, as a host may send them.
function siteWeight(site) {
  let raw = 0;
  let gzipped = 0;
  const parts = [];
  for (const name of fs.readdirSync(site).sort()) {
    const file = path.join(site, name);
    if (!fs.statSync(file).isFile()) continue;
    const bytes = fs.readFileSync(file);
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzipped += packed;
    parts.push(`${name} ${(packed / 1024).toFixed(0)}`);
  }
  console.log(`the site: ${(raw / 1024).toFixed(0)} KiB, ${(gzipped / 1024).toFixed(0)} KiB gzipped ` +
              `(${(gzipped / 1e6).toFixed(2)} MB; KiB gzipped by file: ${parts.join(', ')})`);
}

// From the title, a game of `mode` started by the keys: the lamps to the
// mode entry, the mode chosen, back to the start entry, Space.
async function startMode(page, mode) {
  await press(page, 'ArrowDown');
  for (let step = 0; step < 5; step++) {
    const { menuMode } = await waitForState(page, (state) => state.screen === 'title');
    if (menuMode === mode) break;
    await press(page, 'ArrowRight');
  }
  await press(page, 'ArrowUp');
  await press(page, ' ');
  await waitForState(page, (state) => state.screen === 'board' && state.gameMode === mode,
                     { what: `a game of mode ${mode}` });
}

const site = requireEnv('SPARKWIRE_SITE');
siteWeight(site);
const title = readBmp(path.join(replay('500 shot title.bmp\n600 end\n'), 'title.bmp'));
const server = await startServer(site);
try {
  for (const kind of (process.env.SPARKWIRE_BROWSERS || 'chromium,firefox').split(',')) {
    await withBrowser(kind, async (browser) => {
      await firstTitle(browser, kind, server.url, title);
      if (kind === 'chromium') await firstTitle(browser, kind, server.url, title, { phone: true });

      const page = await measuredPage(browser, kind, server.url);
      await waitForState(page, (state) => state.screen === 'title', { what: 'the title' });
      await new Promise((resolve) => setTimeout(resolve, START_UP_SECONDS * 1000));
      await measureBoth(browser, page, kind, 'idle at the title');

      // Space starts a Classic game, left alone while its energy bar drains.
      await press(page, ' ');
      await waitForState(page, (state) => state.screen === 'board', { what: 'a Classic game' });
      await measureBoth(browser, page, kind, 'a Classic game left alone');

      // Another tab in front: the page is hidden, the game rests.
      const other = await browser.newPage();
      await other.bringToFront();
      const hidden = await page.evaluate(() => document.hidden);
      await measure(browser, page, kind, `behind another tab (${hidden ? 'hidden' : 'still visible'})`);
      await page.bringToFront();
      await other.close();

      // Enter, held, turns the tile under the cursor again and again.
      const answers = [];
      await page.keyboard.down('Enter');
      for (let i = 0; i < 40; i++) {
        const asked = performance.now();
        await page.evaluate(() => 6 * 7);
        answers.push(performance.now() - asked);
        await new Promise((resolve) => setTimeout(resolve, 40));
      }
      await page.keyboard.up('Enter');
      answers.sort((a, b) => a - b);
      console.log(`during play: ${BROWSERS[kind].name} answers an evaluation in ${answers[20].toFixed(1)} ms ` +
                  `(median), ${answers.at(-1).toFixed(1)} ms at the slowest of ${answers.length}`);

      // Escape leads back to the title, where an Arcade game starts, left
      // alone while its tiles fall and land.
      await waitForBoardAtRest(page);
      await press(page, 'Escape');
      await waitForState(page, (state) => state.screen === 'title', { what: 'the title after Escape' });
      await startMode(page, ARCADE);
      await measureBoth(browser, page, kind, 'an Arcade game left alone');
    });
  }
} finally {
  server.stop();
}
