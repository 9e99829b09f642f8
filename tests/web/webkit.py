"""WebKit, the engine of Safari and of every browser on an iPhone or iPad, as Debian ships it: WebKitGTK's
MiniBrowser, driven through WebKitWebDriver (webkit2gtk-driver) by Selenium, on the display of DISPLAY.
It saves downloads into the download folder of its home, both the test's own. The same calls as
marionette.Firefox, so that the page's cases run in either.
"""
import os
import shutil
import tempfile

from selenium import webdriver
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.webkitgtk.options import Options

from driven_browser import DrivenBrowser

MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"


class WebKit(DrivenBrowser):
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
            self.driver = webdriver.WebKitGTK(executable_path="/usr/bin/WebKitWebDriver", options=options)
        finally:
            for name, value in saved.items():
                if value is None:
                    os.environ.pop(name, None)
                else:
                    os.environ[name] = value
        self.driver.set_window_rect(width=width, height=height)

    def close(self):
        self.driver.quit()
        shutil.rmtree(self.home, ignore_errors=True)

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
        """Presses each key (a character, or a WebDriver key code such as "\\ue004" for Tab) in turn, on
        whatever has the focus."""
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
