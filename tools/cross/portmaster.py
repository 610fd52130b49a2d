#!/usr/bin/python3
"""Lays out the PortMaster package of the game and zips it.

usage: portmaster.py --out DIR --screenshot BMP CROSS_BUILD...

Each CROSS_BUILD is a handheld build tree (tools/cross/build.sh); the package
holds the game and its libraries for each. In DIR it leaves the package's
folder, sparkwire-portmaster/, and sparkwire.zip, and prints the zip's path:

  Sparkwire.sh, port.json, README.md     the launch script and the port's description
  sparkwire/sparkwire.ARCH               the game for each architecture
  sparkwire/libs.ARCH/                   the libraries it brings beyond the firmware's
  sparkwire/font.ttf, sounds/            what the game reads from its folder
  sparkwire/screenshot.png, gameinfo.xml the frontend's picture and entry
  sparkwire/licenses/                    the game's licence and those of what it brings

The zip lists its entries in order with fixed times, so the same files give
the same bytes.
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


def lay_out(folder, builds, screenshot):
    if folder.exists():
        shutil.rmtree(folder)
    game = folder / 'sparkwire'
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
    copy(first_run / 'font.ttf', game / 'font.ttf')
    for name in SOUNDS:
        copy(first_run / 'sounds' / (name + '.wav'), game / 'sounds' / (name + '.wav'))
    licences = {
        'LICENSE-sparkwire.txt': ROOT / 'LICENSE',
        'LICENSE-dejavu-fonts.txt': ROOT / 'assets' / 'font-licence.txt',
        'LICENSE-sdl12-compat.txt': sysroot / 'usr/share/doc/libsdl1.2-compat/copyright',
        'LICENSE-SDL_ttf.txt': sysroot / 'usr/share/doc/libsdl-ttf2.0-0/copyright',
        'LICENSE-SDL_mixer.txt': sysroot / 'usr/src/sdl-mixer1.2/COPYING',
        'LICENSE-freetype.txt': sysroot / 'usr/src/freetype/docs/FTL.TXT',
    }
    for name, source in licences.items():
        copy(source, game / 'licenses' / name)
    bmp_to_png(screenshot, game / 'screenshot.png', SCREENSHOT_SCALE)
    copy(DIST / 'gameinfo.xml', game / 'gameinfo.xml')

    copy(DIST / 'Sparkwire.sh', folder / 'Sparkwire.sh', 0o755)
    copy(DIST / 'README.md', folder / 'README.md')
    port = json.loads((DIST / 'port.json').read_text())
    port['attr']['arch'] = arches
    (folder / 'port.json').write_text(json.dumps(port, indent=4) + '\n')


def zip_folder(folder, zip_path):
    entries = sorted(p for p in folder.rglob('*'))
    with zipfile.ZipFile(zip_path, 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for path in entries:
            name = path.relative_to(folder).as_posix() + ('/' if path.is_dir() else '')
            info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            info.create_system = 3  # Unix, so that the modes below count
            if path.is_dir():
                info.external_attr = (0o40755 << 16) | 0x10
                archive.writestr(info, b'')
            else:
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
    folder = args.out / 'sparkwire-portmaster'
    lay_out(folder, [b.resolve() for b in args.builds], args.screenshot)
    zip_path = args.out / 'sparkwire.zip'
    zip_folder(folder, zip_path)
    print(os.path.abspath(zip_path))
    return 0


if __name__ == '__main__':
    sys.exit(main())
