// The page's other ways to play, as cases of the browser test (page.test.mjs
// runs them in its shared browsers): a phone's touch screen (Chromium's phone
// emulation, with real touch events), where the picture and the controls go
// on phones and tablets held either way and at a keyboard, and a gamepad in
// the browser's standard mapping that turns up after the page has loaded, as
// pads do in a browser.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { BUTTONS, gameState, holdUntilSeen, openPage, report, startServer, waitForSoundOutput, waitForState,
         withContext } from './browsers.mjs';
import { requireEnv } from './pictures.mjs';
import { readBoard, turned, waitForBoardAtRest } from './play.mjs';

// The touch buttons by their accessible names, as a screen reader reads them.
export const CONTROL_NAMES = ['up', 'down', 'left', 'right', 'turn clockwise', 'turn counter-clockwise', 'leave',
                              'scores', 'pause', 'music off', 'music on'];
// The smallest target a thumb hits reliably, in CSS pixels.
const THUMB_PX = 44;
// A slow link, over which the game takes seconds to load.
const SLOW_LINK_KBIT_PER_S = 1500;

function phone(width, height, deviceScaleFactor = 1) {
  return { width, height, deviceScaleFactor, isMobile: true, hasTouch: true };
}

// --- touch ---

async function buttonCentre(page, name) {
  return page.$eval(`#controls button[aria-label="${name}"]`, (button) => {
    const box = button.getBoundingClientRect();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  });
}

// Touches go straight to the browser's input (DevTools' Input domain), each
// finger a touch point of its own, as a touch screen reports them: a start
// lists the fingers on the screen, an end those that lift.
let nextTouchId = 1;

async function touchPoint(page, name) {
  page.touchInput ??= await page.createCDPSession();
  const { x, y } = await buttonCentre(page, name);
  return { x: Math.round(x), y: Math.round(y), radiusX: 8, radiusY: 8, force: 0.5, id: nextTouchId++ };
}

function touchEvent(page, type, points) {
  return page.touchInput.send('Input.dispatchTouchEvent', { type, touchPoints: points });
}

// A finger put down on the button named `name`; lift it with .end().
async function fingerOn(page, name) {
  const point = await touchPoint(page, name);
  await touchEvent(page, 'touchStart', [point]);
  return { point, end: () => touchEvent(page, 'touchEnd', [point]) };
}

// A quick tap: the finger lifts the moment it landed (both sent at once, so
// that a busy machine cannot stretch the tap), far sooner than the game looks
// at its buttons. Each tap must act, and act once.
async function touchTap(page, name) {
  const point = await touchPoint(page, name);
  await Promise.all([touchEvent(page, 'touchStart', [point]), touchEvent(page, 'touchEnd', [point])]);
}

// Waits until the board, at rest, meets `done`; resolves with its state.
async function waitForBoardWhere(page, done, what) {
  return waitForState(page, (state) => state.screen === 'board' && done(readBoard(state)), { what })
    .then(() => waitForBoardAtRest(page, { what }));
}

const STEPS = { up: [0, -1], down: [0, 1], left: [-1, 0], right: [1, 0] };

// How long each finger stayed down as the page saw it (window.fingerDownMs,
// in order): a busy machine can hand the page a tap's lift long after its
// touch, and a finger held down repeats its button as a held key does.
async function timeFingers(page) {
  await page.evaluate(() => {
    if (window.fingerDownMs) return;
    window.fingerDownMs = [];
    const downAt = new Map();
    addEventListener('pointerdown', (event) => downAt.set(event.pointerId, performance.now()), true);
    addEventListener('pointerup', (event) => {
      if (!downAt.has(event.pointerId)) return;
      window.fingerDownMs.push(Math.round(performance.now() - downAt.get(event.pointerId)));
      downAt.delete(event.pointerId);
    }, true);
  });
}

// The most cells a tap may move the cursor, the finger down for `heldMs`:
// the game moves it at each opening of its repeat gate while the button is
// held, openings at least 95 ms apart, and holds a tap only until the first.
const CURSOR_REPEAT_MS = 95;
const mostCellsForTap = (heldMs) => 1 + Math.floor(heldMs / CURSOR_REPEAT_MS);

// Moves the cursor to (c, r) by taps of the direction pad, each waited on
// until the board at rest shows that it moved the cursor that way: a tap is
// never lost. `moves` counts the cells each tap moved, by direction.
async function moveCursorByTouch(page, c, r, moves) {
  await timeFingers(page);
  for (let taps = 0; taps < 16; taps++) {
    const before = readBoard(await waitForBoardAtRest(page)).cursor;
    if (before.c === c && before.r === r) return;
    const name = before.c < c ? 'right' : before.c > c ? 'left' : before.r < r ? 'down' : 'up';
    const [dc, dr] = STEPS[name];
    await touchTap(page, name);
    await waitForBoardWhere(page, ({ cursor }) => (cursor.c - before.c) * dc + (cursor.r - before.r) * dr > 0,
                            `the cursor moving ${name} from ${JSON.stringify(before)} at a tap`);
    const after = readBoard(await waitForBoardAtRest(page)).cursor;
    assert.equal(dc === 0 ? after.c - before.c : after.r - before.r, 0, `a tap of ${name} moved the cursor only that way`);
    const heldMs = await page.evaluate(() => window.fingerDownMs.at(-1));
    (moves[name] ??= []).push({ cells: Math.abs(after.c - before.c) + Math.abs(after.r - before.r), heldMs });
  }
  assert.fail(`the cursor did not reach column ${c}, row ${r} after 16 taps`);
}

// Opens (or closes) the game's screen `screen` with one tap of `name`, and
// checks that it stays so for half a second of the game's own clock. The
// game takes no screen while tiles vanish and fall: the board is waited on
// before a tap opens a screen.
async function tapToScreen(page, name, screen, what) {
  if (screen !== 'board') await waitForBoardAtRest(page);
  await touchTap(page, name);
  const shown = await waitForState(page, (state) => state.screen === screen, { what });
  const later = await waitForState(page, (state) => state.t - shown.t >= 500, { what: `${what}, half a second on` });
  assert.equal(later.screen, screen, `${what} stayed`);
}

// Whether a tile's open sides look different at each of the four quarter
// turns: a turn of it, by one or two quarters, always shows.
function turnsShow(sides) {
  return [1, 2, 3].every((q) => !same(turned(sides, q), sides));
}

// Every tile's sides but those of (c, r): a circuit closing, or tiles
// falling, changes them.
function otherTiles(board, c, r) {
  return JSON.stringify(board.open.map((column, ci) => column.filter((_, ri) => ci !== c || ri !== r)));
}

const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

function pressedNames(page) {
  return page.$$eval('#controls .pressed', (buttons) => buttons.map((b) => b.getAttribute('aria-label')));
}

function isPressed(page, name) {
  return page.$eval(`#controls button[aria-label="${name}"]`, (b) => b.classList.contains('pressed'));
}

// Whether the two boxes overlap.
const overlap = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;

// The expected scale is the largest whole number of screen pixels per
// picture pixel that leaves room for the controls around the picture.
const LAYOUTS = [
  { viewport: phone(360, 740), held: 'portrait', scale: 1 },
  { viewport: phone(740, 360), held: 'landscape', scale: 1 },
  { viewport: phone(390, 844), held: 'portrait', scale: 1 },
  { viewport: phone(844, 390), held: 'landscape', scale: 1 },
  { viewport: phone(1280, 800), held: 'landscape', scale: 3 },
  // A phone's own pixels: 4 of them a picture pixel, at 4/3 of a CSS pixel.
  { viewport: phone(844, 390, 3), held: 'landscape', scale: 4 / 3 },
  { viewport: phone(390, 844, 3), held: 'portrait', scale: 1 },
];

// The title menu, as the game reports it.
const waitForTitle = (page, what = 'the title menu') =>
  waitForState(page, (state) => state.screen === 'title', { what });

// The cases, in `browser()` (Chromium: its phone emulation and its touch
// input), with the page served at `url()`.
export function touchCases({ browser, url }) {
  const openPhonePage = (context, viewport) =>
    openPage(context, url(), { beforeLoad: (page) => page.setViewport(viewport) });

  test('touch: a phone player plays by touch alone: starts Classic, moves, turns both ways, opens the screens, leaves and ends', async () => {
    await withContext(browser(), async (context) => {
      const page = await openPhonePage(context, phone(360, 740));
      await waitForTitle(page);
      assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('controls')).display),
                   'contents', 'the controls are shown');

      // The first tap starts the game and its sound.
      await touchTap(page, 'turn clockwise');
      await waitForState(page, (state) => state.screen === 'board', { what: 'the playing screen' });
      assert.equal(await waitForSoundOutput(page), 'running', 'sound starts with the first touch');
      assert.deepEqual(readBoard(await waitForBoardAtRest(page)).cursor, { c: 0, r: 0 }, 'the cursor at the start');

      // The cursor goes where the direction pad sends it, each way.
      const moves = {};
      await moveCursorByTouch(page, 2, 0, moves);
      await moveCursorByTouch(page, 2, 3, moves);
      await moveCursorByTouch(page, 0, 3, moves);
      await moveCursorByTouch(page, 0, 1, moves);
      assert.deepEqual(Object.keys(moves).sort(), ['down', 'left', 'right', 'up']);
      report(`Chromium, a phone: cells moved at each tap of the direction pad: ${JSON.stringify(moves)}`);
      assert.ok(Object.values(moves).flat().every(({ cells, heldMs }) => cells >= 1 && cells <= mostCellsForTap(heldMs)),
                'each tap moved the cursor one cell, and a finger the page saw down for longer no more than the ' +
                'cursor repeats in that time');

      // A quarter or two a tap, each way, on a tile whose every turn shows.
      // Should a turn close a circuit (the tiles around it change), another
      // tile is tried.
      const turns = { clockwise: [], back: [] };
      for (let tries = 0; turns.back.length === 0; tries++) {
        assert.ok(tries < 5, 'five turns in a row closed a circuit');
        const board = readBoard(await waitForBoardAtRest(page));
        const row = [...Array(9).keys()].find((r) => turnsShow(board.open[0][r]));
        assert.ok(row !== undefined, `a tile in the first column whose turns show: ${JSON.stringify(board.open[0])}`);
        await moveCursorByTouch(page, 0, row, moves);
        const before = readBoard(await waitForBoardAtRest(page));
        const sides = before.open[0][row];
        const circuit = (b) => otherTiles(b, 0, row) !== otherTiles(before, 0, row);
        const turnedBy = (b, quarters) => quarters.some((q) => same(b.open[0][row], turned(sides, q)));
        await touchTap(page, 'turn clockwise');
        const afterClockwise = readBoard(await waitForBoardWhere(page, (b) => circuit(b) || turnedBy(b, [1, 2]),
                                                                 'the clockwise turn'));
        if (circuit(afterClockwise)) continue;
        const clockwise = turnedBy(afterClockwise, [1]) ? 1 : 2;
        await touchTap(page, 'turn counter-clockwise');
        const afterBack = readBoard(await waitForBoardWhere(page, (b) => circuit(b) ||
                                                            turnedBy(b, [clockwise - 1, clockwise - 2]),
                                                            'the counter-clockwise turn'));
        if (circuit(afterBack)) continue;
        turns.clockwise.push(clockwise);
        turns.back.push(turnedBy(afterBack, [clockwise - 1]) ? 1 : 2);
      }
      report(`Chromium, a phone: quarters turned at a tap: ${JSON.stringify(turns)}`);
      assert.deepEqual(turns, { clockwise: [1], back: [1] }, 'each tap turned the tile a quarter');

      // Two fingers: one holds turn clockwise on a tile whose turns show,
      // which turns it again and again, while the other taps right.
      const start = readBoard(await waitForBoardAtRest(page));
      const { c, r } = start.cursor;
      const holding = await fingerOn(page, 'turn clockwise');
      const turnedAt = await waitForState(page, (state) => !same(readBoard(state).open[c][r], start.open[c][r]),
                                          { what: 'the held turn' });
      const tapPoint = await touchPoint(page, 'right');
      await Promise.all([touchEvent(page, 'touchStart', [holding.point, tapPoint]),
                         touchEvent(page, 'touchEnd', [tapPoint])]);
      // The held turn keeps turning whatever tile the cursor is on.
      const moved = await waitForState(page, (state) => state.cursorColumn !== c,
                                       { what: 'the tap of right beside the held turn' });
      assert.deepEqual(readBoard(moved).cursor, { c: c + 1, r }, 'the tap moved the cursor one cell right');
      const stillTurning = await waitForState(page, (state) => state.t - turnedAt.t >= 1000,
                                              { what: 'a second of the held turn' });
      assert.equal(readBoard(stillTurning).cursor.c, c + 1, 'and only one');
      assert.equal(await isPressed(page, 'turn clockwise'), true, 'the held button shows pressed');
      assert.equal(await isPressed(page, 'right'), false, 'the tapped one no longer');
      await holding.end();
      await page.waitForFunction(() => !document.querySelector('#controls .pressed'), { timeout: 10000 });

      // The score board and the pause each open at a tap and stay until
      // the next.
      await tapToScreen(page, 'scores', 'score board', 'the score board');
      await tapToScreen(page, 'scores', 'board', 'the board again');
      await tapToScreen(page, 'pause', 'pause', 'the pause');
      await tapToScreen(page, 'pause', 'board', 'the game again');

      // Leave to the title, then the exit entry: the lamps go there up from
      // the start entry, round the menu, at one tap.
      await touchTap(page, 'leave');
      await waitForTitle(page);
      await touchTap(page, 'up');
      const lit = await waitForState(page, (state) => state.menuEntry !== 0, { what: 'the lamps moving' });
      const later = await waitForState(page, (state) => state.t - lit.t >= 500, { what: 'half a second on' });
      assert.equal(later.menuEntry, 2, 'one tap of up lit the exit entry, and only that');
      await touchTap(page, 'turn clockwise');
      await page.waitForSelector('#ended', { visible: true, timeout: 60000 });

      // Nothing scrolled or zoomed on the way, and a swipe and a double tap
      // over the page move nothing.
      const canvasBox = await page.$eval('#canvas', (c) => JSON.stringify(c.getBoundingClientRect()));
      const swipe = await page.touchscreen.touchStart(180, 200);
      await swipe.move(180, 600);
      await swipe.end();
      for (let i = 0; i < 2; i++) await page.touchscreen.tap(180, 650);
      assert.deepEqual(await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]), [0, 0, 1]);
      assert.equal(await page.$eval('#canvas', (c) => JSON.stringify(c.getBoundingClientRect())), canvasBox);
      assert.deepEqual(page.errors, []);
    });
  });

  test('touch: every layout shows the whole picture, as large as it fits, and every button apart from it, without scrolling', async () => {
    await withContext(browser(), async (context) => {
      const page = await openPhonePage(context, LAYOUTS[0].viewport);
      await waitForTitle(page);
      const names = await page.$$eval('#controls button:not(#show-keys)', (buttons) => buttons.map((b) =>
        [b.tagName, b.getAttribute('aria-label')]));
      assert.deepEqual(names.map(([, name]) => name).sort(), [...CONTROL_NAMES].sort());
      assert.ok(names.every(([tag]) => tag === 'BUTTON'));
      // Each presses a button of the game, as the table of controls says.
      const known = await page.evaluate(() => fetch('touch-buttons.json').then((r) => r.json()));
      assert.deepEqual(known.map((entry) => entry.label).sort(), [...CONTROL_NAMES].sort());
      const style = await page.$eval('#controls button[aria-label="left"]', (b) => {
        const s = getComputedStyle(b);
        return { select: s.userSelect || s.webkitUserSelect, touchAction: getComputedStyle(document.body).touchAction,
                 overscroll: getComputedStyle(document.documentElement).overscrollBehaviorY };
      });
      assert.deepEqual(style, { select: 'none', touchAction: 'none', overscroll: 'none' },
                       'no selection, no panning, zooming or pull-to-refresh by touch');

      for (const { viewport, held, scale } of LAYOUTS) {
        const size = `${viewport.width}x${viewport.height} at ${viewport.deviceScaleFactor}x`;
        await page.setViewport(viewport);
        const found = await page.waitForFunction((w, h) => innerWidth === w && innerHeight === h,
                                                 { timeout: 10000 }, viewport.width, viewport.height)
          .then(() => true, () => false);
        assert.ok(found, `${size}: the page took the new size`);
        // The page lays itself out again before the next frame is painted.
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        const layout = await page.evaluate(() => {
          const box = (e) => { const r = e.getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height }; };
          return {
            held: document.documentElement.classList.contains('landscape') ? 'landscape' : 'portrait',
            picture: box(document.getElementById('canvas')),
            buttons: [...document.querySelectorAll('#controls button')].map((b) => ({ name: b.getAttribute('aria-label'), ...box(b) })),
            printed: [...document.querySelectorAll('#controls button span')].map((s) =>
              ({ name: s.closest('button').getAttribute('aria-label'), text: box(s), button: box(s.closest('button')) })),
            keys: getComputedStyle(document.getElementById('keys')).display,
            scrolls: [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight],
            view: [innerWidth, innerHeight],
          };
        });
        const [width, height] = layout.view;
        const inside = (b) => b.x >= 0 && b.y >= 0 && b.x + b.w <= width + 0.01 && b.y + b.h <= height + 0.01;
        assert.equal(layout.held, held, `${size}: held ${held}`);
        assert.ok(Math.abs(layout.picture.w - 320 * scale) < 0.05 && Math.abs(layout.picture.h - 240 * scale) < 0.05,
                  `${size}: the picture at ${scale}x: ${JSON.stringify(layout.picture)}`);
        assert.ok(inside(layout.picture), `${size}: the picture inside the screen: ${JSON.stringify(layout.picture)}`);
        assert.deepEqual(layout.scrolls, layout.view, `${size}: nothing to scroll`);
        assert.equal(layout.keys, 'none', `${size}: the controls, not the list of keys`);
        for (const button of layout.buttons) {
          assert.ok(inside(button), `${size}: "${button.name}" inside the screen: ${JSON.stringify(button)}`);
          assert.ok(!overlap(button, layout.picture), `${size}: "${button.name}" off the picture: ${JSON.stringify(button)}`);
          assert.ok(button.w >= THUMB_PX && button.h >= THUMB_PX, `${size}: "${button.name}" a thumb wide: ${JSON.stringify(button)}`);
          for (const other of layout.buttons) {
            if (other !== button) assert.ok(!overlap(button, other), `${size}: "${button.name}" clear of "${other.name}"`);
          }
        }
        for (const { name, text, button } of layout.printed) {
          assert.ok(text.x >= button.x + 2 && text.x + text.w <= button.x + button.w - 2,
                    `${size}: the name printed on "${name}" fits on it: ${JSON.stringify({ text, button })}`);
        }
        // Upright, the room the controls leave is the picture's: it stands in
        // the middle of it, and the controls reach across the screen.
        if (held === 'portrait') {
          const { picture, buttons } = layout;
          const above = picture.y;
          const below = Math.min(...buttons.map((b) => b.y)) - (picture.y + picture.h);
          assert.ok(Math.abs(above - below) <= 16,
                    `${size}: the picture in the middle of the room above the controls: ${above} px above it, ${below} px below`);
          const left = Math.min(...buttons.map((b) => b.x));
          const right = Math.max(...buttons.map((b) => b.x + b.w));
          assert.ok(left <= width / 10 && right >= width * 9 / 10,
                    `${size}: the controls reach across the screen, from ${left} px to ${right} px`);
        }
      }

      // Back to the first phone.
      await page.setViewport(LAYOUTS[0].viewport);
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      // The list of keys on request, over the controls, and away again, before
      // any finger slides: Chromium takes a finger that slid and lifted at
      // once for a fling, and swallows the tap that stops it. A tap's click
      // comes once the browser has made out the gesture, after the touch was
      // handed over: it is waited for.
      const keysShown = (display) => page.waitForFunction(
        (want) => getComputedStyle(document.getElementById('keys')).display === want, { timeout: 10000 }, display);
      await page.tap('#show-keys');
      await keysShown('block');
      const shown = await page.$eval('#keys', (e) => {
        const r = e.getBoundingClientRect();
        return r.top >= 0 && r.bottom <= innerHeight && r.left >= 0 && r.right <= innerWidth;
      });
      assert.ok(shown, 'the list of keys lies inside the screen');
      assert.match(await page.$eval('#key-list', (e) => e.textContent), /Space/);
      await page.tap('#hide-keys');
      await keysShown('none');

      // A finger slid from one button to the next moves the press with it.
      const finger = await fingerOn(page, 'left');
      assert.deepEqual(await pressedNames(page), ['left']);
      const { x, y } = await buttonCentre(page, 'up');
      await touchEvent(page, 'touchMove', [{ ...finger.point, x: Math.round(x), y: Math.round(y) }]);
      assert.deepEqual(await pressedNames(page), ['up'], 'the press moved with the finger');
      await touchEvent(page, 'touchEnd', [{ ...finger.point, x: Math.round(x), y: Math.round(y) }]);
      assert.deepEqual(await pressedNames(page), [], 'and went when it lifted');

      assert.deepEqual(page.errors, []);
    });
  });

  test('touch: while the game loads its buttons are dim and a touch on them shows and does nothing; once it runs they press', async () => {
    const slow = await startServer(requireEnv('SPARKWIRE_SITE'), { kbitPerS: SLOW_LINK_KBIT_PER_S });
    try {
      await withContext(browser(), async (context) => {
        const page = await openPage(context, slow.url, { beforeLoad: (p) => p.setViewport(phone(360, 740)) });
        // The page's own scripts have run; the game's files are on their way.
        await page.waitForFunction(() => document.readyState !== 'loading', { timeout: 60000 });
        const buttons = () => page.$$eval('#controls button:not(#show-keys)', (all) => all.map((b) =>
          ({ name: b.getAttribute('aria-label'), disabled: b.getAttribute('aria-disabled'), opacity: Number(getComputedStyle(b).opacity) })));
        const waiting = await buttons();
        assert.ok(waiting.every(({ disabled, opacity }) => disabled === 'true' && opacity < 0.5),
                  `the buttons are dim and say they take no press: ${JSON.stringify(waiting)}`);

        // A tap of turn clockwise, which at the title would start a game, and
        // a finger that rests on down until the game runs.
        await touchTap(page, 'turn clockwise');
        const resting = await fingerOn(page, 'down');
        assert.equal(await gameState(page), null, 'the touches came while the game loaded');
        assert.deepEqual(await pressedNames(page), [], 'no button shows pressed');

        const title = await waitForTitle(page);
        await page.waitForFunction(() => !document.querySelector('#controls [aria-disabled]'), { timeout: 10000 });
        assert.deepEqual(await pressedNames(page), [], 'the resting finger presses nothing once the game runs');
        const later = await waitForState(page, (state) => state.t - title.t >= 500, { what: 'half a second of the title' });
        assert.deepEqual({ screen: later.screen, menuEntry: later.menuEntry, turn: later.buttonDownReadings[BUTTONS.turn],
                           down: later.buttonDownReadings[BUTTONS.down] },
                         { screen: 'title', menuEntry: 0, turn: 0, down: 0 }, 'the game saw neither touch');
        await resting.end();

        // Now a tap acts.
        assert.ok((await buttons()).every(({ disabled }) => disabled === null), 'the buttons take presses');
        await touchTap(page, 'down');
        await waitForState(page, (state) => state.menuEntry === 1, { what: 'the lamps moving down at a tap' });
        assert.deepEqual(page.errors, []);
      });
    } finally {
      slow.stop();
    }
  });

  test('touch: at a keyboard the list of keys stands beside the picture and no touch buttons show', async () => {
    await withContext(browser(), async (context) => {
      const page = await openPhonePage(context, { width: 1280, height: 800, deviceScaleFactor: 1 });
      await waitForTitle(page);
      const layout = await page.evaluate(() => {
        const picture = document.getElementById('canvas').getBoundingClientRect();
        const keys = document.getElementById('keys').getBoundingClientRect();
        return { controls: getComputedStyle(document.getElementById('controls')).display,
                 picture: [picture.width, picture.height], besides: keys.left >= picture.right,
                 inside: picture.bottom <= innerHeight && keys.right <= innerWidth };
      });
      assert.deepEqual(layout, { controls: 'none', picture: [640, 480], besides: true, inside: true });
      assert.deepEqual(page.errors, []);
    });
  });
}

// --- a gamepad ---

// A pad as the Gamepad API presents it (`kind`: its id, its mapping, its
// count of buttons and axes), which the test plugs in and presses. A browser
// makes a pad known to a page only once a button on it is pressed: that
// press comes with it.
function fakeGamepads(kind) {
  const slots = [null, null, null, null];
  navigator.getGamepads = () => slots.slice();
  const button = (down) => ({ pressed: down, touched: down, value: down ? 1 : 0 });
  const pad = { id: kind.id, index: 0, connected: true, mapping: kind.mapping, timestamp: 0,
                axes: Array(kind.axes).fill(0), buttons: Array.from({ length: kind.buttons }, () => button(false)) };
  const announce = (type) => {
    const event = new Event(type);
    event.gamepad = pad;
    window.dispatchEvent(event);
  };
  window.testPad = {
    set(index, down) {
      pad.buttons[index] = button(down);
      pad.timestamp = performance.now();
    },
    setAxis(index, value) {
      pad.axes[index] = value;
      pad.timestamp = performance.now();
    },
    plugInPressing(index) {
      this.set(index, true);
      slots[0] = pad;
      announce('gamepadconnected');
    },
    pullOut() {
      slots[0] = null;
      announce('gamepaddisconnected');
    },
  };
}

const STANDARD_PAD = { id: 'Test pad (STANDARD GAMEPAD Vendor: 0000 Product: 0000)', mapping: 'standard',
                       buttons: 17, axes: 4 };

// The standard mapping's buttons.
const PAD_A = 0;
const PAD_UP = 12;
const PAD_DOWN = 13;
const PAD_LEFT = 14;
const PAD_RIGHT = 15;

// Presses a pad button (by `down()` and `up()`, the standard mapping's
// `padButton`) and holds it until the game has seen its button `button` down,
// as a player holds it until the game answers; then lets go.
function holdPad(page, padButton, button, what, down = (b) => testPad.set(b, true)) {
  return holdUntilSeen(page, button, () => page.evaluate(down, padButton),
                       () => page.evaluate((b) => testPad.set(b, false), padButton), { what });
}

// Pushes a pad's axis to `value` and holds it there until the game has seen
// its button `button` down; then lets it back to the centre.
function holdAxis(page, axis, value, button, what) {
  return holdUntilSeen(page, button, () => page.evaluate((a, v) => testPad.setAxis(a, v), axis, value),
                       () => page.evaluate((a) => testPad.setAxis(a, 0), axis), { what });
}

// A pad the browser presents without its standard layout, in the device's
// own numbering (as Firefox on Linux presents a cheap USB pad): twelve
// buttons, the stick on axes 0 and 1, the d-pad a hat on axes 6 and 7 that
// reads -1, 0 or 1. The generic USB pad is a kind the game knows: its face
// buttons are numbered from the top one clockwise.
const GENERIC_PAD = { id: '0079-0006-Generic   USB  Joystick  ', mapping: '', buttons: 12, axes: 8 };
const UNKNOWN_PAD = { id: '1234-abcd-Some Pad', mapping: '', buttons: 12, axes: 8 };
const GENERIC_TOP = 0;
const GENERIC_BOTTOM = 2;
const GENERIC_LEFT = 3;
const HAT_ACROSS = 6;
const HAT_DOWN = 7;

// The cursor moved by one press of the direction `button` (BUTTONS.right or
// .down), made by `hold`: resolves once the board shows it moved that way.
async function cursorMovedBy(page, button, hold, what) {
  const before = readBoard(await waitForBoardAtRest(page)).cursor;
  await hold();
  const moved = (cursor) => (button === BUTTONS.right ? cursor.c > before.c : cursor.r > before.r);
  await waitForState(page, (state) => state.screen === 'board' && moved(readBoard(state).cursor), { what });
}

// Holds `padButton` down for half a second of the game's own clock and
// resolves with the readings of every button before and after: a button
// the layout leaves unused presses none.
async function readingsWhileHeld(page, padButton) {
  const before = await waitForBoardAtRest(page);
  await page.evaluate((b) => testPad.set(b, true), padButton);
  try {
    return [before, await waitForState(page, (state) => state.t - before.t >= 500, { what: 'half a second held' })];
  } finally {
    await page.evaluate((b) => testPad.set(b, false), padButton);
  }
}

// The cases, in `browser()`, with the page served at `url()`.
export function padCases({ browser, url, name }) {
  test('a pad: plugged in after the page loaded, the press that made it known starts Classic, then the d-pad moves and A turns', async () => {
    await withContext(browser(), async (context) => {
      const page = await openPage(context, url(), { beforeLoad: (p) => p.evaluateOnNewDocument(fakeGamepads, STANDARD_PAD) });
      await waitForTitle(page);
      assert.equal(await page.evaluate(() => navigator.getGamepads().filter(Boolean).length), 0, 'no pad at first');

      await holdPad(page, PAD_A, BUTTONS.turn, 'the pad\'s first press', (a) => testPad.plugInPressing(a));
      await waitForState(page, (state) => state.screen === 'board' && state.gameMode === 0,
                         { what: 'the Classic game the pad\'s first press started' });

      // The d-pad moves the cursor to a tile whose turns show, then A turns it.
      const start = readBoard(await waitForBoardAtRest(page));
      // On a busy machine a press can last past the next opening of the
      // gate and move the cursor twice: any such tile will do, the nearest first.
      const cells = [];
      for (let c = 0; c < 6; c++) for (let r = 0; r < 9; r++) if ((c || r) && turnsShow(start.open[c][r])) cells.push({ c, r });
      assert.ok(cells.length > 0, `a tile whose turns show: ${JSON.stringify(start.open)}`);
      const distance = (a, b) => Math.abs(a.c - b.c) + Math.abs(a.r - b.r);
      let target;
      for (let presses = 0; ; presses++) {
        const { cursor } = readBoard(await waitForBoardAtRest(page));
        target = cells.reduce((a, b) => (distance(b, cursor) < distance(a, cursor) ? b : a));
        if (distance(target, cursor) === 0) break;
        assert.ok(presses < 20, `the cursor did not reach a tile whose turns show after 20 presses of the d-pad`);
        const [padButton, button] = cursor.c < target.c ? [PAD_RIGHT, BUTTONS.right]
          : cursor.c > target.c ? [PAD_LEFT, BUTTONS.left]
            : cursor.r < target.r ? [PAD_DOWN, BUTTONS.down] : [PAD_UP, BUTTONS.up];
        await holdPad(page, padButton, button, 'the d-pad');
      }
      const { c, r } = target;
      const before = await waitForBoardAtRest(page);
      await holdPad(page, PAD_A, BUTTONS.turn, 'A on the tile under the cursor');
      const after = await waitForBoardAtRest(page);
      const [was, is] = [readBoard(before).open[c][r], readBoard(after).open[c][r]];
      assert.ok([1, 2, 3].some((q) => same(is, turned(was, q))) || after.score > before.score,
                `the tile turned (or closed a circuit): ${JSON.stringify(was)} to ${JSON.stringify(is)}`);

      // Pulled out, the pad leaves nothing held: the game still plays by keys.
      await page.evaluate(() => testPad.pullOut());
      await page.keyboard.down('Escape');
      try {
        await waitForTitle(page, `${name}: the title after Escape`);
      } finally {
        await page.keyboard.up('Escape');
      }
      assert.deepEqual(page.errors, []);
    });
  });

  test('a pad without the standard layout, of a kind the game knows: its bottom button starts Classic, the hat moves the cursor, the left button does nothing and the top one leaves', async () => {
    await withContext(browser(), async (context) => {
      const page = await openPage(context, url(), { beforeLoad: (p) => p.evaluateOnNewDocument(fakeGamepads, GENERIC_PAD) });
      await waitForTitle(page);
      await holdPad(page, GENERIC_BOTTOM, BUTTONS.turn, 'the pad\'s first press, of its bottom button',
                    (b) => testPad.plugInPressing(b));
      await waitForState(page, (state) => state.screen === 'board' && state.gameMode === 0,
                         { what: 'the Classic game the bottom button started' });
      await cursorMovedBy(page, BUTTONS.right, () => holdAxis(page, HAT_ACROSS, 1, BUTTONS.right, 'the hat right'),
                          'the cursor moving right at the hat');
      await cursorMovedBy(page, BUTTONS.down, () => holdAxis(page, HAT_DOWN, 1, BUTTONS.down, 'the hat down'),
                          'the cursor moving down at the hat');
      const [before, after] = await readingsWhileHeld(page, GENERIC_LEFT);
      assert.deepEqual(after.buttonDownReadings, before.buttonDownReadings, 'the left button pressed nothing');
      assert.equal(after.screen, 'board');
      await waitForBoardAtRest(page);
      await holdPad(page, GENERIC_TOP, BUTTONS.quit, 'the top button');
      await waitForTitle(page, `${name}: the title after the top button`);
      assert.deepEqual(page.errors, []);
    });
  });

  test('a pad without the standard layout, of a kind the game does not know: its stick and its hat move the cursor, its buttons press nothing', async () => {
    await withContext(browser(), async (context) => {
      const page = await openPage(context, url(), { beforeLoad: (p) => p.evaluateOnNewDocument(fakeGamepads, UNKNOWN_PAD) });
      await waitForTitle(page);
      await holdUntilSeen(page, BUTTONS.turn, () => page.keyboard.down(' '), () => page.keyboard.up(' '));
      await waitForState(page, (state) => state.screen === 'board', { what: 'the Classic game Space started' });
      await waitForBoardAtRest(page);
      await page.evaluate((b) => testPad.plugInPressing(b), GENERIC_BOTTOM);
      await page.evaluate((b) => testPad.set(b, false), GENERIC_BOTTOM);
      await cursorMovedBy(page, BUTTONS.right, () => holdAxis(page, 0, 1, BUTTONS.right, 'the stick right'),
                          'the cursor moving right at the stick');
      await cursorMovedBy(page, BUTTONS.down, () => holdAxis(page, HAT_DOWN, 1, BUTTONS.down, 'the hat down'),
                          'the cursor moving down at the hat');
      for (const padButton of [GENERIC_TOP, GENERIC_BOTTOM]) {
        const [before, after] = await readingsWhileHeld(page, padButton);
        assert.deepEqual(after.buttonDownReadings, before.buttonDownReadings, `button ${padButton} pressed nothing`);
      }
      assert.deepEqual(page.errors, []);
    });
  });
}
