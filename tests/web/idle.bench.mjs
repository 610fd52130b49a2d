// How much the page costs a player's machine while it is left alone: at the
// title, in a Classic game nobody plays, and hidden behind another tab, for
// a few seconds each: the CPU time of each browser and all its processes as
// a share of one core, and in Chromium also the busy time of the page's own
// main thread (DevTools' TaskDuration); and how promptly the page answers
// the browser while a game runs, tiles turning: the slowest of a series of
// evaluations, which a page that stopped giving the browser its turn would
// make slow. Figures to compare builds by (tests/web/run.sh --bench
// NATIVE_BUILD), not a test: it passes at any value.
import fs from 'node:fs';

import { BROWSERS, openPage, press, startServer, waitForState, withBrowser } from './browsers.mjs';
import { requireEnv } from './pictures.mjs';

const SECONDS = Number(process.env.SPARKWIRE_IDLE_SECONDS || 20);
// Right after the title shows, the browser is still at work on the page's
// start (its service worker keeps the files, the game's code is compiled
// again, optimised, in the background): the title is measured after this.
const START_UP_SECONDS = 10;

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

const server = await startServer(requireEnv('SPARKWIRE_SITE'));
try {
  for (const kind of (process.env.SPARKWIRE_BROWSERS || 'chromium,firefox').split(',')) {
    await withBrowser(kind, async (browser) => {
      const page = await openPage(browser, server.url);
      if (kind === 'chromium') {
        page.metricsSession = await page.createCDPSession();
        await page.metricsSession.send('Performance.enable');
      }
      await waitForState(page, (state) => state.screen === 'title', { what: 'the title' });
      await new Promise((resolve) => setTimeout(resolve, START_UP_SECONDS * 1000));
      await measure(browser, page, kind, 'idle at the title');

      // Space starts a Classic game, left alone while its energy bar drains.
      await press(page, ' ');
      await waitForState(page, (state) => state.screen === 'board', { what: 'a Classic game' });
      await measure(browser, page, kind, 'a Classic game left alone');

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
    });
  }
} finally {
  server.stop();
}
