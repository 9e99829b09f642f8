"""The page's site (build-web/site/) as a static web server hands it out, at http://127.0.0.1 (which every
engine takes for a secure context), under a folder of the host's (as a site is put at a sub-path of a
host), from a copy of its own that a test may change or take away. A test may make the host misbehave as
hosts do in the field: drop the connection for a file, answer with an error, send a file cut short (as
during an upload) or with the wrong type, and send headers of its own (a policy) with every answer."""
import hashlib
import http.server
import json
import mimetypes
import os
import re
import shutil
import socketserver
import tempfile
import threading
import urllib.parse

TYPES = {".html": "text/html", ".js": "text/javascript", ".webmanifest": "application/manifest+json",
         ".png": "image/png"}


def site_files(site):
    """The files of the site and the SHA-256 of each, as the build wrote them into its worker."""
    with open(os.path.join(site, "sw.js"), encoding="utf-8") as f:
        return json.loads(re.search(r"^const files = (\{.*\});$", f.read(), re.M).group(1))


class _Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        site = self.server.site
        path = urllib.parse.urlsplit(self.path).path
        if not path.startswith(site.prefix):
            return self.send_error(404)
        name = urllib.parse.unquote(path[len(site.prefix):]) or "index.html"
        site.asked.append(name)
        fault = site.faults.get(name)
        if fault == "drop":
            self.close_connection = True
            return
        if isinstance(fault, int):
            return self.send_error(fault)
        try:
            with open(os.path.join(site.folder, name), "rb") as f:
                body = f.read()
        except OSError:
            return self.send_error(404)
        if fault == "cut":
            body = body[:len(body) // 2]
        kind = fault[1] if isinstance(fault, tuple) else TYPES.get(os.path.splitext(name)[1]) or \
            mimetypes.guess_type(name)[0] or "application/octet-stream"
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        for header, value in site.headers.items():
            self.send_header(header, value)
        self.end_headers()
        self.wfile.write(body)


class SiteServer:
    prefix = "/recorder/setup/"

    def __init__(self, site, headers=None):
        self.folder = tempfile.mkdtemp(prefix="trovix-site.")
        shutil.copytree(site, self.folder, dirs_exist_ok=True)
        # By a file's name in the site: "drop" (the connection closed with no answer), a status such as
        # 404 or 500, "cut" (the first half of its bytes, with 200), or ("type", "text/plain").
        self.faults = {}
        self.headers = dict(headers or {})
        self.asked = []  # the names asked for, in order
        self.server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), _Handler)
        self.server.site = self
        self.server.daemon_threads = True
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}{self.prefix}"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        """The server gone, as where the recorder hangs: a connection to it is refused."""
        if self.thread:
            self.server.shutdown()
            self.server.server_close()
            self.thread.join()
            self.thread = None

    def close(self):
        self.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    def publish_new_version(self, mark):
        """Serves a new version of the page, `mark` in its head, and the new worker a build makes with it
        (the new page's hash in its list)."""
        path = os.path.join(self.folder, "index.html")
        with open(path, "rb") as f:
            old = f.read()
        assert b"<title>Trovix Setup</title>" in old
        new = old.replace(b"<title>Trovix Setup</title>", f"<title>Trovix Setup</title><!-- {mark} -->".encode(), 1)
        with open(path, "wb") as f:
            f.write(new)
        worker = os.path.join(self.folder, "sw.js")
        with open(worker, encoding="utf-8") as f:
            text = f.read()
        for before, after in [(hashlib.sha256(old).hexdigest(), hashlib.sha256(new).hexdigest()),
                              ("const version = '", f"const version = '{mark}-")]:
            assert before in text, f"sw.js has no {before}"
            text = text.replace(before, after)
        with open(worker, "w", encoding="utf-8") as f:
            f.write(text)
