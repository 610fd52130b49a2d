// Playing a Classic or Gambit game as a player does: reading the board the
// game holds, finding tiles that can be turned into a circuit from a live
// plug to an unlit bulb, and moving the cursor and turning them with real
// keys, waiting while a lock lies on a tile to turn.
import { describeState, press, STATE_TIMEOUT_MS, waitForState } from './browsers.mjs';

export const COLUMNS = 6;
export const ROWS = 9;

const UP = 0;
const RIGHT = 1;
const DOWN = 2;
const LEFT = 3;
const STEP = [[0, -1], [1, 0], [0, 1], [-1, 0]];
const KEY_TOWARDS = ['ArrowUp', 'ArrowRight', 'ArrowDown', 'ArrowLeft'];

// The board of a state: the open sides of every tile (up, right, down,
// left), which bulbs are lit, which plugs are live, the locks and the cursor.
export function readBoard(state) {
  return {
    open: state.board.map((column) => column.map((kind) => state.tileSides[kind].map(Boolean))),
    lit: state.bulbLit.map(Boolean),
    powered: state.rowPowered.map((power, row) => power === 1 && state.plugEnabled[row] === 1),
    locked: state.lockedCells.map((column) => column.map(Boolean)),
    cursor: { c: state.cursorColumn, r: state.cursorRow },
  };
}

// What must stand still for the board to be at rest: locks may move on their
// own without anything falling.
const restingPart = (state) => JSON.stringify([state.board, state.cursorColumn, state.cursorRow, state.score,
                                               state.bulbLit]);

// How long, on the game's own clock, the board must stay the same to count
// as at rest: longer than a closed circuit shows before it vanishes (100 ms)
// and than one step of falling tiles (50 ms).
const REST_MS = 250;

// Waits until the playing screen shows a full board that has stood still
// for a while with no circuit waiting; resolves with the state.
export async function waitForBoardAtRest(page, { what = 'the board at rest' } = {}) {
  let since = null;
  return waitForState(page, (state) => {
    const full = state.screen === 'board' && state.circuitPending === 0 &&
                 state.board.every((column) => column.every((kind) => kind > 0));
    if (!full) {
      since = null;
      return false;
    }
    if (!since || restingPart(since) !== restingPart(state)) since = state;
    return state.t - since.t >= REST_MS;
  }, { what });
}

const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// The open sides of a tile turned `quarters` quarters clockwise (negative:
// counter-clockwise).
export function turned(sides, quarters) {
  return sides.map((_, side) => sides[(((side - quarters) % 4) + 4) % 4]);
}

// Clockwise quarter turns that give a tile both sides open, or -1.
function turnsToJoin(open, a, b) {
  for (let turns = 0; turns < 4; turns++) {
    const after = (side) => open[(side - turns + 4) % 4];
    if (after(a) && after(b)) return turns;
  }
  return -1;
}

// The tiles to turn, and how often each, for a path of wire from a live plug
// to an unlit bulb: the one that needs the fewest turns within a bounded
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

// Moves the cursor to (c, r), a press at a time, each read back from the
// game: a press a busy page let last past the next opening of the gate moved
// it twice, and the next press makes up for it.
export async function moveCursorTo(page, c, r) {
  for (let step = 0; step < 30; step++) {
    const { cursor } = readBoard(await waitForBoardAtRest(page));
    if (cursor.c === c && cursor.r === r) return;
    const towards = cursor.c < c ? RIGHT : cursor.c > c ? LEFT : cursor.r < r ? DOWN : UP;
    await press(page, KEY_TOWARDS[towards]);
  }
  throw new Error(`the cursor did not reach column ${c}, row ${r} (the game: ${describeState(await waitForState(page, () => true))})`);
}

// Turns the tile under the cursor clockwise once, when it carries no lock:
// resolves with the state after the turn, or null when a lock came first.
async function turnUnderCursor(page, c, r) {
  await waitForState(page, (state) => state.lockedCells[c][r] === 0,
                     { what: `the tile at column ${c}, row ${r} free of its lock` });
  const pressed = await press(page, ' ', { stopWhen: (state) => state.lockedCells[c][r] === 1 });
  return pressed && waitForBoardAtRest(page);
}

// Plays the game on the page until a circuit has closed and scored: in a new
// player's first game of a mode, a record. The board is read again after
// each plan, and after a plan that a circuit closed on the way, or a lock,
// cut short. Resolves with the number of turns it took.
export async function playUntilScored(page, { mostPlans = 16 } = {}) {
  let turns = 0;
  for (let plans = 0; plans <= mostPlans; plans++) {
    const state = await waitForBoardAtRest(page);
    if (state.score > 0) return turns;
    const board = readBoard(state);
    const plan = planCircuit(board);
    if (!plan?.length) throw new Error(`no circuit can be closed on this board: ${JSON.stringify(board)}`);
    // The board as the plan leaves it: a tile a press turned twice, or a
    // circuit that closed on the way, sends the player back to planning.
    const expected = state.board.map((column) => [...column]);
    planned: for (const { c, r, turns: times } of plan) {
      await moveCursorTo(page, c, r);
      for (let time = 1; time <= times; time++) {
        const after = await turnUnderCursor(page, c, r);
        if (!after) break planned;
        turns++;
        if (after.score > 0) return turns;
        expected[c][r] = after.board[c][r];
        const asPlanned = JSON.stringify(after.board) === JSON.stringify(expected) &&
                          same(readBoard(after).open[c][r], turned(board.open[c][r], time));
        if (!asPlanned) break planned;
      }
    }
  }
  throw new Error(`nothing scored after ${mostPlans} plans (within ${STATE_TIMEOUT_MS} ms each)`);
}
