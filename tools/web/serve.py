#!/usr/bin/env python3
"""Serves the browser version's folder on the loopback address only.

usage: serve.py SITE_DIR [--port N] [--kbit-per-s N] [--caching revalidate|max-age|last-modified]

Only the files in SITE_DIR are served (no listings, nothing outside it), with
the types browsers need (WebAssembly compiles while it streams only when sent
as application/wasm) and gzip when the browser accepts it. Every answer says
to check back (no-cache) and carries a tag of its content, so a browser asks
again each visit and a file it already holds does not travel again. Port 0
asks for any free port. The address is printed once the server listens.
--kbit-per-s sends every answer at that pace, shared by all of them, to try
the page as a player on a slow link gets it. --caching answers as other
ordinary static hosts do, for the tests: max-age lets browsers keep every
file ten minutes without asking (Cache-Control: max-age=600), last-modified
says only when each file last changed, from which browsers guess how long
to keep it.
"""

import argparse
import email.utils
import functools
import gzip
import hashlib
import http.server
import os
import sys
import threading
import time

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".txt": "text/plain; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
}
CHUNK = 4096


class Link:
    """A link of a fixed pace that every answer shares, like a player's line."""

    def __init__(self, kbit_per_s):
        self.bytes_per_s = kbit_per_s * 1000 / 8
        self.lock = threading.Lock()
        self.free_at = time.monotonic()

    def send(self, out, data):
        for at in range(0, len(data), CHUNK):
            chunk = data[at:at + CHUNK]
            with self.lock:
                start = max(self.free_at, time.monotonic())
                self.free_at = start + len(chunk) / self.bytes_per_s
                done = self.free_at
            time.sleep(max(0.0, done - time.monotonic()))
            out.write(chunk)


class SiteHandler(http.server.BaseHTTPRequestHandler):
    server_version = "sparkwire"
    sys_version = ""

    def __init__(self, *args, site, link=None, caching="revalidate", **kwargs):
        self.site = site
        self.link = link
        self.caching = caching
        super().__init__(*args, **kwargs)

    def do_HEAD(self):
        self.respond(send_body=False)

    def do_GET(self):
        self.respond(send_body=True)

    def resolve(self):
        """The file the request names, or None when it names none in the site."""
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if path == "/":
            path = "/index.html"
        name = path.lstrip("/")
        if not name or "/" in name or name.startswith(".") or "\\" in name:
            return None
        file = os.path.join(self.site, name)
        if os.path.splitext(name)[1] not in TYPES or not os.path.isfile(file):
            return None
        return file

    def validators(self, file, body):
        """The headers that tell a browser how long it may keep the file and
        how to ask whether it changed, as this host's caching goes."""
        if self.caching == "last-modified":
            return {"Last-Modified": email.utils.formatdate(os.stat(file).st_mtime, usegmt=True)}
        tag = '"' + hashlib.sha256(body).hexdigest()[:20] + '"'
        keep = "max-age=600" if self.caching == "max-age" else "no-cache"
        return {"ETag": tag, "Cache-Control": keep}

    def unchanged(self, file, validators):
        if "ETag" in validators:
            asked = [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]
            return validators["ETag"] in asked
        since = self.headers.get("If-Modified-Since")
        if not since:
            return False
        try:
            return int(os.stat(file).st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp()
        except (TypeError, ValueError):
            return False

    def respond(self, send_body):
        file = self.resolve()
        if file is None:
            self.send_error(404)
            return
        with open(file, "rb") as f:
            body = f.read()
        validators = self.validators(file, body)
        if self.unchanged(file, validators):
            self.send_response(304)
            for name, value in validators.items():
                self.send_header(name, value)
            self.end_headers()
            return
        gzipped = "gzip" in self.headers.get("Accept-Encoding", "")
        if gzipped:
            body = gzip.compress(body, compresslevel=6, mtime=0)
        self.send_response(200)
        for name, value in validators.items():
            self.send_header(name, value)
        self.send_header("Content-Type", TYPES[os.path.splitext(file)[1]])
        self.send_header("Content-Length", str(len(body)))
        if gzipped:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("X-Content-Type-Options", "nosniff")
        self.end_headers()
        if not send_body:
            return
        if self.link:
            self.link.send(self.wfile, body)
        else:
            self.wfile.write(body)

    def log_message(self, format, *args):
        pass  # quiet: the terminal shows the address and nothing else


def main():
    parser = argparse.ArgumentParser(description="Serve Sparkwire's web page on 127.0.0.1.")
    parser.add_argument("site", help="the folder of the built page (build-web/site)")
    parser.add_argument("--port", type=int, default=8642, help="port to listen on (0: any free one)")
    parser.add_argument("--kbit-per-s", type=int, default=0,
                        help="send answers at this pace, as over a slow link (0: at full speed)")
    parser.add_argument("--caching", choices=("revalidate", "max-age", "last-modified"),
                        default="revalidate",
                        help="what answers say of keeping them (revalidate: ask again every visit)")
    args = parser.parse_args()
    site = os.path.realpath(args.site)
    if not os.path.isfile(os.path.join(site, "index.html")):
        sys.exit(f"serve.py: no built page in {args.site} (index.html is missing)")
    link = Link(args.kbit_per_s) if args.kbit_per_s > 0 else None
    handler = functools.partial(SiteHandler, site=site, link=link, caching=args.caching)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    except OSError as error:
        sys.exit(f"serve.py: cannot listen on 127.0.0.1:{args.port}: {error.strerror}")
    print(f"Sparkwire is served at http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
