# SPDX-License-Identifier: GPL-3.0-or-later
"""Firefox driven through WebDriver BiDi, the protocol its remote agent speaks on a WebSocket.

Debian has no geckodriver, and needs none: Firefox started with --remote-debugging-port
listens for BiDi itself. The WebSocket client is python3-websocket.
"""

import json
import os
import re
import shutil
import subprocess
import tempfile
import time

try:
    import websocket
except ImportError:  # reported by the caller
    websocket = None


class BiDiError(RuntimeError):
    pass


def value_of(remote):
    """A BiDi remote value as the Python value it stands for; a node or a window stays as sent."""
    kind = remote.get("type")
    if kind in ("undefined", "null"):
        return None
    if kind in ("string", "boolean"):
        return remote["value"]
    if kind == "number":
        value = remote["value"]
        return float(value) if isinstance(value, str) else value
    if kind in ("array", "set"):
        return [value_of(item) for item in remote.get("value", [])]
    if kind == "object":
        return {key if isinstance(key, str) else value_of(key): value_of(item)
                for key, item in remote.get("value", [])}
    return remote


class Firefox:
    """One headless Firefox with a profile of its own, and its BiDi session."""

    def __init__(self, binary, prefs=None, system_access=False, timeout=60, environment=None):
        self.profile = tempfile.mkdtemp(prefix="power-product-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w", encoding="utf-8") as f:
            for name, value in (prefs or {}).items():
                f.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        self.log_path = os.path.join(self.profile, "firefox.log")
        arguments = [binary, "--headless", "--no-remote", "--profile", self.profile,
                     "--remote-debugging-port=0"]
        if system_access:
            arguments.append("--remote-allow-system-access")
        with open(self.log_path, "w", encoding="utf-8") as log:
            self.process = subprocess.Popen(
                arguments + ["about:blank"], stdin=subprocess.DEVNULL, stdout=log,
                stderr=subprocess.STDOUT,
                env=dict(os.environ, MOZ_CRASHREPORTER_DISABLE="1", **(environment or {})))
        self.socket = None
        self.next_id = 0
        try:
            address = self._wait_for_address(timeout)
            # No Origin header: the remote agent refuses one it was not told to expect.
            self.socket = websocket.create_connection(
                address + "/session", suppress_origin=True, timeout=timeout)
            self.command("session.new", {"capabilities": {}})
        except Exception:
            self.close()
            raise

    def _wait_for_address(self, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with open(self.log_path, encoding="utf-8", errors="replace") as log:
                found = re.search(r"WebDriver BiDi listening on (ws://\S+)", log.read())
            if found:
                return found.group(1)
            if self.process.poll() is not None:
                break
            time.sleep(0.05)
        raise BiDiError(f"Firefox's remote agent did not start:\n{self.log_tail()}")

    def log_tail(self, lines=20):
        with open(self.log_path, encoding="utf-8", errors="replace") as log:
            return "".join(log.readlines()[-lines:])

    def command(self, method, params=None):
        """Sends one command and returns its result; the events in between are passed over."""
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method,
                                     "params": params or {}}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") != self.next_id:
                continue
            if message.get("type") == "error":
                raise BiDiError(f"{method}: {message.get('error')}: {message.get('message')}")
            return message["result"]

    def call(self, context, function, arguments=(), await_promise=False):
        """Calls a JavaScript function in a browsing context; its result as a Python value."""
        result = self.command("script.callFunction", {
            "functionDeclaration": function, "target": {"context": context},
            "arguments": [self.remote(a) for a in arguments], "awaitPromise": await_promise})
        if result["type"] == "exception":
            details = result["exceptionDetails"]
            raise BiDiError(f"{details.get('text')}\n{json.dumps(details.get('stackTrace'))}")
        return value_of(result["result"])

    @staticmethod
    def remote(value):
        if value is None:
            return {"type": "null"}
        if isinstance(value, bool):
            return {"type": "boolean", "value": value}
        if isinstance(value, (int, float)):
            return {"type": "number", "value": value}
        if isinstance(value, str):
            return {"type": "string", "value": value}
        raise TypeError(f"cannot pass {value!r} to the page")

    def contexts(self, scope=None):
        params = {"moz:scope": scope} if scope else {}
        return self.command("browsingContext.getTree", params)["contexts"]

    def close(self):
        if self.socket is not None:
            try:
                self.command("browser.close")
            except Exception:
                pass
            self.socket.close()
            self.socket = None
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(10)
        shutil.rmtree(self.profile, ignore_errors=True)
