"""Chromium as Debian ships it, headless, driven through ChromeDriver by Selenium: the same calls as
marionette.Firefox and webkit.WebKit, so that cases written once run in it too. Downloads go to the
test's folder without asking; a phone's or tablet's screen (width and height in CSS pixels, with touch)
and a page without its script are asked for when it is made.
"""
import os
import shutil
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

from selenium_driven import SeleniumDriven


class Chromium(SeleniumDriven):
    """`headless` unless told otherwise (then on the display of DISPLAY, as a user's, which asks before a
    page downloads several files); `scale` the screen's; pages opened from files may read the browser's
    private folder where `file_access`; the network's events kept for the tests where `network_log`, and the
    pages' console where `console_log`."""
    name = "Chromium"

    def __init__(self, downloads, screen=None, scripts=True, before_each_page=None, headless=True, scale=1.0,
                 file_access=False, network_log=False, console_log=False):
        self.profile = tempfile.mkdtemp(prefix="trovix-chromium.")
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        # Chromium's sandbox cannot run as root, where CI runs.
        for argument in (["--headless=new"] if headless else []) + [
                "--disable-gpu", "--no-first-run", "--disable-sync", "--disable-background-networking",
                "--disable-component-update", "--disable-default-apps", "--window-size=1200,900",
                f"--force-device-scale-factor={scale}", f"--user-data-dir={self.profile}"] + (
                    ["--allow-file-access-from-files"] if file_access else []) + (
                    ["--no-sandbox"] if os.geteuid() == 0 else []):
            options.add_argument(argument)
        if network_log or console_log:
            options.set_capability("goog:loggingPrefs", {**({"performance": "ALL"} if network_log else {}),
                                                         **({"browser": "ALL"} if console_log else {})})
        # Downloads go to a folder of the test's own, as the user's settings would send them (DevTools'
        # own download behaviour would replace a file of the same name rather than rename the new one).
        options.add_experimental_option("prefs", {"download.default_directory": downloads,
                                                  "download.prompt_for_download": False})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.bound_commands()
        self.driver.set_script_timeout(30)
        if screen:
            width, height = screen
            self.cdp("Emulation.setDeviceMetricsOverride", {"width": width, "height": height, "deviceScaleFactor": 3,
                                                           "mobile": True})
            self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        if not scripts:
            self.cdp("Emulation.setScriptExecutionDisabled", {"value": True})
        if before_each_page:
            self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": before_each_page})

    def cdp(self, command, parameters=None):
        """A command of Chromium's DevTools protocol."""
        return self.driver.execute_cdp_cmd(command, parameters or {})

    def close(self):
        self.quit_driver()
        shutil.rmtree(self.profile, ignore_errors=True)
