#!/usr/bin/python3
"""Plays a Classic game in a real window until a circuit has closed, as a
player would: it reads the board off the screen, finds the fewest quarter
turns that join a plug to a bulb, and moves the cursor and turns the tiles
with real key presses, looking at the screen after every press.

usage: board_player.py FRAME_BUFFER WINDOW X Y DEADLINE_SECONDS

FRAME_BUFFER is Xvfb's screen file (-fbdir), WINDOW the game's window and
X, Y the top-left corner of its inside, the picture at 1x. Ends with status 0
once the board shows that a circuit closed (the bulbs still to go went from
10 down to one digit), 1 when the deadline passed first.
"""

import heapq
import struct
import subprocess
import sys
import time

BOARD_X, BOARD_Y, PITCH = 120, 8, 25
COLUMNS, ROWS = 6, 9
UP, RIGHT, DOWN, LEFT = range(4)
STEP = {UP: (0, -1), RIGHT: (1, 0), DOWN: (0, 1), LEFT: (-1, 0)}
# Where each side's wire reaches the edge of a 24 x 24 tile.
EDGE = {UP: (12, 1), RIGHT: (22, 12), DOWN: (12, 22), LEFT: (1, 12)}
# Wires are strongly coloured (by how far power reaches), tiles grey.
WIRE_SATURATION = 37
# Plugs of these rows keep their power for the first 50 s of a game.
POWERED_ROWS = range(4, ROWS)


class Screen:
    def __init__(self, path, x, y):
        self.path, self.x, self.y = path, x, y

    def read(self):
        data = open(self.path, 'rb').read()
        header = struct.unpack('>25I', data[:100])
        self.data, self.pixels, self.line = data, header[0] + header[19] * 12, header[12]
        return self

    def pixel(self, x, y):
        at = self.pixels + (self.y + y) * self.line + (self.x + x) * 4
        b, g, r = self.data[at:at + 3]
        return r, g, b

    def saturation(self, x, y):
        p = self.pixel(x, y)
        return max(p) - min(p)


def sides_of(screen, column, row):
    """The openings of a cell's wire: up, right, down, left."""
    x0, y0 = BOARD_X + PITCH * column, BOARD_Y + PITCH * row
    return tuple(min(screen.saturation(x0 + ex + i, y0 + ey + j)
                     for i in (-1, 0, 1) for j in (-1, 0, 1)) > WIRE_SATURATION
                 for ex, ey in (EDGE[s] for s in range(4)))


def cursor_of(screen):
    """The cell framed by the cursor, whose corners are coloured."""
    found = [(c, r) for c in range(COLUMNS) for r in range(ROWS)
             if min(screen.saturation(BOARD_X + PITCH * c + i, BOARD_Y + PITCH * r + j)
                    for i in (1, 2, 3) for j in (1, 2)) > 50]
    return found[0] if len(found) == 1 else None


def bulbs_to_go_digits(screen):
    """How many digits the counter of bulbs still to go shows."""
    inked = [any(min(screen.pixel(x, y)) > 200 for y in range(74, 92)) for x in range(1, 50)]
    return sum(1 for i, on in enumerate(inked) if on and (i == 0 or not inked[i - 1]))


def look(screen):
    screen.read()
    board = [[sides_of(screen, c, r) for r in range(ROWS)] for c in range(COLUMNS)]
    return board, cursor_of(screen), bulbs_to_go_digits(screen)


def settled_look(screen, deadline, looks=2):
    """The board once that many looks a tenth of a second apart agree: no
    animation is running (a tile turning, tiles falling)."""
    previous, same = look(screen), 1
    while same < looks and time.monotonic() < deadline:
        time.sleep(0.1)
        now = look(screen)
        same = same + 1 if now == previous else 1
        previous = now
    return previous


def drawn(board):
    """The board as text, for a message: the openings of each cell."""
    shapes = {}
    for kind, sides in enumerate([(0, 0, 0, 0), (0, 1, 0, 1), (1, 0, 1, 0), (0, 1, 1, 0),
                                  (0, 1, 1, 1), (0, 0, 1, 1), (1, 1, 1, 0), (1, 1, 1, 1),
                                  (1, 0, 1, 1), (1, 1, 0, 0), (1, 1, 0, 1), (1, 0, 0, 1)]):
        shapes[tuple(bool(v) for v in sides)] = '.-|rT7>+<L^J'[kind]
    return '\n'.join(''.join(shapes.get(board[c][r], '?') for c in range(COLUMNS))
                     for r in range(ROWS))


def turned(sides, quarter_turns):
    """The openings after that many clockwise quarter turns."""
    return tuple(sides[(s - quarter_turns) % 4] for s in range(4))


def turns_needed(sides, a, b):
    for k in range(4):
        if turned(sides, k)[a] and turned(sides, k)[b]:
            return k
    return None


def plan(board):
    """The cells of a path from a powered plug to a bulb and the clockwise
    turns each needs, with the fewest turns in all. The path never goes left
    and never turns back within a column, so it never meets itself."""
    queue = [(0, 0, row, LEFT, ()) for row in POWERED_ROWS]
    heapq.heapify(queue)
    done = set()
    while queue:
        cost, column, row, entry, path = heapq.heappop(queue)
        if column == COLUMNS:
            return path
        if (column, row, entry) in done:
            continue
        done.add((column, row, entry))
        for leave in [RIGHT] + [s for s in (UP, DOWN) if s != entry]:
            k = turns_needed(board[column][row], entry, leave)
            if k is None:
                continue
            steps = path + ((column, row, k),)
            c, r = column + STEP[leave][0], row + STEP[leave][1]
            if c == COLUMNS:
                heapq.heappush(queue, (cost + k, c, r, -1, steps))  # the bulb
            elif 0 <= c and 0 <= r < ROWS:
                heapq.heappush(queue, (cost + k, c, r, (leave + 2) % 4, steps))
    return None


class Keys:
    def __init__(self, window):
        self.window = window

    def __call__(self, action, key):
        subprocess.run(['xdotool', action, '--window', self.window, key], check=True)


def press_until_changed(keys, key, screen, what, deadline):
    """Holds the key until what the screen shows changes, then lets go."""
    before = what(look(screen))
    keys('keydown', key)
    try:
        while time.monotonic() < deadline and what(look(screen)) == before:
            time.sleep(0.01)
    finally:
        keys('keyup', key)


def play(screen, keys, deadline):
    presses = 0
    unplayable = None
    while time.monotonic() < deadline:
        board, cursor, digits = settled_look(screen, deadline)
        if digits == 1:
            # The records rise once the board has settled after the circuit.
            settled_look(screen, deadline, looks=5)
            print('board_player: a circuit closed after %d key presses' % presses)
            return True
        path = plan(board)
        # None: no path at all, or a picture in between (tiles falling after
        # a circuit the deal closed by itself): look again.
        if path is None:
            if board != unplayable:
                print('board_player: no path joins a powered plug to a bulb on\n' +
                      drawn(board), file=sys.stderr)
            unplayable = board
            continue
        turns = [(c, r, k) for c, r, k in path if k != 0]
        if not turns or cursor is None:
            continue  # closed already, or a picture in between: look again
        column, row, k = turns[0]
        presses += 1
        if cursor[0] != column:
            key = 'Right' if cursor[0] < column else 'Left'
            press_until_changed(keys, key, screen, lambda seen: seen[1], deadline)
        elif cursor[1] != row:
            key = 'Down' if cursor[1] < row else 'Up'
            press_until_changed(keys, key, screen, lambda seen: seen[1], deadline)
        else:
            # Three clockwise turns are one the other way.
            key = 'Return' if k == 3 else 'space'
            press_until_changed(keys, key, screen,
                                lambda seen: seen[0][column][row], deadline)
    return False


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    frame_buffer, window, x, y, seconds = sys.argv[1:]
    screen = Screen(frame_buffer, int(x), int(y))
    deadline = time.monotonic() + float(seconds)
    sys.exit(0 if play(screen, Keys(window), deadline) else 1)


if __name__ == '__main__':
    main()
