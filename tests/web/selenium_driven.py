"""What the drivers of the engines that Selenium reaches share (chromium.Chromium, webkit.WebKit): the
calls of the page's cases, over a Selenium driver in `self.driver`."""
import subprocess

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.remote.remote_connection import RemoteConnection
from urllib3.exceptions import TimeoutError as NoAnswer

from driven_browser import DrivenBrowser

# Every command ends: Selenium waits for the driver's answer with no bound of its own, so a browser that
# stops answering would hold the run until ctest's time-out, naming nothing. A page's load is bounded
# below that (the driver's own default is 300 s), so that the driver's word on it comes first.
ANSWER_SECONDS = 60
PAGE_LOAD_SECONDS = 30
RemoteConnection.set_timeout(ANSWER_SECONDS)  # for the connections made from here on


class BrowserStoppedAnswering(AssertionError):
    """The browser gave no answer to a command in time (a failure of the case, not an error of the test)."""


class SeleniumDriven(DrivenBrowser):
    driver = None
    name = "the browser"

    def bound_commands(self):
        """Once `self.driver` is made: a command left unanswered fails its case, naming it; and every later
        command fails at once, naming that one, rather than waiting again."""
        execute = self.driver.execute
        self.unanswered = None

        def bounded(command, params=None):
            if self.unanswered:
                raise BrowserStoppedAnswering(f"{self.name} stopped answering earlier, at {self.unanswered}")
            try:
                return execute(command, params)
            except NoAnswer as error:
                self.unanswered = f"{command} {str(params)[:160]}"
                raise BrowserStoppedAnswering(f"{self.name} gave no answer in {ANSWER_SECONDS} s to {self.unanswered}") \
                    from error
        self.driver.execute = bounded
        self.driver.set_page_load_timeout(PAGE_LOAD_SECONDS)

    def quit_driver(self):
        """The driver and its browser ended; one that stopped answering, by its process (Selenium's own
        ending would ask it first, with no bound)."""
        if not self.unanswered:
            return self.driver.quit()
        process = self.driver.service.process
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()

    def open(self, url):
        self.driver.get(url)

    def script(self, body, *args):
        return self.driver.execute_script(body, *args)

    def click(self, css):
        self.driver.find_element(By.CSS_SELECTOR, css).click()

    def back(self):
        self.driver.back()

    def choose_file(self, css, path):
        """The file input chooses the file at `path`, as the user picks it."""
        self.driver.find_element(By.CSS_SELECTOR, css).send_keys(path)

    # What an element of that id shows, read through WebDriver's own commands (no script of the page's).
    def element_text(self, name):
        return self.driver.find_element(By.ID, name).text

    def element_rect(self, name):
        return self.driver.find_element(By.ID, name).rect

    def element_style(self, name, property_name):
        return self.driver.find_element(By.ID, name).value_of_css_property(property_name)

    def element_attribute(self, name, attribute):
        return self.driver.find_element(By.ID, name).get_attribute(attribute)

    def element_enabled(self, name):
        return self.driver.find_element(By.ID, name).is_enabled()

    def keys(self, *keys):
        """Presses each key (a character, or a WebDriver key code such as "\\ue004" for Tab) in turn, on
        whatever has the focus."""
        actions = ActionChains(self.driver)
        for key in keys:
            actions.key_down(key).key_up(key)
        actions.perform()

    def chord(self, *keys):
        """Holds each key down in turn (Shift, say, then an arrow), then lets them go."""
        actions = ActionChains(self.driver)
        for key in keys:
            actions.key_down(key)
        for key in reversed(keys):
            actions.key_up(key)
        actions.perform()

    def frame(self, index):
        """Scripts, clicks and keys go to the page in the frame of that index."""
        self.driver.switch_to.frame(index)

    def top(self):
        self.driver.switch_to.default_content()
