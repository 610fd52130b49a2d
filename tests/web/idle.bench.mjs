// How much the page costs a player's machine while it waits at the title:
// the CPU time of each browser and all its processes over a few seconds of
// idling, printed as a share of one core; and how promptly the page answers
// the browser while a game runs, tiles turning: the slowest of a series of
// evaluations, which a page that stopped giving the browser its turn would
// make slow. Figures to compare builds by (tests/web/run.sh --bench
// NATIVE_BUILD), not a test: it passes at any value.
import fs from 'node:fs';

import { BROWSERS, openPage, startServer, tapUntilChange, waitForSteady, withBrowser } from './browsers.mjs';
import { rect, requireEnv } from './pictures.mjs';

const SECONDS = Number(process.env.SPARKWIRE_IDLE_SECONDS || 5);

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

const server = await startServer(requireEnv('SPARKWIRE_SITE'));
try {
  for (const kind of (process.env.SPARKWIRE_BROWSERS || 'chromium,firefox').split(',')) {
    await withBrowser(kind, async (browser) => {
      const page = await openPage(browser, server.url);
      // The title has settled once its lamps have held still for a second.
      await waitForSteady(page, rect(0, 0, 320, 240), { steadyMs: 1000 });
      const pid = browser.process().pid;
      const start = { wall: performance.now(), cpu: cpuSecondsOfTree(pid) };
      await new Promise((resolve) => setTimeout(resolve, SECONDS * 1000));
      const wall = (performance.now() - start.wall) / 1000;
      const share = (cpuSecondsOfTree(pid) - start.cpu) / wall;
      console.log(`idle at the title: ${BROWSERS[kind].name} uses ${(share * 100).toFixed(1)}% of a core in all`);

      // Space starts a Classic game (the lightning logo appears at the lower
      // left), then Enter, held, turns the tile under the cursor again and again.
      await tapUntilChange(page, ' ', rect(0, 110, 56, 110), { what: 'a Classic game' });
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
