#!/usr/bin/python3
"""Lays out the PortMaster port of the game and zips it.

usage: portmaster.py --out DIR --screenshot BMP CROSS_BUILD...

Each CROSS_BUILD is a handheld build tree (tools/cross/build.sh); the port
holds the game and its libraries for each. In DIR it leaves the port in the
form PortMaster's repository of ports takes, ports/sparkwire/, and
sparkwire.zip made from it, and prints the zip's path.

The port's folder (DIR/ports/sparkwire):

  port.json, README.md, screenshot.png,  what PortMaster's client and the
  gameinfo.xml                           frontend show of the port
  Sparkwire.sh                           the launch script
  sparkwire/sparkwire.ARCH               the game for each architecture
  sparkwire/libs.ARCH/                   the libraries it brings beyond the firmware's
  sparkwire/font.ttf, sounds/            what the game reads from its folder
  sparkwire/licenses/                    the game's licence and those of what it brings

The zip is the port as PortMaster hands it to a device, and as a player
unzips it into ports/: the launch script and the game's folder, nothing
else. The port's description goes into the game's folder (README.md as
sparkwire.md, the others by their names), where the client and the frontend
look for it once the port is installed. Its entries are in order with fixed
times, so the same files give the same bytes.
"""

import argparse
import json
import os
import pathlib
import shutil
import struct
import subprocess
import sys
import zipfile
import zlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
DIST = ROOT / 'dist' / 'portmaster'
SOUNDS = ['select', 'lose', 'win', 'rotate', 'closed', 'bgm']
SCREENSHOT_SCALE = 2  # the frontend asks for at least 640 x 480


def cache_value(build, name):
    for line in (build / 'CMakeCache.txt').read_text().splitlines():
        if line.startswith(name + ':'):
            return line.split('=', 1)[1]
    sys.exit('portmaster: %s names no %s; is it a handheld build?' % (build, name))


def bmp_to_png(bmp_path, png_path, scale):
    """An uncompressed 24- or 32-bit BMP as an RGB PNG, each pixel scale x scale."""
    data = bmp_path.read_bytes()
    offset, = struct.unpack_from('<I', data, 10)
    width, height, _, bits, compression = struct.unpack_from('<iiHHI', data, 18)
    if data[:2] != b'BM' or bits not in (24, 32) or compression != 0:
        sys.exit('portmaster: %s is not an uncompressed 24- or 32-bit BMP' % bmp_path)
    step = bits // 8
    stride = (width * bits + 31) // 32 * 4
    rows = []
    for y in range(abs(height)):
        source = offset + (abs(height) - 1 - y if height > 0 else y) * stride
        line = bytearray()
        for x in range(width):
            b, g, r = data[source + x * step:source + x * step + 3]
            line += bytes((r, g, b)) * scale
        rows.extend([b'\0' + bytes(line)] * scale)

    def chunk(kind, body):
        return (struct.pack('>I', len(body)) + kind + body +
                struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff))
    header = struct.pack('>IIBBBBB', width * scale, abs(height) * scale, 8, 2, 0, 0, 0)
    png_path.write_bytes(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
                         chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) + chunk(b'IEND', b''))


def copy(source, target, mode=0o644):
    target.parent.mkdir(parents=True, exist_ok=True)
    shutil.copyfile(source, target)
    target.chmod(mode)


PORT = 'sparkwire'
SCRIPT = 'Sparkwire.sh'
# Where each file at the top of the port's folder goes in the zip.
DESCRIPTION_IN_ZIP = {
    'port.json': PORT + '/port.json',
    'README.md': PORT + '/' + PORT + '.md',
    'screenshot.png': PORT + '/screenshot.png',
    'gameinfo.xml': PORT + '/gameinfo.xml',
    SCRIPT: SCRIPT,
}


def lay_out(folder, builds, screenshot):
    if folder.exists():
        shutil.rmtree(folder)
    game = folder / PORT
    arches = []
    for build in builds:
        arch = cache_value(build, 'SPARKWIRE_DEVICE_ARCH')
        strip = cache_value(build, 'CMAKE_STRIP')
        run = build / 'run'
        arches.append(arch)
        copy(run / 'sparkwire', game / ('sparkwire.' + arch), 0o755)
        for library in sorted((run / ('libs.' + arch)).iterdir()):
            copy(library, game / ('libs.' + arch) / library.name)
        subprocess.run([strip, '--strip-unneeded', str(game / ('sparkwire.' + arch))] +
                       [str(p) for p in sorted((game / ('libs.' + arch)).iterdir())], check=True)
    first_run = builds[0] / 'run'
    sysroot = pathlib.Path(cache_value(builds[0], 'SPARKWIRE_SYSROOT'))
    sources = pathlib.Path(cache_value(builds[0], 'SPARKWIRE_SOURCES'))
    copy(first_run / 'font.ttf', game / 'font.ttf')
    for name in SOUNDS:
        copy(first_run / 'sounds' / (name + '.wav'), game / 'sounds' / (name + '.wav'))
    licences = {
        'LICENSE-sparkwire.txt': ROOT / 'LICENSE',
        'LICENSE-dejavu-fonts.txt': ROOT / 'assets' / 'font-licence.txt',
        'LICENSE-sdl12-compat.txt': sources / 'sdl12-compat/debian/copyright',
        'LICENSE-SDL_ttf.txt': sysroot / 'usr/share/doc/libsdl-ttf2.0-0/copyright',
        'LICENSE-SDL_mixer.txt': sources / 'sdl-mixer1.2/COPYING',
        'LICENSE-freetype.txt': sources / 'freetype/docs/FTL.TXT',
    }
    for name, source in licences.items():
        copy(source, game / 'licenses' / name)

    bmp_to_png(screenshot, folder / 'screenshot.png', SCREENSHOT_SCALE)
    copy(DIST / 'gameinfo.xml', folder / 'gameinfo.xml')
    copy(DIST / SCRIPT, folder / SCRIPT, 0o755)
    copy(DIST / 'README.md', folder / 'README.md')
    port = json.loads((DIST / 'port.json').read_text())
    port['attr']['arch'] = arches
    (folder / 'port.json').write_text(json.dumps(port, indent=4) + '\n')


def zip_entries(folder):
    """(name in the zip, file) for every file of the port's folder."""
    entries = []
    for path in sorted(p for p in folder.rglob('*') if p.is_file()):
        name = path.relative_to(folder).as_posix()
        if '/' not in name:
            if name not in DESCRIPTION_IN_ZIP:
                sys.exit('portmaster: %s has no place in the zip' % path)
            name = DESCRIPTION_IN_ZIP[name]
        entries.append((name, path))
    return sorted(entries)


def zip_folder(folder, zip_path):
    entries = zip_entries(folder)
    folders = sorted({'/'.join(name.split('/')[:depth]) + '/'
                      for name, _ in entries for depth in range(1, name.count('/') + 1)})
    with zipfile.ZipFile(zip_path, 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for name in sorted(folders + [name for name, _ in entries]):
            info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            info.create_system = 3  # Unix, so that the modes below count
            if name.endswith('/'):
                info.external_attr = (0o40755 << 16) | 0x10
                archive.writestr(info, b'')
            else:
                path = dict(entries)[name]
                info.external_attr = (0o100000 | (path.stat().st_mode & 0o777)) << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                archive.writestr(info, path.read_bytes())


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--out', type=pathlib.Path, required=True)
    parser.add_argument('--screenshot', type=pathlib.Path, required=True,
                        help='the picture for the frontend, a BMP of the game screen')
    parser.add_argument('builds', type=pathlib.Path, nargs='+', help='handheld build trees')
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    shutil.rmtree(args.out / 'sparkwire-portmaster', ignore_errors=True)  # an older layout's
    folder = args.out / 'ports' / PORT
    lay_out(folder, [b.resolve() for b in args.builds], args.screenshot)
    zip_path = args.out / 'sparkwire.zip'
    zip_folder(folder, zip_path)
    print(os.path.abspath(zip_path))
    return 0


if __name__ == '__main__':
    sys.exit(main())
