"""Firefox driven through its own remote protocol, Marionette, with nothing but Python's library: no
driver to fetch (geckodriver is not in Debian), the browser Debian ships (firefox-esr), headless, with a
profile of its own that downloads without asking and reaches for nothing on the network by itself.

A message is its length in decimal, a colon and a JSON array: [0, id, command, parameters] asks,
[1, id, error, result] answers.
"""
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time

from driven_browser import DrivenBrowser

ELEMENT = "element-6066-11e4-a52e-4f735466cecf"

# Firefox's own traffic, turned off: updates, telemetry, safe browsing lists, captive portal and
# connectivity checks, recommendations. The page's tests look for requests of the page's own.
QUIET_PREFERENCES = {
    "app.update.enabled": False,
    "app.update.auto": False,
    "browser.aboutwelcome.enabled": False,
    "browser.newtabpage.enabled": False,
    "browser.startup.page": 0,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "browser.safebrowsing.update.enabled": False,
    "browser.shell.checkDefaultBrowser": False,
    "datareporting.healthreport.uploadEnabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.enabled": False,
    "toolkit.telemetry.unified": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "network.dns.disablePrefetch": True,
    "network.prefetch-next": False,
    "extensions.update.enabled": False,
    "extensions.getAddons.cache.enabled": False,
    "extensions.systemAddon.update.enabled": False,
    "media.gmp-manager.updateEnabled": False,
    "browser.region.update.enabled": False,
    "browser.topsites.contile.enabled": False,
    "services.settings.server": "",
    "remote.prefs.recommended": True,
}


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class MarionetteError(Exception):
    pass


class Firefox(DrivenBrowser):
    def __init__(self, downloads, width=1200, height=900, binary="/usr/bin/firefox-esr"):
        self.profile = tempfile.mkdtemp(prefix="trovix-firefox.")
        self.port = free_port()
        preferences = dict(QUIET_PREFERENCES)
        preferences.update({
            "marionette.port": self.port,
            "browser.download.dir": downloads,
            "browser.download.folderList": 2,
            "browser.download.useDownloadDir": True,
            "browser.download.always_ask_before_handling_new_types": False,
            "browser.download.start_downloads_in_tmp_dir": False,
            "browser.download.alwaysOpenPanel": False,
            "browser.helperApps.neverAsk.saveToDisk": "application/octet-stream",
        })
        with open(os.path.join(self.profile, "user.js"), "w") as user:
            for name, value in preferences.items():
                user.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        environment = dict(os.environ, MOZ_HEADLESS="1", MOZ_HEADLESS_WIDTH=str(width), MOZ_HEADLESS_HEIGHT=str(height))
        self.process = subprocess.Popen(
            [binary, "--headless", "--marionette", "--no-remote", "--profile", self.profile],
            env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.socket = self._connect()
        self.next_id = 0
        self._read()  # the greeting: which protocol
        self.send("WebDriver:NewSession", {"capabilities": {"alwaysMatch": {"acceptInsecureCerts": False}}})

    def _connect(self, timeout=60):
        deadline = time.monotonic() + timeout
        while True:
            try:
                return socket.create_connection(("127.0.0.1", self.port), timeout=60)
            except OSError:
                if time.monotonic() > deadline or self.process.poll() is not None:
                    raise
                time.sleep(0.1)

    def _read(self):
        length = b""
        while not length.endswith(b":"):
            byte = self.socket.recv(1)
            if not byte:
                raise MarionetteError("Firefox closed the connection")
            length += byte
        size = int(length[:-1])
        body = b""
        while len(body) < size:
            piece = self.socket.recv(size - len(body))
            if not piece:
                raise MarionetteError("Firefox closed the connection")
            body += piece
        return json.loads(body)

    def send(self, command, parameters=None):
        self.next_id += 1
        message = json.dumps([0, self.next_id, command, parameters or {}]).encode()
        self.socket.sendall(str(len(message)).encode() + b":" + message)
        while True:
            kind, answered, error, result = self._read()
            if kind == 1 and answered == self.next_id:
                break
        if error:
            raise MarionetteError(f"{command}: {error.get('error')}: {error.get('message')}")
        return result.get("value") if isinstance(result, dict) and "value" in result else result

    def close(self):
        try:
            self.send("Marionette:Quit", {"flags": ["eForceQuit"]})
        except (OSError, MarionetteError):
            pass
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.socket.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    # ---- What the tests ask ----
    def open(self, url):
        self.send("WebDriver:Navigate", {"url": url})

    def script(self, body, *args):
        return self.send("WebDriver:ExecuteScript", {"script": body, "args": list(args)})

    def element(self, css):
        return self.send("WebDriver:FindElement", {"using": "css selector", "value": css})[ELEMENT]

    def click(self, css):
        self.send("WebDriver:ElementClick", {"id": self.element(css)})

    def back(self):
        self.send("WebDriver:Back")

    def choose_file(self, css, path):
        """The file input chooses the file at `path`, as the user picks it."""
        self.send("WebDriver:ElementSendKeys", {"id": self.element(css), "text": path})

    # What an element of that id shows, read through WebDriver's own commands (no script of the page's).
    def element_text(self, name):
        return self.send("WebDriver:GetElementText", {"id": self.element("#" + name)})

    def element_style(self, name, property_name):
        return self.send("WebDriver:GetElementCSSValue", {"id": self.element("#" + name), "propertyName": property_name})

    def element_attribute(self, name, attribute):
        return self.send("WebDriver:GetElementAttribute", {"id": self.element("#" + name), "name": attribute})

    def element_enabled(self, name):
        return self.send("WebDriver:IsElementEnabled", {"id": self.element("#" + name)})

    def keys(self, *keys):
        """Presses each key (a character, or a WebDriver key code such as "\\ue004" for Tab) in turn, on
        whatever has the focus."""
        actions = []
        for key in keys:
            actions += [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
        self.send("WebDriver:PerformActions", {"actions": [{"type": "key", "id": "keyboard", "actions": actions}]})
        self.send("WebDriver:ReleaseActions")

    def chord(self, *keys):
        """Holds each key down in turn (Shift, say, then an arrow), then lets them go."""
        actions = [{"type": "keyDown", "value": key} for key in keys] + [{"type": "keyUp", "value": key} for key in reversed(keys)]
        self.send("WebDriver:PerformActions", {"actions": [{"type": "key", "id": "keyboard", "actions": actions}]})
        self.send("WebDriver:ReleaseActions")

    def frame(self, index):
        """Scripts, clicks and keys go to the page in the frame of that index."""
        self.send("WebDriver:SwitchToFrame", {"id": index})

    def top(self):
        self.send("WebDriver:SwitchToFrame", {"id": None})
