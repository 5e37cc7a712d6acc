#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Serves the web build's folder on this machine alone, for a teacher to try it.

    python3 web/serve.py [FOLDER] [--port PORT]

Each file goes out with its MIME type (a browser compiles .wasm as it arrives only when it is
application/wasm), and as its precompressed .br or .gz copy to a browser that takes one.
Every answer asks the browser to check back, so that a new build is seen at the next reload,
and carries a validator (ETag), so that checking back costs no second download: the service
worker's copies, made as the page is first opened, come from the browser's own cache.
"""

import argparse
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json; charset=utf-8",
    ".json": "application/json; charset=utf-8",
    ".ico": "image/x-icon",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".txt": "text/plain; charset=utf-8",
}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()
            path = os.path.join(path, "index.html")
        extension = os.path.splitext(path)[1]
        if not os.path.isfile(path) or extension not in TYPES:
            self.send_error(404, "Not found")
            return None
        accepted = {
            part.split(";", 1)[0].strip()
            for part in self.headers.get("Accept-Encoding", "").split(",")
        }
        encoding = None
        for name, suffix in ENCODINGS:
            if name in accepted and os.path.isfile(path + suffix):
                encoding, path = name, path + suffix
                break
        body = open(path, "rb")
        status = os.fstat(body.fileno())
        tag = f'"{status.st_size:x}-{status.st_mtime_ns:x}"'
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            body.close()
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Cache-Control", "no-cache")
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("ETag", tag)
        self.send_header("Content-Type", TYPES[extension])
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(status.st_size))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return body

    def copyfile(self, source, outputfile):
        # A browser that has what it needs (a service worker's copy, a closed tab) hangs up.
        try:
            super().copyfile(source, outputfile)
        except (BrokenPipeError, ConnectionResetError):
            pass
        finally:
            source.close()

    def log_message(self, format, *args):
        if os.environ.get("POWER_PRODUCT_SERVE_LOG"):
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", nargs="?", default="dist/power-product-1.00-web")
    parser.add_argument("--port", type=int, default=8080, help="0 picks a free port")
    arguments = parser.parse_args()
    if not os.path.isfile(os.path.join(arguments.folder, "index.html")):
        sys.exit(f"{arguments.folder}: no index.html; build the site first (scripts/build-web.sh)")
    handler = lambda *a, **k: Handler(*a, directory=arguments.folder, **k)  # noqa: E731
    server = http.server.ThreadingHTTPServer(("127.0.0.1", arguments.port), handler)
    print(f"Serving {arguments.folder} at http://localhost:{server.server_port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
