#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The site as a server hands it out: the project's web/serve.py, Debian's Apache with the site's
.htaccess, Debian's nginx with docs/web.md's server block.

    python3 tests/web/server_test.py SITE_FOLDER [--server serve.py|apache|nginx]
        [unittest options]

Each file's type, its precompressed copy to a browser that takes one (byte for byte the copy
beside it), its validators and a 304 for each, a page asked for with a query, HTTP/1.1. Reports
itself skipped (77) where the server is not installed.
"""

import email.utils
import http.client
import os
import sys
import unittest

import servers

SITE = None
SERVER = None

# Each file the page and the browser ask for, with the type it must go out with.
TYPES = {
    "/": "text/html",
    "/index.html": "text/html",
    "/power-product.js": "text/javascript",
    "/power-product.wasm": "application/wasm",
    "/design-font.woff2": "font/woff2",
    "/manifest.webmanifest": "application/manifest+json",
    "/sw.js": "text/javascript",
    "/favicon.ico": "image/x-icon",
    "/icon-192.png": "image/png",
    "/LICENSE.txt": "text/plain",
}
# Types a server may name otherwise: Debian's nginx calls JavaScript application/javascript,
# which browsers take alike.
SAME_TYPES = {"text/javascript": {"text/javascript", "application/javascript"},
              "image/x-icon": {"image/x-icon", "image/vnd.microsoft.icon"}}


def file_of(path):
    return os.path.join(SITE, "index.html" if path == "/" else path.lstrip("/"))


class Served(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = SERVER(SITE)

    @classmethod
    def tearDownClass(cls):
        cls.server.close()

    def get(self, path, **headers):
        connection = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=10)
        try:
            connection.request("GET", path, headers=headers)
            response = connection.getresponse()
            return response, response.read()
        finally:
            connection.close()

    def assert_type(self, response, expected):
        kind = response.getheader("Content-Type", "").split(";")[0].strip()
        self.assertIn(kind, SAME_TYPES.get(expected, {expected}))

    def test_each_file_with_its_type_and_its_precompressed_copy(self):
        for path, expected in TYPES.items():
            with self.subTest(path=path):
                response, body = self.get(path)
                self.assertEqual(response.status, 200)
                self.assertEqual(response.version, 11)
                self.assert_type(response, expected)
                self.assertIsNone(response.getheader("Content-Encoding"))
                with open(file_of(path), "rb") as file:
                    self.assertEqual(body, file.read())
                for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
                    if not os.path.exists(file_of(path) + suffix):
                        continue
                    response, body = self.get(path, **{"Accept-Encoding": encoding})
                    self.assertEqual(response.status, 200)
                    self.assertEqual(response.getheader("Content-Encoding"), encoding)
                    self.assert_type(response, expected)
                    with open(file_of(path) + suffix, "rb") as file:
                        self.assertEqual(body, file.read(), f"{path} as {encoding}")
                    self.assertIn("accept-encoding",
                                  response.getheader("Vary", "").lower().replace(" ", ""))

    def test_the_wasm_and_the_page_come_compressed(self):
        for path in ("/", "/power-product.wasm", "/power-product.js"):
            with self.subTest(path=path):
                response, _ = self.get(path, **{"Accept-Encoding": "gzip, deflate, br, zstd"})
                self.assertEqual(response.getheader("Content-Encoding"), "br")

    def test_every_answer_is_checked_back_and_a_check_costs_no_download(self):
        for path in TYPES:
            for encoding in ("br", "identity"):
                with self.subTest(path=path, encoding=encoding):
                    response, _ = self.get(path, **{"Accept-Encoding": encoding})
                    self.assertIn("no-cache", response.getheader("Cache-Control", ""))
                    tag = response.getheader("ETag")
                    modified = response.getheader("Last-Modified")
                    self.assertTrue(tag, "no ETag")
                    self.assertTrue(modified, "no Last-Modified")
                    self.assertIsNotNone(email.utils.parsedate_to_datetime(modified))
                    for validator in ({"If-None-Match": tag}, {"If-Modified-Since": modified}):
                        again, body = self.get(path, **{"Accept-Encoding": encoding},
                                               **validator)
                        self.assertEqual(again.status, 304, validator)
                        self.assertEqual(body, b"")

    def test_a_page_asked_for_with_a_query(self):
        response, body = self.get("/?from=a-link", **{"Accept-Encoding": "identity"})
        self.assertEqual(response.status, 200)
        self.assert_type(response, "text/html")
        with open(file_of("/"), "rb") as file:
            self.assertEqual(body, file.read())

    def test_a_missing_file_is_not_found(self):
        response, _ = self.get("/no-such-file.js")
        self.assertEqual(response.status, 404)


def main():
    global SITE, SERVER
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    SITE = sys.argv.pop(1)
    kind = "serve.py"
    if "--server" in sys.argv[1:-1]:
        at = sys.argv.index("--server")
        kind = sys.argv[at + 1]
        del sys.argv[at:at + 2]
    if kind not in servers.SERVERS:
        sys.exit(f"--server {kind}: one of {', '.join(servers.SERVERS)}")
    lacking = servers.missing(kind)
    if lacking:
        print(f"SKIP: {lacking} is not installed")
        sys.exit(77)
    SERVER = servers.SERVERS[kind]
    unittest.main()


if __name__ == "__main__":
    main()
