#!/usr/bin/env python3
"""Copies a PNG file with its image data deflated at the best level.

usage: compress_png.py IN.png OUT.png

The art generator writes its PNG files uncompressed, to need no compression
library; a web page's icons travel over the network, so the page's copies are
compressed. The pixels stay exactly the same.
"""

import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunks(data):
    at = len(SIGNATURE)
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: compress_png.py IN.png OUT.png")
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    if not data.startswith(SIGNATURE):
        sys.exit(f"compress_png.py: {sys.argv[1]} is not a PNG file")
    pixels = b"".join(body for kind, body in chunks(data) if kind == b"IDAT")
    out = [SIGNATURE]
    for kind, body in chunks(data):
        if kind == b"IDAT":
            if pixels is not None:
                out.append(chunk(b"IDAT", zlib.compress(zlib.decompress(pixels), 9)))
                pixels = None
        else:
            out.append(chunk(kind, body))
    with open(sys.argv[2], "wb") as f:
        f.write(b"".join(out))


if __name__ == "__main__":
    main()
