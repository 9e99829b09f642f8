"""What the drivers of the engines that Selenium reaches share (chromium.Chromium, webkit.WebKit): the
calls of the page's cases, over a Selenium driver in `self.driver`."""
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

from driven_browser import DrivenBrowser


class SeleniumDriven(DrivenBrowser):
    driver = None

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
