// How the page looks and reads, as cases of the browser test (page.test.mjs
// runs them in its shared browsers): drawn the first time as it stays, on a
// phone held either way and at a keyboard, however slowly the page arrives
// (Chromium's layout shifts, as Lighthouse counts them), and nothing for
// axe-core to find: names that hold the words a button shows, text a player
// can read against what is behind it, at a size one can read.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { openPage, report, startServer, waitForState, withContext } from './browsers.mjs';
import { requireEnv } from './pictures.mjs';

const HERE = path.dirname(new URL(import.meta.url).pathname);
const AXE = fs.readFileSync(path.join(HERE, 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');
// What axe checks: WCAG 2.2 A and AA, its best practices, and its rules
// still on trial (among them that a button's name holds the words it shows).
const AXE_TAGS = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22a', 'wcag22aa', 'best-practice', 'experimental'];
// The smallest text Lighthouse counts as legible, in CSS pixels.
const LEGIBLE_PX = 12;
// A slow link, over which the page's markup, its scripts and the game's
// files arrive a piece at a time.
const SLOW_LINK_KBIT_PER_S = 1500;

const phone = (width, height) => ({ width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
const VIEWS = [
  { name: 'a phone held upright', viewport: phone(390, 844) },
  { name: 'a phone held sideways', viewport: phone(844, 390) },
  { name: 'a keyboard', viewport: { width: 1280, height: 800, deviceScaleFactor: 1 } },
];

const waitForTitle = (page, what = 'the title menu') =>
  waitForState(page, (state) => state.screen === 'title', { what });

// Every layout shift from the start of the page (window.layoutShifts), with
// what moved.
function watchLayoutShifts() {
  window.layoutShifts = [];
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      window.layoutShifts.push({
        value: entry.value, atMs: Math.round(entry.startTime),
        moved: entry.sources.map((source) => {
          const node = source.node;
          const what = !node ? '?' : node.id ? `#${node.id}` : node.nodeType === Node.TEXT_NODE
            ? `text "${node.textContent.slice(0, 30)}"` : node.nodeName.toLowerCase();
          return `${what} from ${JSON.stringify(source.previousRect)} to ${JSON.stringify(source.currentRect)}`;
        }),
      });
    }
  }).observe({ type: 'layout-shift', buffered: true });
}

// axe-core's findings on the page as it is now: what it found wrong, and
// whose contrast it could not work out (a gradient or a picture behind the
// text), each with where and why; and the contrast of each text it checked.
async function axeFindings(page) {
  if (await page.evaluate(() => typeof axe === 'undefined')) await page.evaluate(AXE);
  return page.evaluate(async (tags) => {
    // The page as it rests: the buttons done brightening as the game started.
    await Promise.all(document.getAnimations().map((animation) => animation.finished));
    const result = await axe.run(document, { runOnly: { type: 'tag', values: tags } });
    const described = (rule) => rule.nodes.map((node) => `${rule.id}: ${node.target.join(' ')}: ` +
      [...node.any, ...node.all, ...node.none].map((check) => check.message).join('; '));
    const contrast = result.passes.find((rule) => rule.id === 'color-contrast');
    return {
      violations: result.violations.flatMap(described),
      undecidedContrast: result.incomplete.filter((rule) => rule.id === 'color-contrast').flatMap(described),
      contrasts: (contrast ? contrast.nodes : []).map((node) => ({ target: node.target.join(' '),
                                                                  ratio: node.any[0].data.contrastRatio })),
    };
  }, AXE_TAGS);
}

// Every piece of text a player sees, with its size.
function textSizes(page) {
  return page.evaluate(() => {
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    const sizes = [];
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const element = node.parentElement;
      if (!node.textContent.trim() || element.closest('script, style')) continue;
      const range = document.createRange();
      range.selectNodeContents(node);
      const box = range.getBoundingClientRect();
      if (box.width === 0 || box.height === 0 || !element.checkVisibility({ visibilityProperty: true })) continue;
      sizes.push({ text: node.textContent.trim().slice(0, 30), px: parseFloat(getComputedStyle(element).fontSize) });
    }
    return sizes;
  });
}

// The cases, in `browser()` (of `kind`), with the page served at `url()`.
export function lookCases({ browser, url, kind }) {
  if (kind === 'chromium') {
    test('the page is drawn the first time as it stays, on a phone held either way and at a keyboard, over a slow link', async () => {
      const slow = await startServer(requireEnv('SPARKWIRE_SITE'), { kbitPerS: SLOW_LINK_KBIT_PER_S });
      try {
        for (const { name, viewport } of VIEWS) {
          await withContext(browser(), async (context) => {
            const page = await openPage(context, slow.url, { beforeLoad: async (p) => {
              await p.setViewport(viewport);
              await p.evaluateOnNewDocument(watchLayoutShifts);
            } });
            // Past the loading and into the game, which has drawn its title
            // a while.
            const title = await waitForTitle(page);
            await waitForState(page, (state) => state.frames > title.frames + 10, { what: 'the title a while on' });
            await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
            const { shifts, painted } = await page.evaluate(() => ({
              shifts: window.layoutShifts,
              painted: performance.getEntriesByType('paint').some((entry) => entry.name === 'first-paint'),
            }));
            assert.ok(painted, `${name}: the page was drawn`);
            const total = shifts.reduce((sum, shift) => sum + shift.value, 0);
            report(`Chromium, ${name}, ${SLOW_LINK_KBIT_PER_S / 1000} Mbit/s: layout shift ${total.toFixed(4)} in ${shifts.length} shifts`);
            assert.deepEqual(shifts, [], `${name}: nothing moved from the first paint on`);
            assert.deepEqual(page.errors, []);
          });
        }
      } finally {
        slow.stop();
      }
    });
  }

  // Firefox has no phone emulation: there the keyboard's page only.
  const views = kind === 'chromium' ? [...VIEWS.slice(0, 1), { ...VIEWS[0], keysOpen: true }, ...VIEWS.slice(1)]
                                    : VIEWS.filter(({ viewport }) => !viewport.hasTouch);
  test(`axe-core finds nothing to mend in ${views.map((view) => view.name + (view.keysOpen ? ' with the list of keys open' : '')).join(', ')}; all text is legible`, async () => {
    for (const { name, viewport, keysOpen } of views) {
      const what = name + (keysOpen ? ', the list of keys open' : '');
      await withContext(browser(), async (context) => {
        const page = await openPage(context, url(), { beforeLoad: (p) => p.setViewport(viewport) });
        await waitForTitle(page);
        // The game's buttons take presses once it runs.
        await page.waitForFunction(() => !document.querySelector('#controls [aria-disabled]'), { timeout: 10000 });
        if (keysOpen) {
          await page.tap('#show-keys');
          await page.waitForFunction(() => getComputedStyle(document.getElementById('keys')).display === 'block',
                                     { timeout: 10000 });
        }
        const found = await axeFindings(page);
        assert.deepEqual(found.violations, [], `${what}: axe-core's findings`);
        assert.deepEqual(found.undecidedContrast, [], `${what}: the contrast of every text can be worked out`);
        const lowest = found.contrasts.reduce((a, b) => (b.ratio < a.ratio ? b : a));
        report(`${kind}, ${what}: ${found.contrasts.length} texts checked for contrast, the lowest ${lowest.ratio}:1 (${lowest.target})`);
        const small = (await textSizes(page)).filter(({ px }) => px < LEGIBLE_PX);
        assert.deepEqual(small, [], `${what}: no text smaller than ${LEGIBLE_PX} px`);
        assert.deepEqual(page.errors, []);
      });
    }
  });
}
