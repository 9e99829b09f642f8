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
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

from driven_browser import DrivenBrowser


class Chromium(DrivenBrowser):
    """`headless` unless told otherwise (then on the display of DISPLAY, as a user's, which asks before a
    page downloads several files); `scale` the screen's; pages opened from files may read the browser's
    private folder where `file_access`; the network's events kept for the tests where `network_log`."""

    def __init__(self, downloads, screen=None, scripts=True, before_each_page=None, headless=True, scale=1.0,
                 file_access=False, network_log=False):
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
        if network_log:
            options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
        # Downloads go to a folder of the test's own, as the user's settings would send them (DevTools'
        # own download behaviour would replace a file of the same name rather than rename the new one).
        options.add_experimental_option("prefs", {"download.default_directory": downloads,
                                                  "download.prompt_for_download": False})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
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
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)

    def open(self, url):
        self.driver.get(url)

    def script(self, body, *args):
        return self.driver.execute_script(body, *args)

    def click(self, css):
        self.driver.find_element(By.CSS_SELECTOR, css).click()

    # What an element of that id shows, read through WebDriver's own commands (no script of the page's).
    def element_text(self, name):
        return self.driver.find_element(By.ID, name).text

    def element_rect(self, name):
        return self.driver.find_element(By.ID, name).rect

    def element_style(self, name, property_name):
        return self.driver.find_element(By.ID, name).value_of_css_property(property_name)

    def keys(self, *keys):
        actions = ActionChains(self.driver)
        for key in keys:
            actions.key_down(key).key_up(key)
        actions.perform()

    def chord(self, *keys):
        actions = ActionChains(self.driver)
        for key in keys:
            actions.key_down(key)
        for key in reversed(keys):
            actions.key_up(key)
        actions.perform()

    def frame(self, index):
        self.driver.switch_to.frame(index)

    def top(self):
        self.driver.switch_to.default_content()
