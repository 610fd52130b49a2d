// Playing a Classic or Gambit game as a player does: reading the board from
// the picture, finding tiles that can be turned into a circuit from a plug to
// an unlit bulb, and moving the cursor and turning them with real keys,
// waiting while a lock lies on a tile to turn.
import { canvasPicture, PICTURE_TIMEOUT_MS, tapUntilChange, waitForSteady } from './browsers.mjs';
import { rect, tempDir, writePng } from './pictures.mjs';

const COLUMNS = 6;
const ROWS = 9;
const BOARD_X = 120;
const BOARD_Y = 8;
const PITCH = 25;
const TILE = 24;
export const BOARD = rect(BOARD_X, BOARD_Y, PITCH * COLUMNS, PITCH * ROWS);
// The right-hand bulbs: a lit one is white at this column.
const BULB_X = 300;
// The plugs at the left: a live one glows in colour at this column.
const PLUG_X = 80;

const UP = 0;
const RIGHT = 1;
const DOWN = 2;
const LEFT = 3;
const STEP = [[0, -1], [1, 0], [0, 1], [-1, 0]];
const KEY_TOWARDS = ['ArrowUp', 'ArrowRight', 'ArrowDown', 'ArrowLeft'];

export function cellRect(column, row) {
  return rect(BOARD_X + PITCH * column, BOARD_Y + PITCH * row, TILE, TILE);
}

function pixel(picture, x, y) {
  const i = (y * picture.width + x) * 4;
  return [picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]];
}

// Wire is drawn in colour, the tile's face is grey: a side is open where
// the pixel just inside the middle of that edge has colour.
function coloured(picture, x, y) {
  const rgb = pixel(picture, x, y);
  return Math.max(...rgb) - Math.min(...rgb) >= 40;
}

function dark(picture, x, y) {
  return pixel(picture, x, y).every((v) => v < 40);
}

// A locked tile carries a marker in each corner: a dark ring round a light
// middle, the top-left one from (2, 1) to (7, 6) of the cell. It is drawn
// over the cursor's brackets too.
export function lockedAt(picture, c, r) {
  const { x, y } = cellRect(c, r);
  return dark(picture, x + 3, y + 1) && dark(picture, x + 2, y + 2) &&
         pixel(picture, x + 3, y + 3).every((v) => v > 200);
}

// The cursor's brackets are amber, and run down the cell's left edge at both
// corners, just left of where lock markers lie.
function cursorAt(picture, c, r) {
  const { x, y } = cellRect(c, r);
  return [y + 4, y + 19].every((py) => {
    const [red, , blue] = pixel(picture, x + 1, py);
    return red > 150 && blue < 60;
  });
}

// The board as the picture shows it: the open sides of every tile (up,
// right, down, left), which bulbs are lit, which plugs are live, and the cell the cursor's
// brackets frame (null when none does).
export function readBoard(picture) {
  const open = [];
  let cursor = null;
  for (let c = 0; c < COLUMNS; c++) {
    open.push([]);
    for (let r = 0; r < ROWS; r++) {
      const { x, y } = cellRect(c, r);
      open[c].push([coloured(picture, x + 12, y + 3), coloured(picture, x + 20, y + 12),
                    coloured(picture, x + 12, y + 20), coloured(picture, x + 3, y + 12)]);
      if (cursorAt(picture, c, r)) cursor = { c, r };
    }
  }
  const lit = [];
  const powered = [];
  for (let r = 0; r < ROWS; r++) {
    lit.push(pixel(picture, BULB_X, BOARD_Y + PITCH * r + 12).every((v) => v >= 250));
    powered.push(coloured(picture, PLUG_X, BOARD_Y + PITCH * r + 12));
  }
  return { open, lit, powered, cursor };
}

// Clockwise quarter turns that give a tile both sides open, or -1.
function turnsToJoin(open, a, b) {
  for (let turns = 0; turns < 4; turns++) {
    const after = (side) => open[(side - turns + 4) % 4];
    if (after(a) && after(b)) return turns;
  }
  return -1;
}

// The tiles to turn, and how often each, for a path of wire from a plug to
// an unlit bulb: the one that needs the fewest turns within a bounded
// search. Null when the board offers none.
export function planCircuit(board) {
  let best = null;
  let explored = 0;
  const visited = new Set();
  const path = [];
  const walk = (c, r, from, turnsSoFar) => {
    if (++explored > 200000 || (best && turnsSoFar >= best.turns) || path.length > 16) return;
    visited.add(`${c},${r}`);
    for (let to = 0; to < 4; to++) {
      if (to === from) continue;
      const turns = turnsToJoin(board.open[c][r], from, to);
      if (turns < 0) continue;
      path.push({ c, r, turns });
      const total = turnsSoFar + turns;
      if (to === RIGHT && c === COLUMNS - 1) {
        if (!board.lit[r] && (!best || total < best.turns)) best = { turns: total, steps: [...path] };
      } else {
        const [dc, dr] = STEP[to];
        const nc = c + dc;
        const nr = r + dr;
        if (nc >= 0 && nc < COLUMNS && nr >= 0 && nr < ROWS && !visited.has(`${nc},${nr}`)) {
          walk(nc, nr, (to + 2) % 4, total);
        }
      }
      path.pop();
    }
    visited.delete(`${c},${r}`);
  };
  for (let r = ROWS - 1; r >= 0; r--) if (board.powered[r]) walk(0, r, LEFT, 0);
  return best && best.steps.filter((step) => step.turns > 0);
}

// Waits until the board is at rest, and resolves with its picture: still
// for a moment, and showing the cursor, whose brackets hide while tiles
// vanish and fall (on a busy machine a falling tile can hang still for
// longer than the moment).
export async function waitForBoardAtRest(page) {
  const deadline = performance.now() + PICTURE_TIMEOUT_MS;
  for (;;) {
    await waitForSteady(page, BOARD);
    const picture = await canvasPicture(page);
    if (readBoard(picture).cursor) return picture;
    if (performance.now() > deadline) {
      const file = `${tempDir('sparkwire-board-')}/no-cursor.png`;
      writePng(picture, file);
      const seen = await page.evaluate(() => document.visibilityState).catch((error) => error.message);
      throw new Error(`the board did not come to rest with its cursor within ${PICTURE_TIMEOUT_MS} ms ` +
                      `(the picture: ${file}; the page ${seen})`);
    }
  }
}

// Moves the cursor one cell at a time to (c, r).
async function moveCursorTo(page, c, r) {
  for (let step = 0; step < 20; step++) {
    const { cursor } = readBoard(await waitForBoardAtRest(page));
    if (cursor.c === c && cursor.r === r) return;
    const towards = cursor.c < c ? RIGHT : cursor.c > c ? LEFT : cursor.r < r ? DOWN : UP;
    const [dc, dr] = STEP[towards];
    const around = rect(BOARD_X + PITCH * Math.min(cursor.c, cursor.c + dc), BOARD_Y + PITCH * Math.min(cursor.r, cursor.r + dr),
                        PITCH * (1 + Math.abs(dc)), PITCH * (1 + Math.abs(dr)));
    await tapUntilChange(page, KEY_TOWARDS[towards], around, { settle: BOARD });
  }
  throw new Error(`the cursor did not reach column ${c}, row ${r}`);
}

// Waits until the tile at (c, r) carries no lock: a sweeping band of locks
// moves on every few seconds.
async function waitForUnlocked(page, c, r) {
  const deadline = performance.now() + PICTURE_TIMEOUT_MS;
  for (;;) {
    if (!lockedAt(await waitForBoardAtRest(page), c, r)) return;
    if (performance.now() > deadline) throw new Error(`the tile at column ${c}, row ${r} stayed locked`);
  }
}

// Plays the game on the page until a bulb is lit, that is until a circuit
// has closed and scored: in a new player's first game of a mode, a record.
// Looks at the board again after each plan, or after a plan that a circuit
// closed on the way, or a lock, cut short.
export async function playUntilABulbIsLit(page, { mostPlans = 16 } = {}) {
  let turns = 0;
  for (let plans = 0; plans <= mostPlans; plans++) {
    const board = readBoard(await waitForBoardAtRest(page));
    if (board.lit.some((lit) => lit)) return turns;
    const plan = planCircuit(board);
    if (!plan?.length) throw new Error(`no circuit can be closed on this board: ${JSON.stringify(board)}`);
    for (const { c, r, turns: times } of plan) {
      await moveCursorTo(page, c, r);
      let turned = true;
      for (let time = 0; time < times && turned; time++) {
        await waitForUnlocked(page, c, r);
        // A lock laid meanwhile swallows the taps: then the board is read again.
        turned = await tapUntilChange(page, ' ', cellRect(c, r), { most: 3, settle: BOARD })
          .then(() => true, () => false);
        if (turned) turns++;
      }
      if (readBoard(await canvasPicture(page)).lit.some((lit) => lit)) return turns;
      if (!turned) break;
    }
  }
  throw new Error(`no bulb was lit after ${mostPlans} plans`);
}
