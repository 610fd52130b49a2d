#!/usr/bin/python3
"""Checks that every #include in src/ runs down the game's layers.

Each room of src/ may include its own headers and those of the rooms listed
for it here, all of them lower; nothing includes upwards. The board's rules
in particular never draw, sound, read the clock or read input: the play
loops show what the rules do.

usage: check_layers.py [SRC_DIR]
"""

import pathlib
import re
import sys

# Bottom first.
MAY_INCLUDE = {
    'platform': set(),
    'core': set(),
    'input': {'core', 'platform'},
    'sound': {'core'},
    'persist': {'core'},
    'board': {'core', 'persist'},
    'gfx': {'core', 'input', 'platform', 'sound'},
    'modes': {'board', 'core', 'gfx', 'input', 'persist', 'platform', 'sound'},
    'app': {'board', 'core', 'gfx', 'input', 'modes', 'persist', 'platform', 'sound'},
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([a-z_]+)/[^"]+"', re.MULTILINE)


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[1] / 'src')
    faults = []
    for path in sorted(src.rglob('*')):
        if path.suffix not in ('.h', '.cpp'):
            continue
        room = path.relative_to(src).parts[0]
        if room not in MAY_INCLUDE:
            faults.append('%s: a room the layers do not know; add it to %s' % (path, __file__))
            continue
        for included in INCLUDE.findall(path.read_text()):
            if included != room and included not in MAY_INCLUDE[room]:
                faults.append('%s: %s/ may not include %s/' % (path.relative_to(src.parent), room, included))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
