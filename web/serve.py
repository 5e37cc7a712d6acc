#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Serves the web build's folder on this machine alone, for a teacher to try it.

    python3 web/serve.py [FOLDER] [--port PORT] [--log FILE]

HTTP/1.1, as a school's web server answers: each file goes out with its MIME type (a browser
compiles .wasm as it arrives only when it is application/wasm), as its precompressed .br or .gz
copy to a browser that takes one, and with its validators (ETag and Last-Modified). Every
answer asks the browser to check back, so that a new build is seen at the next visit, and a
check of an unchanged file is answered 304, with no second download. --log writes a line for
each request: its method, path, status and the answer's bytes, headers included, which the
tests and the benchmark count.
"""

import argparse
import email.utils
import http.server
import os
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".woff2": "font/woff2",
    ".webmanifest": "application/manifest+json; charset=utf-8",
    ".json": "application/json; charset=utf-8",
    ".ico": "image/x-icon",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".txt": "text/plain; charset=utf-8",
}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    log_file = None
    log_lock = threading.Lock()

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
        modified = email.utils.formatdate(status.st_mtime, usegmt=True)
        if self.not_modified(tag, status.st_mtime):
            body.close()
            self.send_response(304)
            self.send_validators(tag, modified)
            self.end_headers()
            return None
        self.send_response(200)
        self.send_validators(tag, modified)
        self.send_header("Content-Type", TYPES[extension])
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(status.st_size))
        self.end_headers()
        return body

    def not_modified(self, tag, mtime):
        # If-None-Match wins over If-Modified-Since where both are sent.
        matches = self.headers.get("If-None-Match")
        if matches is not None:
            return tag in [t.strip() for t in matches.split(",")] or matches.strip() == "*"
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                return int(mtime) <= email.utils.parsedate_to_datetime(since).timestamp()
            except (TypeError, ValueError):
                return False
        return False

    def send_validators(self, tag, modified):
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", modified)
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("X-Content-Type-Options", "nosniff")

    def copyfile(self, source, outputfile):
        # A browser that has what it needs (a service worker's copy, a closed tab) hangs up.
        try:
            super().copyfile(source, outputfile)
        except (BrokenPipeError, ConnectionResetError):
            pass
        finally:
            source.close()

    def send_response(self, code, message=None):
        # One connection carries many requests: nothing of the last answer is kept.
        self.status, self._content_length = code, None
        super().send_response(code, message)

    def end_headers(self):
        # The log's line: the request and what its answer takes on the wire, headers and body.
        if self.log_file:
            headers = sum(len(line) for line in getattr(self, "_headers_buffer", [])) + 2
            body = 0 if self.command == "HEAD" or self.status in (204, 304) else int(
                self._content_length or 0)
            with self.log_lock, open(self.log_file, "a", encoding="utf-8") as log:
                log.write(f"{self.command} {self.path} {self.status} {headers + body}\n")
        super().end_headers()

    def send_header(self, keyword, value):
        if keyword.lower() == "content-length":
            self._content_length = value
        super().send_header(keyword, value)

    _content_length = None
    status = None

    def log_message(self, format, *args):
        if os.environ.get("POWER_PRODUCT_SERVE_LOG"):
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", nargs="?", default="dist/power-product-1.00-web")
    parser.add_argument("--port", type=int, default=8080, help="0 picks a free port")
    parser.add_argument("--log", help="a file to write a line in for each request")
    arguments = parser.parse_args()
    if not os.path.isfile(os.path.join(arguments.folder, "index.html")):
        sys.exit(f"{arguments.folder}: no index.html; build the site first (scripts/build-web.sh)")
    Handler.log_file = arguments.log

    def handler(*a, **k):
        return Handler(*a, directory=arguments.folder, **k)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", arguments.port), handler)
    server.daemon_threads = True
    print(f"Serving {arguments.folder} at http://localhost:{server.server_port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
