"""The page's site (build-web/site/) as a static web server hands it out, at http://127.0.0.1 (which every
engine takes for a secure context), from a copy of its own that a test may change or take away."""
import http.server
import os
import shutil
import socketserver
import tempfile
import threading


class _Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".webmanifest": "application/manifest+json", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


class SiteServer:
    def __init__(self, site):
        self.folder = tempfile.mkdtemp(prefix="trovix-site.")
        shutil.copytree(site, self.folder, dirs_exist_ok=True)
        handler = lambda *args, **kwargs: _Handler(*args, directory=self.folder, **kwargs)
        self.server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
        self.server.daemon_threads = True
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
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
        """Serves a new version of the page, `mark` in its head, and the new worker a build makes with it."""
        for name, old, new in [("index.html", "<title>Trovix Setup</title>", f"<title>Trovix Setup</title><!-- {mark} -->"),
                               ("sw.js", "const version = '", f"const version = '{mark}-")]:
            path = os.path.join(self.folder, name)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            assert old in text, f"{name} has no {old}"
            with open(path, "w", encoding="utf-8") as f:
                f.write(text.replace(old, new, 1))
