#!/usr/bin/env python3
"""Writes the list of the built page's files and its service worker.

usage: site_files.py SITE_DIR SERVICE_WORKER_TEMPLATE [LOADING_TEMPLATE]

loading.js (with LOADING_TEMPLATE, the page's web/loading.js): the page's
loader with the sizes of the game's files written in, for its loading bar,
so that it need not ask for them before it fetches the files. files.json: the page's version and the size of each of its files, which the
page reads to show how much of them has arrived. sw.js: the service worker
that keeps those files for playing offline, with that list, the SHA-256 of
each file and the version written in. The version is a digest of the files'
names and bytes, so it changes exactly when a file does, and the browser
then installs the new worker and its files; it keeps only files whose
digest is the one written in.
"""

import hashlib
import json
import os
import sys

MADE_HERE = ("files.json", "sw.js")
PLACEHOLDER = "const SITE = /* written by the build */ null;"
GAME_FILES = ("sparkwire.js", "sparkwire.wasm", "sparkwire.data")
LOADING_PLACEHOLDER = "var GAME_FILE_BYTES = /* written by the build */ {};"


def fill(template, placeholder, line, out):
    """Writes template to out with its line placeholder replaced by line."""
    with open(template, encoding="utf-8") as f:
        text = f.read()
    if placeholder not in text:
        sys.exit(f"site_files.py: {template} has no line '{placeholder}' to fill in")
    with open(out, "w", encoding="utf-8") as f:
        f.write(text.replace(placeholder, line))


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__.strip().splitlines()[2])
    site, template = sys.argv[1], sys.argv[2]
    if len(sys.argv) == 4:
        sizes = {name: os.path.getsize(os.path.join(site, name)) for name in GAME_FILES}
        fill(sys.argv[3], LOADING_PLACEHOLDER, f"var GAME_FILE_BYTES = {json.dumps(sizes)};",
             os.path.join(site, "loading.js"))
    names = sorted(name for name in os.listdir(site)
                   if name not in MADE_HERE and os.path.isfile(os.path.join(site, name)))
    digest = hashlib.sha256()
    files = {}
    digests = {}
    for name in names:
        with open(os.path.join(site, name), "rb") as f:
            content = f.read()
        file_digest = hashlib.sha256(content)
        digest.update(name.encode() + b"\0" + file_digest.digest())
        files[name] = len(content)
        digests[name] = file_digest.hexdigest()
    listing = {"version": digest.hexdigest()[:16], "files": files}

    fill(template, PLACEHOLDER, "const SITE = " + json.dumps({**listing, "sha256": digests}, indent=2) + ";",
         os.path.join(site, "sw.js"))
    with open(os.path.join(site, "files.json"), "w", encoding="utf-8") as f:
        json.dump(listing, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
