#!/usr/bin/python3
"""The port as PortMaster's repository of ports takes it, by the rules its
pull-request check applies, and the zip made from it as PortMaster's own
release build would make it.

The rules, as PortMaster's packaging guide and its check state them:
- A port is a folder named by its port name (lower-case letters, digits,
  dots and underscores), holding port.json, README.md, screenshot.png (or
  .jpg, at least 640 x 480), gameinfo.xml, a launch script (*.sh) and the
  port's own folder of the same name; a cover may join them. Anything else
  at the top is an unknown file, and no launch script belongs inside the
  folders. No file may reach 90 MiB (those are split in the repository).
- port.json is an object of the known fields; its name is the port name
  with .zip; its items are plain names inside the port (the script and the
  folder); its genres come from PortMaster's list; a port that is ready to
  run says how it is installed.
- gameinfo.xml is a gameList of game entries with only the frontend's
  fields, each with a path, a name and an image; the path names the launch
  script ("./Script.sh"), and every launch script has an entry; the image
  is "./folder/file", a folder of the port and a picture at its top (where
  the release build takes it from before it moves it into that folder).
- The zip a device gets holds the launch script and the port's folder and
  nothing else: the pictures, gameinfo.xml and port.json go into the folder
  under their names, README.md as PORTNAME.md.

usage: portmaster_rules_test.py PORT_FOLDER ZIP
"""

import json
import pathlib
import re
import struct
import sys
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

PORT_FOLDER = ZIP_PATH = None
PORT_NAME = re.compile(r'[a-z0-9][a-z0-9._]*')
DESCRIPTION_FILES = {
    'readme': re.compile(r'readme\.md', re.I),
    'screenshot': re.compile(r'screenshot\.(png|jpg)', re.I),
    'cover': re.compile(r'cover\.([a-z0-9]+\.)?(png|jpg)', re.I),
    'port.json': re.compile(r'port\.json', re.I),
    'gameinfo': re.compile(r'gameinfo\.xml', re.I),
}
REQUIRED = {'readme', 'screenshot', 'port.json', 'gameinfo', 'script', 'folder'}
LARGEST_FILE = 90 * 1024 * 1024
PORT_JSON_FIELDS = {'version', 'name', 'items', 'items_opt', 'attr'}
PORT_JSON_ATTRS = {'title', 'desc', 'inst', 'genres', 'porter', 'image', 'rtr', 'exp', 'runtime',
                   'reqs', 'arch'}
GENRES = {'action', 'adventure', 'arcade', 'casino/card', 'fps', 'platformer', 'puzzle', 'racing',
          'rhythm', 'rpg', 'simulation', 'sports', 'strategy', 'visual novel', 'other'}
GAMEINFO_REQUIRED = {'path', 'name', 'image'}
GAMEINFO_FIELDS = GAMEINFO_REQUIRED | {'desc', 'releasedate', 'developer', 'publisher', 'genre',
                                       'players'}


def kind(path):
    if path.is_dir():
        return 'folder'
    for name, pattern in DESCRIPTION_FILES.items():
        if pattern.fullmatch(path.name):
            return name
    if path.name.lower().endswith('.sh'):
        return 'script'
    return 'unknown'


def png_size(data):
    if data[:8] != b'\x89PNG\r\n\x1a\n' or data[12:16] != b'IHDR':
        return None
    return struct.unpack('>II', data[16:24])


class RepositoryForm(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.port = pathlib.Path(PORT_FOLDER)
        cls.top = {path.name: kind(path) for path in cls.port.iterdir() if path.name != '.gitignore'}

    def named(self, wanted):
        return sorted(name for name, found in self.top.items() if found == wanted)

    def test_the_folder_holds_what_a_port_must_and_nothing_unknown(self):
        self.assertRegex(self.port.name, PORT_NAME)
        self.assertEqual(REQUIRED - set(self.top.values()), set())
        self.assertEqual(self.named('unknown'), [])
        self.assertIn(self.port.name, self.named('folder'))
        for folder in self.named('folder'):
            self.assertRegex(folder, PORT_NAME)
        for path in self.port.rglob('*'):
            self.assertTrue(path.is_dir() or path.is_file() and not path.is_symlink(), path)
            if path.is_file():
                self.assertLess(path.stat().st_size, LARGEST_FILE, path)
                if path.parent != self.port:
                    self.assertFalse(path.name.lower().endswith('.sh'),
                                     '%s: a launch script inside the port\'s folders' % path)

    def test_the_screenshot_is_at_least_640_by_480(self):
        shot, = self.named('screenshot')
        size = png_size((self.port / shot).read_bytes())
        self.assertIsNotNone(size, shot + ' is no PNG')
        self.assertGreaterEqual(size[0], 640)
        self.assertGreaterEqual(size[1], 480)

    def test_port_json_names_the_port_and_what_it_holds(self):
        info = json.loads((self.port / 'port.json').read_text())
        self.assertIsInstance(info, dict)
        self.assertLessEqual(set(info), PORT_JSON_FIELDS)
        self.assertLessEqual(set(info['attr']), PORT_JSON_ATTRS)
        self.assertEqual(info['version'], 2)
        self.assertEqual(info['name'], self.port.name + '.zip')
        self.assertEqual(sorted(info['items']), sorted(self.named('script') + self.named('folder')))
        for item in info['items'] + (info['items_opt'] or []):
            self.assertTrue(item and not item.startswith(('/', '../')) and '/../' not in item, item)
        attr = info['attr']
        self.assertTrue(attr['title'] and attr['desc'] and attr['porter'])
        self.assertTrue(attr['genres'])
        self.assertLessEqual({genre.casefold() for genre in attr['genres']}, GENRES)
        self.assertTrue(attr['rtr'] is not True or attr['inst'], 'ready to run, but no "inst"')
        self.assertIsInstance(attr['arch'], list)

    def test_gameinfo_gives_the_frontend_an_entry_for_each_launch_script(self):
        root = ElementTree.parse(self.port / 'gameinfo.xml').getroot()
        self.assertEqual(root.tag, 'gameList')
        scripts = set(self.named('script'))
        for game in root:
            self.assertEqual(game.tag, 'game')
            fields = {item.tag: (item.text or '').strip() for item in game}
            self.assertLessEqual(set(fields), GAMEINFO_FIELDS)
            for tag in GAMEINFO_REQUIRED:
                self.assertTrue(fields.get(tag), 'gameinfo.xml: no %s' % tag)
            path = fields['path']
            self.assertTrue(path.startswith('./'), path)
            self.assertIn(path[2:], scripts, 'gameinfo.xml names no launch script of the port')
            scripts.discard(path[2:])
            image = fields['image']
            self.assertTrue(image.startswith('./') and '/' in image[2:], image)
            folder, picture = image[2:].rsplit('/', 1)
            self.assertTrue((self.port / folder).is_dir(), image)
            self.assertTrue((self.port / picture).is_file(), image)
        self.assertEqual(scripts, set(), 'launch scripts without an entry in gameinfo.xml')


class ZipForm(unittest.TestCase):
    def test_holds_the_launch_script_and_the_folder_with_the_description_inside(self):
        port = pathlib.Path(PORT_FOLDER)
        expected = {}
        for path in port.rglob('*'):
            if not path.is_file():
                continue
            name = path.relative_to(port).as_posix()
            if '/' not in name:
                found = kind(path)
                if found == 'readme':
                    name = '%s/%s.md' % (port.name, port.name)
                elif found in ('screenshot', 'cover', 'port.json', 'gameinfo'):
                    name = '%s/%s' % (port.name, name)
            expected[name] = path.read_bytes()
        with zipfile.ZipFile(ZIP_PATH) as archive:
            files = {info.filename: archive.read(info) for info in archive.infolist()
                     if not info.is_dir()}
            top = {name.split('/')[0] + ('/' if '/' in name else '') for name in archive.namelist()}
        scripts = [name for name in top if name.endswith('.sh')]
        self.assertEqual(top, set(scripts) | {port.name + '/'})
        self.assertEqual(sorted(files), sorted(expected))
        for name in files:
            self.assertEqual(files[name], expected[name], name)


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    PORT_FOLDER, ZIP_PATH = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
