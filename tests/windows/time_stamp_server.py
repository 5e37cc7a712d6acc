#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""An RFC 3161 time-stamping server for the signing test, on this machine's loopback only:
it answers each query POSTed to it with `openssl ts -reply` and the given configuration.

    time_stamp_server.py OPENSSL.cnf PORT_FILE

Writes the port it listens on to PORT_FILE once it listens; runs until it is ended.
"""

import http.server
import subprocess
import sys
import tempfile


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with tempfile.NamedTemporaryFile() as request, tempfile.NamedTemporaryFile() as reply:
            request.write(query)
            request.flush()
            answered = subprocess.run(
                ["openssl", "ts", "-reply", "-config", sys.argv[1], "-queryfile", request.name,
                 "-out", reply.name], capture_output=True)
            body = reply.read() if answered.returncode == 0 else b""
        if not body:
            self.send_error(500, answered.stderr.decode(errors="replace"))
            return
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def main():
    server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
    with open(sys.argv[2], "w", encoding="ascii") as port_file:
        port_file.write(f"{server.server_address[1]}\n")
    server.serve_forever()


if __name__ == "__main__":
    main()
