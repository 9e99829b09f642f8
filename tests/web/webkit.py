"""WebKit, the engine of Safari and of every browser on an iPhone or iPad, as Debian ships it: WebKitGTK's
MiniBrowser, driven through WebKitWebDriver (webkit2gtk-driver) by Selenium, on the display of DISPLAY.
It saves downloads into the download folder of its home, both the test's own. The same calls as
marionette.Firefox, so that the page's cases run in either.
"""
import inspect
import os
import shutil
import tempfile

from selenium import webdriver
from selenium.webdriver.webkitgtk.options import Options
from selenium.webdriver.webkitgtk.service import Service

from selenium_driven import SeleniumDriven

MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
DRIVER = "/usr/bin/WebKitWebDriver"


def start_driver(options):
    """Selenium 4.8 (Debian 12) takes the driver's path as `executable_path` only; 4.24 (Debian 13) only
    through a Service. Its commands go over one kept connection: Debian 12's Selenium makes one for each
    command by default, and the driver never closes its end of one that the other end closed, so that a
    suite's few thousand commands use up the 1,024 descriptors a process may have open on a fresh Debian
    (the driver then stops answering, at some command)."""
    parameters = inspect.signature(webdriver.WebKitGTK).parameters
    kept = {"keep_alive": True} if "keep_alive" in parameters else {}
    if "service" in parameters:
        return webdriver.WebKitGTK(service=Service(DRIVER), options=options, **kept)
    return webdriver.WebKitGTK(executable_path=DRIVER, options=options, **kept)


class WebKit(SeleniumDriven):
    name = "WebKit"

    def __init__(self, downloads, width=1200, height=900, javascript=True):
        # The browser is started by the driver, with this process's environment: a home of its own, whose
        # download folder (as the desktop's user folders name it) is `downloads`.
        self.home = tempfile.mkdtemp(prefix="trovix-webkit.")
        os.makedirs(os.path.join(self.home, ".config"))
        with open(os.path.join(self.home, ".config", "user-dirs.dirs"), "w") as folders:
            folders.write(f'XDG_DOWNLOAD_DIR="{downloads}"\n')
        saved = {name: os.environ.get(name) for name in ["HOME", "XDG_CONFIG_HOME"]}
        os.environ["HOME"] = self.home
        os.environ.pop("XDG_CONFIG_HOME", None)
        try:
            options = Options()
            options.binary_location = MINIBROWSER
            options.add_argument("--automation")
            if not javascript:
                options.add_argument("--enable-javascript=false")
            self.driver = start_driver(options)
        finally:
            for name, value in saved.items():
                if value is None:
                    os.environ.pop(name, None)
                else:
                    os.environ[name] = value
        self.bound_commands()
        self.driver.set_window_rect(width=width, height=height)

    def close(self):
        self.quit_driver()
        shutil.rmtree(self.home, ignore_errors=True)
