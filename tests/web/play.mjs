// Playing a Classic game as a player does: reading the board from the
// picture, finding tiles that can be turned into a circuit from a plug to an
// unlit bulb, and moving the cursor and turning them with real keys.
import { canvasPicture, holdKey, waitForChange, waitForSteady } from './browsers.mjs';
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
      const [br, bg, bb] = pixel(picture, x + 4, y);
      const [fr, , fb] = pixel(picture, x + 4, y + 1);
      if (br < 10 && bg < 10 && bb < 10 && fr > 150 && fb < 60) cursor = { c, r };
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

async function pressAndSettle(page, key, region) {
  const before = await canvasPicture(page);
  await holdKey(page, key, () => waitForChange(page, before, region, { what: `the answer to ${key}` }));
  await waitForSteady(page, BOARD);
}

// Moves the cursor one cell at a time to (c, r).
async function moveCursorTo(page, c, r) {
  for (let step = 0; step < 20; step++) {
    // The cursor's brackets hide while tiles vanish and fall.
    await waitForSteady(page, BOARD);
    const picture = await canvasPicture(page);
    const { cursor } = readBoard(picture);
    if (!cursor) {
      const file = `${tempDir('sparkwire-board-')}/no-cursor.png`;
      writePng(picture, file);
      throw new Error(`the cursor is not on the board (the picture: ${file})`);
    }
    if (cursor.c === c && cursor.r === r) return;
    const towards = cursor.c < c ? RIGHT : cursor.c > c ? LEFT : cursor.r < r ? DOWN : UP;
    const [dc, dr] = STEP[towards];
    const around = rect(BOARD_X + PITCH * Math.min(cursor.c, cursor.c + dc), BOARD_Y + PITCH * Math.min(cursor.r, cursor.r + dr),
                        PITCH * (1 + Math.abs(dc)), PITCH * (1 + Math.abs(dr)));
    await pressAndSettle(page, KEY_TOWARDS[towards], around);
  }
  throw new Error(`the cursor did not reach column ${c}, row ${r}`);
}

// Plays the Classic game on the page until a bulb is lit, that is until a
// circuit has closed and scored: in a new player's first game, a record.
// Looks at the board again after each plan, or after a plan that a circuit
// closed on the way cut short.
export async function playUntilABulbIsLit(page, { mostPlans = 12 } = {}) {
  let turns = 0;
  for (let plans = 0; plans <= mostPlans; plans++) {
    await waitForSteady(page, BOARD);
    const board = readBoard(await canvasPicture(page));
    if (board.lit.some((lit) => lit)) return turns;
    const plan = planCircuit(board);
    if (!plan?.length) throw new Error(`no circuit can be closed on this board: ${JSON.stringify(board)}`);
    for (const { c, r, turns: times } of plan) {
      await moveCursorTo(page, c, r);
      for (let time = 0; time < times; time++, turns++) await pressAndSettle(page, ' ', cellRect(c, r));
      if (readBoard(await canvasPicture(page)).lit.some((lit) => lit)) return turns;
    }
  }
  throw new Error(`no bulb was lit after ${mostPlans} plans`);
}
