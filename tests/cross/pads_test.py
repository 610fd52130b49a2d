#!/usr/bin/python3
"""A handheld's pad in the handheld build: a session played with a standard
pad's controls by name (SDL 2's controller layout, as the PortMaster port
reads the device's pad) by the handheld build's replay tool under qemu gives
the very state lines the desktop's replay tool gives for the same session
played with the keys in their places.

usage: pads_test.py HANDHELD_REPLAY HANDHELD_RUN_DIR NATIVE_REPLAY NATIVE_RUN_DIR
"""

import json
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

ARGS = None

# Start Classic, move right (the d-pad) and down (the stick), music off,
# volume down, leave the game and take the exit entry: each control with the
# key or console button in its place.
SESSION = [
    (300, 'PAD_A', 'SPACE'), (1000, 'PAD_RIGHT', 'RIGHT'), (1200, 'PAD_STICK_DOWN', 'DOWN'),
    (1400, 'PAD_LB', 'JOY10'), (1600, 'PAD_LT', 'RALT'), (2000, 'PAD_Y', 'ESCAPE'),
    (3000, 'PAD_UP', 'UP'), (3300, 'PAD_A', 'SPACE'),
]
HOLD_MS = {'PAD_LT': 20}
STATES_AT = [900, 1700, 2600]
GIVE_UP_AT = 60000  # a session that missed the exit entry ends here


def script(use_pad):
    lines = []
    for at, pad, key in SESSION:
        control = pad if use_pad else key
        lines += [(at, 'down ' + control), (at + HOLD_MS.get(pad, 100), 'up ' + control)]
    lines += [(at, 'state') for at in STATES_AT] + [(GIVE_UP_AT, 'end')]
    return ''.join('%d %s\n' % line for line in sorted(lines, key=lambda line: line[0]))


def replay(tool, run_dir, text):
    with tempfile.TemporaryDirectory(prefix='sparkwire-pads-') as folder:
        work = pathlib.Path(folder)
        (work / 'font.ttf').symlink_to(pathlib.Path(run_dir).resolve() / 'font.ttf')
        (work / 'sounds').symlink_to(pathlib.Path(run_dir).resolve() / 'sounds')
        (work / 'script.txt').write_text(text)
        done = subprocess.run([tool, 'script.txt'], cwd=work, capture_output=True, timeout=600,
                              env=dict(os.environ, SDL_VIDEODRIVER='dummy', SDL_AUDIODRIVER='dummy'))
        return done.returncode, done.stdout.decode().splitlines(), done.stderr.decode()


class HandheldPad(unittest.TestCase):
    def test_a_pad_session_on_the_handheld_build_plays_as_the_keys_do_on_the_desktop(self):
        handheld_replay, handheld_run, native_replay, native_run = ARGS
        status, pad_states, errors = replay(handheld_replay, handheld_run, script(True))
        self.assertEqual(status, 0, errors)
        status, key_states, errors = replay(native_replay, native_run, script(False))
        self.assertEqual(status, 0, errors)
        self.assertEqual(pad_states, key_states)
        # The pad did play: a game started, the cursor moved, the music
        # stopped, the volume went down, and (the game left) the exit entry
        # ended the program.
        states = [json.loads(line) for line in pad_states]
        self.assertEqual(len(states), len(STATES_AT) + 1)
        self.assertEqual(states[0]['level'], 1)
        self.assertEqual((states[1]['cursorColumn'], states[1]['cursorRow']), (1, 1))
        self.assertEqual(states[1]['musicOn'], 0)
        self.assertLess(states[1]['volume'], 128)
        self.assertLess(states[-1]['t'], GIVE_UP_AT)


if __name__ == '__main__':
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    ARGS = [os.path.abspath(arg) for arg in sys.argv[1:]]
    unittest.main(argv=sys.argv[:1], verbosity=2)
