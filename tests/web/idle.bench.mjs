// How much the page costs a player's machine while it waits at the title:
// the CPU time of each browser and all its processes over a few seconds of
// idling, printed as a share of one core. A figure to compare builds by
// (tests/web/run.sh --bench NATIVE_BUILD), not a test: it passes at any value.
import fs from 'node:fs';

import { BROWSERS, openPage, startServer, waitForSteady, withBrowser } from './browsers.mjs';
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
    });
  }
} finally {
  server.stop();
}
