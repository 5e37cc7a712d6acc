# SPDX-License-Identifier: GPL-3.0-or-later
"""The site served as a school would serve it: by the project's own web/serve.py, by Debian's
Apache with the site's .htaccess, or by Debian's nginx with the server block docs/web.md gives.
Each listens on localhost, on a free port, from a configuration in a folder of its own, and
logs every request, so that a test can count what the browser asked for.
"""

import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
APACHE = os.environ.get("APACHE", "/usr/sbin/apache2")
NGINX = os.environ.get("NGINX", "/usr/sbin/nginx")
APACHE_MODULES = "/usr/lib/apache2/modules"


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_for_port(port, process, timeout=20):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if process.poll() is not None:
            return False
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=1):
                return True
        except OSError:
            time.sleep(0.05)
    return False


def nginx_server_block():
    """The server block of docs/web.md, as a teacher copies it."""
    with open(os.path.join(SOURCE, "docs", "web.md"), encoding="utf-8") as file:
        blocks = re.findall(r"```nginx\n(.*?)```", file.read(), re.S)
    if len(blocks) != 1:
        raise RuntimeError(f"docs/web.md has {len(blocks)} nginx blocks, not one")
    return blocks[0]


class Server:
    """One server of the site; url is its address, requests() what it was asked for."""

    kind = None

    def __init__(self, site):
        self.site = os.path.abspath(site)
        self.folder = tempfile.mkdtemp(prefix=f"power-product-{self.kind}-")
        self.log = os.path.join(self.folder, "requests.log")
        open(self.log, "w").close()
        self.port = free_port()
        self.url = f"http://localhost:{self.port}/"
        self.process = None
        self.start()

    def start(self):
        raise NotImplementedError

    def _run(self, arguments, **options):
        self.output = open(os.path.join(self.folder, "output.txt"), "wb")
        self.process = subprocess.Popen(arguments, stdin=subprocess.DEVNULL, stdout=self.output,
                                        stderr=subprocess.STDOUT, **options)
        if not wait_for_port(self.port, self.process):
            self.stop()
            with open(self.output.name, encoding="utf-8", errors="replace") as output:
                raise RuntimeError(f"{self.kind} did not start:\n{output.read()[-3000:]}")

    def requests(self):
        """(method, path, status) of each request since the server started."""
        with open(self.log, encoding="utf-8", errors="replace") as log:
            return [tuple(line.split()[:3]) for line in log if line.strip()]

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(10)
        self.process = None

    def close(self):
        self.stop()
        if getattr(self, "output", None):
            self.output.close()
        shutil.rmtree(self.folder, ignore_errors=True)


class ProjectServer(Server):
    kind = "serve.py"

    def start(self):
        self._run([sys.executable, os.path.join(SOURCE, "web", "serve.py"), self.site,
                   "--port", str(self.port), "--log", self.log])


class ApacheServer(Server):
    """Debian's Apache with the modules a Debian site has on and the site's own .htaccess."""

    kind = "apache"

    def start(self):
        modules = ["mpm_event", "authz_core", "unixd", "mime", "dir", "rewrite", "headers",
                   "env", "log_config"]
        # Those Debian builds into apache2 itself are there already.
        built_in = subprocess.run([APACHE, "-l"], capture_output=True, text=True).stdout
        loads = "\n".join(f"LoadModule {name}_module {APACHE_MODULES}/mod_{name}.so"
                          for name in modules if f"mod_{name}.c" not in built_in)
        config = os.path.join(self.folder, "apache2.conf")
        # Started as root, Apache hands its workers to an account of their own.
        account = "User nobody\nGroup nogroup\n" if os.getuid() == 0 else ""
        # An older server's types, which know nothing of WebAssembly, web fonts or app
        # manifests: the site's .htaccess must name what the page needs.
        types = os.path.join(self.folder, "mime.types")
        with open(types, "w", encoding="utf-8") as file:
            file.write("text/html html htm\nimage/png png\nimage/x-icon ico\n"
                       "text/plain txt\ntext/css css\n")
        with open(config, "w", encoding="utf-8") as file:
            file.write(f"""{loads}
{account}ServerRoot "{self.folder}"
ServerName localhost
Listen 127.0.0.1:{self.port}
PidFile "{self.folder}/apache2.pid"
Mutex file:{self.folder}
ErrorLog "{self.folder}/error.log"
LogFormat "%r %>s" requests
CustomLog "{self.log}" requests
TypesConfig "{types}"
DocumentRoot "{self.site}"
<Directory "{self.site}">
  AllowOverride FileInfo Indexes
  Require all granted
</Directory>
""")
        self._run([APACHE, "-f", config, "-DFOREGROUND"],
                  env=dict(os.environ, APACHE_RUN_DIR=self.folder, APACHE_LOCK_DIR=self.folder,
                           APACHE_LOG_DIR=self.folder))

    def requests(self):
        # The request line as the browser sent it, before the folder's rewriting: "GET /
        # HTTP/1.1 200".
        with open(self.log, encoding="utf-8", errors="replace") as log:
            return [(fields[0], fields[1], fields[-1])
                    for fields in (line.split() for line in log) if len(fields) >= 3]


class NginxServer(Server):
    """Debian's nginx with docs/web.md's server block, its root and port set to the test's."""

    kind = "nginx"

    def start(self):
        # On this machine's loopback and a port of the test's own, over plain HTTP: the
        # certificate's lines go, and the folder is the site under test.
        block = re.sub(r"\n\s*(listen|ssl_\w+)\s[^;]*;", "", nginx_server_block())
        block = block.replace("{", f"{{\n    listen 127.0.0.1:{self.port};", 1)
        block = re.sub(r"root\s+[^;]+;", f"root {self.site};", block)
        config = os.path.join(self.folder, "nginx.conf")
        temp = os.path.join(self.folder, "temp")
        os.makedirs(temp)
        with open(config, "w", encoding="utf-8") as file:
            file.write(f"""include /etc/nginx/modules-enabled/*.conf;
pid {self.folder}/nginx.pid;
error_log {self.folder}/error.log;
events {{}}
http {{
  include /etc/nginx/mime.types;
  default_type application/octet-stream;
  client_body_temp_path {temp}/body;
  proxy_temp_path {temp}/proxy;
  fastcgi_temp_path {temp}/fastcgi;
  uwsgi_temp_path {temp}/uwsgi;
  scgi_temp_path {temp}/scgi;
  log_format requests '$request_method $request_uri $status';
  access_log {self.log} requests;
{block}
}}
""")
        # The modules' own settings name them from nginx's own prefix.
        self._run([NGINX, "-e", os.path.join(self.folder, "error.log"), "-c", config,
                   "-g", "daemon off;"])


SERVERS = {"serve.py": ProjectServer, "apache": ApacheServer, "nginx": NginxServer}


def missing(kind):
    """What the server needs and this machine lacks, or None."""
    if kind == "apache" and not os.access(APACHE, os.X_OK):
        return f"{APACHE} (apache2)"
    if kind == "nginx" and not os.access(NGINX, os.X_OK):
        return f"{NGINX} (nginx)"
    return None
