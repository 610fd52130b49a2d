#!/usr/bin/python3
"""The PortMaster package as a device receives it: what the zip holds, that
the game finds every library it needs in it or in any firmware, that it loads
on the glibc the package promises, and that its data is the desktop game's.

usage: portmaster_test.py ZIP NATIVE_RUN_DIR
"""

import io
import json
import pathlib
import re
import stat
import sys
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / 'tools' / 'cross'))
import elf_versions  # noqa: E402

SOUNDS = ['bgm', 'closed', 'lose', 'rotate', 'select', 'win']
LIBRARIES = ['libSDL-1.2.so.0', 'libSDL_mixer-1.2.so.0', 'libSDL_ttf-2.0.so.0', 'libfreetype.so.6']
LICENCES = ['LICENSE-SDL_mixer.txt', 'LICENSE-SDL_ttf.txt', 'LICENSE-dejavu-fonts.txt',
            'LICENSE-freetype.txt', 'LICENSE-sdl12-compat.txt', 'LICENSE-sparkwire.txt']
# What any firmware that runs PortMaster has: glibc's libraries. SDL 2 is
# loaded by sdl12-compat at run time, not linked.
FIRMWARE = {'libc.so.6', 'libm.so.6', 'libdl.so.2', 'libpthread.so.0', 'librt.so.1',
            'ld-linux-aarch64.so.1', 'ld-linux-armhf.so.3'}
LIBRARY_BUDGET = 1_500_000  # bytes of libraries per architecture

ZIP_PATH = NATIVE_RUN = None


def newest(versions):
    return max(versions, key=elf_versions.version_key) if versions else '-'


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.zip = zipfile.ZipFile(ZIP_PATH)
        cls.names = set(cls.zip.namelist())
        cls.port = json.loads(cls.zip.read('port.json'))
        cls.arches = cls.port['attr']['arch']

    def read(self, name):
        return self.zip.read(name)

    def mode(self, name):
        return self.zip.getinfo(name).external_attr >> 16

    def test_holds_the_launch_script_the_game_and_its_data_and_nothing_else(self):
        self.assertTrue(self.arches, 'port.json names no architecture')
        files = {'Sparkwire.sh', 'port.json', 'README.md', 'sparkwire/font.ttf',
                 'sparkwire/screenshot.png', 'sparkwire/gameinfo.xml'}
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

    def test_port_json_describes_the_port_as_portmaster_reads_it(self):
        attr = self.port['attr']
        self.assertEqual(self.port['version'], 2)
        self.assertEqual(self.port['name'], pathlib.Path(ZIP_PATH).name)
        self.assertEqual(self.port['items'], ['Sparkwire.sh', 'sparkwire'])
        for item in self.port['items']:
            self.assertTrue(item in self.names or item + '/' in self.names, item)
        self.assertEqual(attr['title'], 'Sparkwire')
        self.assertIn('puzzle', attr['genres'])
        self.assertIs(attr['rtr'], True)
        self.assertIsNone(attr['runtime'])
        self.assertTrue(attr['desc'] and attr['inst'] and attr['porter'])
        self.assertLessEqual(set(self.arches), {'aarch64', 'armhf'})

    def test_launch_script_starts_the_game_the_portmaster_way(self):
        script = self.read('Sparkwire.sh').decode()
        self.assertTrue(script.startswith('#!/bin/bash\n'))
        for needed in ['source "$controlfolder/control.txt"', 'get_controls',
                       'GAMEDIR="/$directory/ports/sparkwire"', 'cd "$GAMEDIR"',
                       'libs.${DEVICE_ARCH}', 'SDL_GAMECONTROLLERCONFIG="$sdl_controllerconfig"',
                       'SDL12COMPAT_USE_GAME_CONTROLLERS=1', '$GPTOKEYB "sparkwire.${DEVICE_ARCH}"',
                       '"./sparkwire.${DEVICE_ARCH}"', 'pm_finish']:
            self.assertIn(needed, script)

    def test_every_library_needed_is_in_the_package_or_in_any_firmware(self):
        for arch in self.arches:
            libraries = {}
            for name in LIBRARIES:
                elf = elf_versions.Elf(self.read('sparkwire/libs.%s/%s' % (arch, name)))
                self.assertEqual(elf.dynamic(elf_versions.DT_SONAME), [name])
                libraries[name] = elf
            game = elf_versions.Elf(self.read('sparkwire/sparkwire.' + arch))
            for owner, elf in [('the game', game)] + list(libraries.items()):
                missing = set(elf.dynamic(elf_versions.DT_NEEDED)) - set(libraries) - FIRMWARE
                self.assertFalse(missing, '%s (%s) needs %s' % (owner, arch, sorted(missing)))
            size = sum(self.zip.getinfo('sparkwire/libs.%s/%s' % (arch, n)).file_size
                       for n in LIBRARIES)
            print('%s: libraries %d bytes, game %d bytes' % (
                arch, size, self.zip.getinfo('sparkwire/sparkwire.' + arch).file_size))
            self.assertLess(size, LIBRARY_BUDGET)

    def test_loads_on_the_glibc_the_package_promises_and_needs_no_libstdcxx(self):
        readme = self.read('README.md').decode()
        promised = re.search(r'glibc (\d+\.\d+) or newer', readme)
        self.assertIsNotNone(promised, 'README.md states no glibc')
        promised = 'GLIBC_' + promised.group(1)
        self.assertIn('carries its own C++ runtime', readme)
        for name in sorted(self.names):
            data = self.read(name)
            if not data.startswith(b'\x7fELF'):
                continue
            elf = elf_versions.Elf(data)
            glibc, glibcxx = elf_versions.newest(elf, 'GLIBC'), elf_versions.newest(elf, 'GLIBCXX')
            print('%s needs %s, %s' % (name, glibc, glibcxx))
            self.assertLessEqual(elf_versions.version_key(glibc),
                                 elf_versions.version_key(promised), name)
            self.assertEqual(glibcxx, '-', name)

    def test_the_data_is_the_desktop_games(self):
        native = pathlib.Path(NATIVE_RUN)
        self.assertEqual(self.read('sparkwire/font.ttf'), (native / 'font.ttf').read_bytes())
        for name in SOUNDS:
            self.assertEqual(self.read('sparkwire/sounds/%s.wav' % name),
                             (native / 'sounds' / (name + '.wav')).read_bytes(), name)
        png = self.read('sparkwire/screenshot.png')
        self.assertEqual(png[:8], b'\x89PNG\r\n\x1a\n')
        width, height = int.from_bytes(png[16:20], 'big'), int.from_bytes(png[20:24], 'big')
        self.assertGreaterEqual((width, height), (640, 480))
        game = ElementTree.parse(io.BytesIO(self.read('sparkwire/gameinfo.xml'))).find('game')
        self.assertEqual(game.findtext('path'), './Sparkwire.sh')
        self.assertIn(game.findtext('image').lstrip('./'), self.names)
        for name in LICENCES:
            self.assertGreater(len(self.read('sparkwire/licenses/' + name)), 100, name)


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    ZIP_PATH, NATIVE_RUN = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
