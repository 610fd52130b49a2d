#!/usr/bin/python3
"""The PortMaster port as a device receives it: what the zip holds, that the
game finds every library it needs in it or in any firmware, that it asks no
more of the firmware's C library and C++ runtime than the oldest firmware
PortMaster runs on has and the port's README says, and that its data is the
desktop game's.

usage: portmaster_test.py ZIP NATIVE_RUN_DIR
"""

import json
import pathlib
import re
import stat
import sys
import unittest
import zipfile

import elf_file

SOUNDS = ['bgm', 'closed', 'lose', 'rotate', 'select', 'win']
LIBRARIES = ['libSDL-1.2.so.0', 'libSDL_mixer-1.2.so.0', 'libSDL_ttf-2.0.so.0', 'libfreetype.so.6']
LICENCES = ['LICENSE-SDL_mixer.txt', 'LICENSE-SDL_ttf.txt', 'LICENSE-dejavu-fonts.txt',
            'LICENSE-freetype.txt', 'LICENSE-sdl12-compat.txt', 'LICENSE-sparkwire.txt']
DESCRIPTION = ['port.json', 'sparkwire.md', 'screenshot.png', 'gameinfo.xml']
# What any firmware that runs PortMaster has: glibc's libraries and GCC's C++
# runtime. SDL 2 is loaded by sdl12-compat at run time, not linked.
FIRMWARE = {'libc.so.6', 'libm.so.6', 'libdl.so.2', 'libpthread.so.0', 'librt.so.1',
            'ld-linux-aarch64.so.1', 'ld-linux-armhf.so.3', 'libstdc++.so.6', 'libgcc_s.so.1'}
# The oldest firmware PortMaster runs on is ArkOS, on Ubuntu 19.10: glibc
# 2.30 and the C++ runtime of GCC 9 (libstdc++6 9.2.1). What a program may
# ask of each library there, by the family of its symbol versions: GCC 9.1
# brought GLIBCXX_3.4.26 and CXXABI_1.3.12, and libgcc_s has had GCC_7.0.0
# since GCC 7.
OLDEST_FIRMWARE = {'GLIBC': '2.30', 'GLIBCXX': '3.4.26', 'CXXABI': '1.3.12', 'GCC': '7.0.0'}
LIBRARY_BUDGET = 1_500_000  # bytes of libraries per architecture

ZIP_PATH = NATIVE_RUN = None


def key(version):
    return tuple(int(part) for part in version.split('.'))


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.zip = zipfile.ZipFile(ZIP_PATH)
        cls.names = set(cls.zip.namelist())
        cls.arches = json.loads(cls.zip.read('sparkwire/port.json'))['attr']['arch']
        cls.elves = {name: elf_file.Elf(cls.zip.read(name)) for name in sorted(cls.names)
                     if cls.zip.read(name).startswith(b'\x7fELF')}

    def read(self, name):
        return self.zip.read(name)

    def mode(self, name):
        return self.zip.getinfo(name).external_attr >> 16

    def test_holds_the_launch_script_the_game_and_its_data_and_nothing_else(self):
        self.assertTrue(self.arches, 'port.json names no architecture')
        self.assertLessEqual(set(self.arches), {'aarch64', 'armhf'})
        files = {'Sparkwire.sh', 'sparkwire/font.ttf'}
        files |= {'sparkwire/' + name for name in DESCRIPTION}
        files |= {'sparkwire/sounds/%s.wav' % name for name in SOUNDS}
        files |= {'sparkwire/licenses/' + name for name in LICENCES}
        for arch in self.arches:
            files.add('sparkwire/sparkwire.' + arch)
            files |= {'sparkwire/libs.%s/%s' % (arch, name) for name in LIBRARIES}
        self.assertEqual({n for n in self.names if not n.endswith('/')}, files)
        for name in ['Sparkwire.sh'] + ['sparkwire/sparkwire.' + a for a in self.arches]:
            self.assertTrue(self.mode(name) & stat.S_IXUSR, name + ' is not executable')
        for name in files:
            self.assertTrue(stat.S_ISREG(self.mode(name)), name + ' is not a plain file')

    def test_launch_script_starts_the_game_the_portmaster_way(self):
        script = self.read('Sparkwire.sh').decode()
        self.assertTrue(script.startswith('#!/bin/bash\n'))
        for needed in ['source "$controlfolder/control.txt"', 'get_controls',
                       'GAMEDIR="/$directory/ports/sparkwire"', 'GAME="sparkwire.${DEVICE_ARCH}"',
                       'libs.${DEVICE_ARCH}', 'SDL_GAMECONTROLLERCONFIG="$sdl_controllerconfig"',
                       'SDL12COMPAT_USE_GAME_CONTROLLERS=1', '$GPTOKEYB "$GAME"',
                       '$ESUDO chmod +x "$GAMEDIR/$GAME"', 'pm_finish']:
            self.assertIn(needed, script)

    def test_every_library_needed_is_in_the_package_or_in_any_firmware(self):
        for arch in self.arches:
            libraries = {}
            for name in LIBRARIES:
                elf = self.elves['sparkwire/libs.%s/%s' % (arch, name)]
                self.assertEqual(elf.dynamic(elf_file.DT_SONAME), [name])
                libraries[name] = elf
            game = self.elves['sparkwire/sparkwire.' + arch]
            for owner, elf in [('the game', game)] + list(libraries.items()):
                missing = set(elf.dynamic(elf_file.DT_NEEDED)) - set(libraries) - FIRMWARE
                self.assertFalse(missing, '%s (%s) needs %s' % (owner, arch, sorted(missing)))
            size = sum(self.zip.getinfo('sparkwire/libs.%s/%s' % (arch, n)).file_size
                       for n in LIBRARIES)
            print('%s: libraries %d bytes, game %d bytes' % (
                arch, size, self.zip.getinfo('sparkwire/sparkwire.' + arch).file_size))
            self.assertLess(size, LIBRARY_BUDGET)

    def test_libraries_are_looked_for_beside_the_game_never_in_a_build_folder(self):
        for name, elf in self.elves.items():
            for path in elf.dynamic(elf_file.DT_RUNPATH) + elf.dynamic(elf_file.DT_RPATH):
                for folder in path.split(':'):
                    self.assertTrue(folder.startswith('$ORIGIN'), '%s looks in %s' % (name, folder))

    def test_asks_no_more_of_the_firmware_than_the_oldest_has_and_the_readme_says(self):
        newest = {}
        for name, elf in self.elves.items():
            needs = {family: elf_file.newest(elf, family) for family in OLDEST_FIRMWARE}
            print(name, 'needs', ', '.join(n for n in needs.values() if n))
            for family, need in needs.items():
                if need:
                    version = need.split('_', 1)[1]
                    self.assertLessEqual(key(version), key(OLDEST_FIRMWARE[family]), name)
                    newest[family] = max(newest.get(family, version), version, key=key)
        # The README says what the port really needs, not a guess.
        readme = self.read('sparkwire/sparkwire.md').decode()
        stated = re.search(r'glibc (\d+\.\d+) or newer', readme)
        self.assertIsNotNone(stated, 'the README states no glibc')
        self.assertEqual(stated.group(1), newest['GLIBC'])
        self.assertIn('GLIBCXX_' + newest['GLIBCXX'], readme)

    def test_the_data_is_the_desktop_games(self):
        native = pathlib.Path(NATIVE_RUN)
        self.assertEqual(self.read('sparkwire/font.ttf'), (native / 'font.ttf').read_bytes())
        for name in SOUNDS:
            self.assertEqual(self.read('sparkwire/sounds/%s.wav' % name),
                             (native / 'sounds' / (name + '.wav')).read_bytes(), name)
        for name in LICENCES:
            self.assertGreater(len(self.read('sparkwire/licenses/' + name)), 100, name)


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    ZIP_PATH, NATIVE_RUN = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
