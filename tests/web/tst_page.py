#!/usr/bin/python3
"""The page in headless Chromium, driven as a user would: both commands byte for byte for every choice,
the restore of the sample files through the folder of an earlier visit, a refused write, the keyboard,
the clock, every control where the description puts it at 100 % and 150 %, the downloads where the
browser cannot write a folder, no request to any network, and no accessibility fault axe-core finds.

The folder picker cannot be answered in a headless browser: a folder in the browser's origin-private
folder stands in for the card (it is the same kind of handle a picked folder is), "card" unless the page
is told another (window.cardName), as a second card.

    tst_page.py PAGE FIXTURES_DIR AXE_SCRIPT
"""
import datetime
import json
import os
import re
import shutil
import sys
import tempfile
import time
import unittest
import urllib.parse

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from chromium import Chromium
from page_facts import (CRLF, check_download_sentence, description_in, radios_by_caption, check_one_column, device_text, downloads_arrived, layout_of,
                        sample_saved_choices, stamps_between)

PAGE, FIXTURES, AXE = sys.argv[1:4]
del sys.argv[1:4]
URL = "file://" + os.path.abspath(PAGE)
RADIO = radios_by_caption(description_in(PAGE))


def stand_in(name):
    """The script of tests/web/stand_ins/NAME.js: what stands in for a part of the browser (its folder
    picker, a card's troubles, a later visit's permissions) or watches the page, run before the page's
    own scripts, or in it."""
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "stand_ins", name + ".js"), encoding="utf-8") as f:
        return f.read()

# The choices as the window shows them, and the values the recorder reads for them.
MOTION = {"Enable": "1", "Disable": "0"}
FRAME_SIZE = {"2160P": "0", "1440P": "1", "1080P": "2"}
FREQUENCY = {"50Hz": "1", "60Hz": "0"}


def checked_after_restoring(names):
    """The choices checked after a start that checked the defaults, then `names`: motion, frame size,
    frequency."""
    checked = ["Enable", "2160P", "50Hz"]
    for name in names:
        checked[0 if name in MOTION else 1 if name in FRAME_SIZE else 2] = name
    return checked


def saved_after_restoring(names):
    """What "Create configuration file" saves after a start that checked the defaults, then `names`."""
    motion, frame_size, frequency = checked_after_restoring(names)
    return f"MotionSensitivity={MOTION[motion]}\r\nVideoSize={FRAME_SIZE[frame_size]}\r\nFlicker={FREQUENCY[frequency]}"

PICK_PRIVATE_FOLDER = stand_in("pick_private_folder")
# A second card.
CARD_B = "window.cardName = 'card-b';"
PERMISSION_REFUSED = stand_in("permission_refused")
PERMISSION_DISMISSED = stand_in("permission_dismissed")
PERMISSION_NOT_ASKED = stand_in("permission_not_asked")
# A browser whose file handles cannot be renamed (no move()), as Chromium's before it had it.
NO_MOVE = "delete FileSystemFileHandle.prototype.move; delete FileSystemHandle.prototype.move;"
PROMPT_UNTIL_ASKED = stand_in("prompt_until_asked")
CARD_OF_TROUBLES = stand_in("card_of_troubles")
NO_FOLDER_ACCESS = "delete window.showDirectoryPicker; delete Window.prototype.showDirectoryPicker;"
WATCH_TIMERS = stand_in("watch_timers")
# A browser that does not say when a page is first painted (as some do not).
NO_PAINT_REPORTS = "Object.defineProperty(PerformanceObserver, 'supportedEntryTypes', {get: () => ['mark']});"
HOLD_CORE = stand_in("hold_core")

LIST_AND_READ = stand_in("list_and_read")
EMPTY_AND_FILL = stand_in("empty_and_fill")


class Browser(Chromium):
    """Chromium as the page's tests drive it (chromium.Chromium: headless unless told otherwise, a phone's
    or tablet's `screen` with touch when told), its downloads in a folder of its own, pages from files
    let into its private folder, which stands in for cards, and its network's events kept."""

    def __init__(self, scale=1.0, headless=True, screen=None):
        self.downloads = tempfile.mkdtemp(prefix="trovix-downloads.")
        super().__init__(self.downloads, screen=screen, headless=headless, scale=scale, file_access=True, network_log=True)
        self.injected = None

    def open(self, inject=PICK_PRIVATE_FOLDER, ready=True, url=URL):
        if inject != self.injected:
            if self.injected:
                self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": self.script_id})
            self.script_id = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": inject})["identifier"]
            self.injected = inject
        self.driver.get(url)
        if ready:
            WebDriverWait(self.driver, 20).until(lambda d: d.execute_script("return document.body.dataset.ready === 'true'"))

    def card(self, name="card"):
        files = self.driver.execute_async_script(LIST_AND_READ, name)
        return {name: bytes(b).decode("latin-1") if b != "folder" else b for name, b in files.items()}

    def fill_card(self, files, folders=(), name="card"):
        if not self.driver.current_url.startswith("file:"):
            self.open()  # the private folder belongs to the page's origin
        files = {name: list(text.encode("latin-1")) for name, text in files.items()}
        self.assert_ok(self.driver.execute_async_script(EMPTY_AND_FILL, name, files, list(folders)))

    def remove_card(self, name="card"):
        self.assert_ok(self.driver.execute_async_script(
            "const [name, done] = arguments; navigator.storage.getDirectory()"
            ".then((root) => root.removeEntry(name, {recursive: true})).then(() => done('ok'), (e) => done(String(e)));",
            name))

    def picker_calls(self):
        return self.driver.execute_script("return window.pickerCalls")

    def notice(self):
        element = self.element("notice")
        return element.text if element.is_displayed() else ""

    def commands_done(self):
        return int(self.driver.execute_script("return document.body.dataset.commandsDone || '0'"))

    @staticmethod
    def assert_ok(result):
        if result != "ok":
            raise AssertionError(result)

    def element(self, name):
        return self.driver.find_element(By.ID, name)

    def checked(self):
        return [caption for caption, radio in RADIO.items()
                if self.driver.execute_script(f"return document.querySelector('#{radio} input').checked")]

    def status(self):
        element = self.element("status")
        return element.text if element.is_displayed() else ""

    def error_box(self):
        return self.driver.execute_script(
            "const box = document.getElementById('error-box');"
            "return box.open ? [document.getElementById('error-title').textContent,"
            " document.getElementById('error-text').textContent] : null;")

    def wait(self, condition, timeout=10):
        return WebDriverWait(self.driver, timeout).until(lambda d: condition())

    def design(self):
        """The description of the window, as the core gave it to the page when it was built."""
        return json.loads(self.driver.execute_script("return document.getElementById('design').textContent"))

    def drop(self, path):
        """Drops `path`, a folder or a file on this computer, on the middle of the window, as a user would."""
        data = {"items": [], "files": [path], "dragOperationsMask": 1}
        for event in ["dragEnter", "dragOver", "drop"]:
            self.driver.execute_cdp_cmd("Input.dispatchDragEvent", {"type": event, "x": 400, "y": 250, "data": data})

    def tap(self, name):
        """A finger's tap at the middle of the element of that id, scrolled into view first."""
        self.driver.execute_script("document.getElementById(arguments[0]).scrollIntoView({block: 'center'})", name)
        x, y = self.driver.execute_script(
            "const b = document.getElementById(arguments[0]).getBoundingClientRect(); return [b.x + b.width / 2, b.y + b.height / 2];",
            name)
        for kind, points in [("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])]:
            self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def focused(self):
        return self.driver.execute_script(
            "const e = document.activeElement; return e.type === 'radio' ? e.parentElement.id : e.id;")


class PageTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.browser = Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def create_with(self, captions):
        self.browser.open()
        for caption in captions:
            self.browser.element(RADIO[caption]).click()
        before = datetime.datetime.now()
        self.browser.element("Button1").click()
        self.browser.wait(lambda: self.browser.status() or self.browser.error_box())
        return before, datetime.datetime.now()

    def test_create_writes_both_files_byte_for_byte_for_every_choice(self):
        self.browser.fill_card({})
        for motion, m in MOTION.items():
            for frame_size, f in FRAME_SIZE.items():
                for frequency, q in FREQUENCY.items():
                    with self.subTest(choices=(motion, frame_size, frequency)):
                        before, after = self.create_with([motion, frame_size, frequency])
                        self.assertIsNone(self.browser.error_box())
                        card = self.browser.card()
                        self.assertEqual(sorted(card), ["Save Config.txt", "setting.txt"])
                        self.assertIn(card["setting.txt"],
                                      {device_text(m, f, q, stamp) for stamp in stamps_between(before, after)})
                        self.assertEqual(len(card["setting.txt"]), 107)
                        self.assertEqual(card["Save Config.txt"], CRLF.join(
                            [f"MotionSensitivity={m}", f"VideoSize={f}", f"Flicker={q}"]))
                        self.assertIn("are written in the folder", self.browser.status())
                        self.assertFalse(self.browser.element("window").is_displayed())

    def test_default_setting_writes_the_defaults_whatever_is_checked(self):
        self.browser.fill_card({"setting.txt": "a much longer old text " * 20})
        self.browser.open()
        for caption in ["Disable", "1080P", "60Hz"]:
            self.browser.element(RADIO[caption]).click()
        before = datetime.datetime.now()
        self.browser.element("Button3").click()
        self.browser.wait(self.browser.status)
        card = self.browser.card()
        self.assertIn(card["setting.txt"], {device_text("1", "0", "1", s, full=False)
                                            for s in stamps_between(before, datetime.datetime.now())})
        self.assertEqual(len(card["setting.txt"]), 73)
        self.assertEqual(card["Save Config.txt"], "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1")

    def test_exit_writes_nothing(self):
        self.browser.fill_card({})
        self.browser.open()
        self.browser.element("Button2").click()
        self.assertEqual(self.browser.status(), "Nothing was written. You can close this page.")
        self.assertEqual(self.browser.card(), {})

    def test_a_command_given_before_the_core_is_ready_is_carried_out_once_it_is(self):
        # The window is drawn before the core is compiled: a click in between must not be lost.
        for button, status, card_after in [
                ("Button1", "are written in the folder", {"setting.txt": 107, "Save Config.txt": 43}),
                ("Button3", "are written in the folder", {"setting.txt": 73, "Save Config.txt": 43}),
                ("Button2", "Nothing was written. You can close this page.", {})]:
            with self.subTest(button=button):
                self.browser.fill_card({})
                self.browser.open(PICK_PRIVATE_FOLDER + HOLD_CORE, ready=False)
                self.browser.wait(lambda: self.browser.driver.execute_script(
                    "return !!document.getElementById('Button1')"))
                self.browser.element(button).click()
                self.assertEqual(self.browser.card(), {})
                self.browser.driver.execute_script("window.coreHeld = false;")
                self.browser.wait(lambda: status in self.browser.status())
                self.browser.wait(lambda: self.browser.driver.execute_script("return document.body.dataset.core") == "ready")
                if button != "Button2":
                    self.browser.wait(lambda: self.browser.commands_done() == 1)
                self.assertEqual({name: len(text) for name, text in self.browser.card().items()}, card_after)
                # No clock runs on the ended window (it may have ticked while the command wrote: the window
                # was up then).
                self.assertIsNone(self.browser.driver.execute_script("return document.body.dataset.clock"))
                self.assertEqual(self.browser.driver.execute_script("return pageErrors"), [])

    def test_where_the_browser_does_not_report_the_first_paint_the_core_comes_after_the_first_frame(self):
        self.browser.fill_card({})
        self.browser.open(PICK_PRIVATE_FOLDER + NO_PAINT_REPORTS)
        self.browser.element("Button1").click()
        self.browser.wait(self.browser.status)
        self.assertEqual(sorted(self.browser.card()), ["Save Config.txt", "setting.txt"])

    def test_the_choices_of_an_earlier_visits_folder_come_back(self):
        # The first visit picks the folder (the browser keeps it for the page); later visits read from it.
        # The same samples, and the same outcomes, as the programs' end-to-end cases: the title after
        # start, the box shown at start, and what "Create configuration file" then saves.
        self.browser.fill_card({})
        self.create_with([])
        before, after = "VKX-305Q Trovix Setup Ver1.0", "Trovix Setup Ver1.0"
        rows = [(None, before, None, saved_after_restoring([]))] + [
            (sample, before if error else after, error, saved_after_restoring(names))
            for sample, names, error, _ in sample_saved_choices(FIXTURES)]
        for sample, title, box, saved in rows:
            with self.subTest(sample=sample or "no file"):
                files = {}
                if sample:
                    with open(os.path.join(FIXTURES, "saved-choices", sample), "rb") as f:
                        files["Save Config.txt"] = f.read().decode("latin-1")
                self.browser.fill_card(files)
                self.browser.open()
                shown = self.browser.error_box()
                self.assertEqual(shown and shown[1], box)
                self.assertEqual(self.browser.driver.title, title)
                if shown:
                    self.browser.driver.switch_to.active_element.send_keys(Keys.ENTER)
                    self.browser.wait(lambda: self.browser.error_box() is None)
                self.browser.element("Button1").click()
                self.browser.wait(self.browser.status)
                self.assertEqual(self.browser.card()["Save Config.txt"], saved)

    def test_a_refused_write_says_why_changes_nothing_and_keeps_the_window(self):
        # A folder of Save Config.txt's name: with an old setting.txt, which stays whole; with none, none
        # is left behind.
        for before in [{"setting.txt": "old"}, {}]:
            with self.subTest(before=before):
                self.browser.fill_card(before, folders=["Save Config.txt"])
                self.create_with(["Disable"])
                title, text = self.browser.error_box()
                # The programs' title rule over the page's file name.
                self.assertEqual(title, "trovix-setup")
                self.assertRegex(text, r"^Cannot create file Save Config\.txt \(.+\); nothing was changed\.$")
                self.assertEqual(self.browser.card(), dict(before, **{"Save Config.txt": "folder"}))
                self.browser.driver.switch_to.active_element.send_keys(Keys.ENTER)
                self.browser.wait(lambda: self.browser.error_box() is None)
                self.assertTrue(self.browser.element("window").is_displayed())
                self.assertEqual(self.browser.checked(), ["Disable", "2160P", "50Hz"])

    def test_the_keyboard_works_as_in_the_programs(self):
        self.browser.fill_card({})
        self.browser.open()
        self.assertEqual(self.browser.focused(), "Button1")
        tab_order = []
        for _ in range(7):
            self.browser.driver.switch_to.active_element.send_keys(Keys.TAB)
            tab_order.append(self.browser.focused())
        self.assertEqual(tab_order, ["Button2", "Button3", "Edit1", "RadioButton19", "RadioButton23",
                                     "RadioButton21", "Button1"])
        # Arrows move the choice in a group and wrap; with Shift, Ctrl, Alt or Cmd they move nothing.
        self.browser.element("RadioButton23").find_element(By.TAG_NAME, "input").click()
        moves = [(Keys.ARROW_RIGHT, "1440P"), (Keys.ARROW_RIGHT, "1080P"), (Keys.ARROW_RIGHT, "2160P"),
                 (Keys.ARROW_LEFT, "1080P"), (Keys.SHIFT + Keys.ARROW_LEFT, "1080P"),
                 (Keys.CONTROL + Keys.ARROW_LEFT, "1080P"), (Keys.ALT + Keys.ARROW_LEFT, "1080P"),
                 (Keys.META + Keys.ARROW_LEFT, "1080P")]
        for keys, expected in moves:
            self.browser.driver.switch_to.active_element.send_keys(keys)
            self.assertIn(expected, self.browser.checked())
        # Esc does nothing; Enter on the first control writes the files.
        self.browser.element("Button1").send_keys(Keys.ESCAPE)
        self.assertTrue(self.browser.element("window").is_displayed())
        self.browser.element("Button1").send_keys(Keys.ENTER)
        self.browser.wait(self.browser.status)
        self.assertTrue(self.browser.card()["Save Config.txt"].startswith("MotionSensitivity=1\r\nVideoSize=2\r\n"))

    def test_the_clock_shows_the_local_time_once_a_second(self):
        # Before the core is ready, the designed three spaces; then each tick shows the time of that tick,
        # and asks for the next one at the start of the next second (the page's own timers, watched:
        # when each was asked for, and its wait, fall on a second's start, within the millisecond the
        # wait is rounded to and the time the reading may be apart from the asking).
        self.browser.open(PICK_PRIVATE_FOLDER + HOLD_CORE + WATCH_TIMERS, ready=False)
        edit = self.browser.element("Edit1")
        self.assertEqual(edit.get_attribute("value"), "   ")
        self.browser.driver.execute_script("window.coreHeld = false;")
        self.browser.wait(lambda: self.browser.driver.execute_script("return document.body.dataset.ready") == "true")
        shown = set()
        while len(shown) < 3:
            before = datetime.datetime.now()
            text = edit.get_attribute("value")
            after = datetime.datetime.now()
            if text == "   ":
                continue
            self.assertEqual(len(text), 26)
            self.assertEqual(text[:7], " " * 7)
            # What a tick showed at most a second before the look.
            self.assertIn(text[7:], stamps_between(before - datetime.timedelta(seconds=1), after))
            shown.add(text)
        self.assertEqual(self.browser.driver.execute_script("return window.intervalsAsked"), [])
        asked = self.browser.driver.execute_script("return window.timeoutsAsked")
        self.assertGreaterEqual(len(asked), 3)
        for at, wait in asked:
            with self.subTest(at=at, wait=wait):
                self.assertTrue(1 <= wait <= 1000)
                # (and what a busy machine may put between the two: a tick aimed a second after the last
                # misses by anything up to half a second)
                self.assertLessEqual(abs(((at + wait) % 1000 + 500) % 1000 - 500), 10)

    def test_every_control_stands_where_the_description_puts_it(self):
        self.browser.open()
        self.design = self.browser.design()
        window = self.browser.element("window").rect
        self.assertEqual((window["width"], window["height"]), (self.design["width"], self.design["height"]))
        for control in self.design["controls"]:
            with self.subTest(control=control["name"]):
                rect = self.browser.element(control["name"]).rect
                self.assertLessEqual(abs(rect["x"] - window["x"] - control["left"]), 1)
                self.assertLessEqual(abs(rect["y"] - window["y"] - control["top"]), 1)
                if control["kind"] != "label":  # labels size themselves to their text
                    self.assertLessEqual(abs(rect["width"] - control["width"]), 1)
                    self.assertLessEqual(abs(rect["height"] - control["height"]), 1)
        shown = self.browser.driver.execute_script(
            "return [getComputedStyle(document.getElementById('Label1')).fontSize,"
            " getComputedStyle(document.getElementById('window')).backgroundColor]")
        self.assertEqual(shown, ["32px", "rgb(166, 202, 240)"])

    def test_the_page_is_one_file_of_at_most_150_kilobytes(self):
        # Carried on a card beside the programs, and read whole before its window is drawn.
        self.assertLessEqual(os.path.getsize(PAGE), 150 * 1024)

    def test_nothing_is_fetched_from_any_network(self):
        self.browser.open()
        self.browser.driver.get_log("browser")
        self.browser.driver.get_log("performance")  # what came before this page
        self.browser.open()
        # Everything the page does at start is done by its first tick.
        self.browser.wait(lambda: self.browser.element("Edit1").get_attribute("value") != "   ")
        requested = [json.loads(entry["message"])["message"]["params"]["request"]["url"]
                     for entry in self.browser.driver.get_log("performance")
                     if json.loads(entry["message"])["message"]["method"] == "Network.requestWillBeSent"]
        self.assertEqual([url for url in requested if not url.startswith(("file:", "data:"))], [])
        self.assertEqual([url for url in requested if url.startswith("file:")], [URL])
        policy = self.browser.driver.execute_script(
            "return document.querySelector('meta[http-equiv=\"Content-Security-Policy\"]').content")
        self.assertIn("default-src 'none'", policy)
        self.assertIn("connect-src 'none'", policy)
        # Not even an attempt that the policy had to stop.
        self.assertEqual([entry["message"] for entry in self.browser.driver.get_log("browser")
                          if "Content Security Policy" in entry["message"]], [])

    def test_no_accessibility_fault_is_found(self):
        self.browser.open()
        with open(AXE) as axe:
            self.browser.driver.execute_script(axe.read())
        violations = self.browser.driver.execute_async_script(
            "const done = arguments[0]; axe.run(document).then((r) => done(r.violations.map((v) => v.id + ': ' + v.help)));")
        self.assertEqual(violations, [])


class PromiseTests(unittest.TestCase):
    """What the programs promise, kept by the page where users meet it: the card the user chose, both files
    or neither, a true word every time."""

    def setUp(self):
        self.browser = Browser()
        self.addCleanup(self.browser.close)

    def page_copy(self, folder_name, file_name="trovix-setup.html"):
        """The page copied into a folder of its own, as onto a card: its file URL."""
        folder = tempfile.mkdtemp(prefix=folder_name + ".")
        self.addCleanup(shutil.rmtree, folder)
        shutil.copy(PAGE, os.path.join(folder, file_name))
        return "file://" + urllib.parse.quote(os.path.join(folder, file_name))

    def command(self, button, inject=PICK_PRIVATE_FOLDER, url=URL, choices=()):
        self.browser.open(inject, url=url)
        for caption in choices:
            self.browser.element(RADIO[caption]).click()
        done = self.browser.commands_done()
        self.browser.element(button).click()
        self.browser.wait(lambda: self.browser.commands_done() > done)

    def test_a_page_writes_only_to_the_card_it_remembered_and_a_page_with_none_asks(self):
        page_a, page_b = self.page_copy("CARD-A"), self.page_copy("CARD-B")
        self.browser.fill_card({}, name="card")
        self.browser.fill_card({}, name="card-b")
        self.command("Button1", url=page_a)
        self.assertEqual(self.browser.picker_calls(), 1)
        written_on_a = self.browser.card("card")
        self.assertEqual(sorted(written_on_a), ["Save Config.txt", "setting.txt"])
        # The page of the second card has no folder of its own yet: it asks, and writes there alone.
        self.command("Button3", inject=PICK_PRIVATE_FOLDER + CARD_B, url=page_b)
        self.assertEqual(self.browser.picker_calls(), 1)
        self.assertIn("in the folder card-b", self.browser.status())
        self.assertEqual(self.browser.card("card"), written_on_a)
        self.assertEqual(len(self.browser.card("card-b")["setting.txt"]), 73)
        # Back on the first card's page: its own folder, without asking.
        self.command("Button3", url=page_a)
        self.assertEqual(self.browser.picker_calls(), 0)
        self.assertIn("in the folder card.", self.browser.status())
        self.assertEqual(len(self.browser.card("card")["setting.txt"]), 73)

    def test_a_remembered_folder_that_is_gone_is_asked_for_again(self):
        self.browser.fill_card({})
        self.command("Button1")
        self.browser.remove_card()
        self.command("Button1", choices=["Disable"])
        self.assertIsNone(self.browser.error_box())
        self.assertEqual(self.browser.picker_calls(), 1)
        self.assertIn("are written in the folder card", self.browser.status())
        self.assertTrue(self.browser.card()["Save Config.txt"].startswith("MotionSensitivity=0\r\n"))

    def test_saved_choices_not_yet_shown_at_this_visit_are_shown_before_anything_replaces_them(self):
        disable_1080p_60hz = "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0"
        for how, inject, first_visit in [
                # The browser asks again at a later visit: the page could not read the folder at start.
                ("the browser asks again", PICK_PRIVATE_FOLDER + PROMPT_UNTIL_ASKED, True),
                # A card picked at this visit, which holds the choices of another computer.
                ("a card picked now", PICK_PRIVATE_FOLDER, False)]:
            for button, saved_after in [("Button1", disable_1080p_60hz), ("Button3", "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1")]:
                with self.subTest(how=how, button=button):
                    with Browser() as browser:
                        self.browser = browser
                        browser.fill_card({})
                        if first_visit:
                            self.command("Button1", choices=["Disable", "1080P", "60Hz"])
                        else:
                            browser.fill_card({"Save Config.txt": disable_1080p_60hz})
                        card_before = browser.card()
                        self.command(button, inject=inject)
                        # Nothing written; the window shows the saved choices, and says so.
                        self.assertEqual(browser.card(), card_before)
                        self.assertEqual(browser.checked(), ["Disable", "1080P", "60Hz"])
                        self.assertEqual(browser.driver.title, "Trovix Setup Ver1.0")
                        self.assertIn("These are the choices saved in the folder card", browser.notice())
                        self.assertTrue(browser.element("window").is_displayed())
                        # Pressed again, the command does its work.
                        done = browser.commands_done()
                        browser.element(button).click()
                        browser.wait(lambda: browser.commands_done() > done)
                        self.assertIn("are written in the folder card", browser.status())
                        self.assertEqual(browser.card()["Save Config.txt"], saved_after)
        # A card picked now without saved choices takes those the window shows at once.
        with Browser() as browser:
            self.browser = browser
            browser.fill_card({})
            self.command("Button1", choices=["Disable"])
            self.assertEqual(browser.card()["Save Config.txt"], "MotionSensitivity=0\r\nVideoSize=0\r\nFlicker=1")

    def test_a_card_picked_now_is_read_as_at_a_start_before_anything_is_written_to_it(self):
        # Read as a start reads it: from the defaults, the pair checked, a Save Config.txt that cannot be
        # read told. Where it shows what the window did not, nothing is written until the next press.
        disable_1080p_60hz = device_text("0", "2", "0", "2026-01-01@00:00:00")
        rows = [
            ("its setting.txt names other choices than its Save Config.txt, which the window shows",
             {"setting.txt": disable_1080p_60hz, "Save Config.txt": "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1"}, (),
             [], "setting.txt holds other settings than Save Config.txt; the choices shown are those of Save Config.txt.",
             ["Enable", "2160P", "50Hz"]),
            ("its Save Config.txt cannot be read", {"Save Config.txt": "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1"}, (),
             ["Save Config.txt"], "Cannot open file Save Config.txt.", ["Enable", "2160P", "50Hz"]),
            ("its Save Config.txt names the motion alone: the rest are the defaults, not the user's clicks",
             {"Save Config.txt": "MotionSensitivity=0\r\nVideoSize=9\r\nFlicker=9"}, ("Disable", "1080P", "60Hz"), [], None,
             ["Disable", "2160P", "50Hz"]),
        ]
        for why, files, clicks, unreadable, box, shown in rows:
            with self.subTest(why), Browser() as browser:
                self.browser = browser
                browser.fill_card(files)
                browser.open(PICK_PRIVATE_FOLDER + CARD_OF_TROUBLES)
                browser.driver.execute_script("window.failRead = arguments[0];", unreadable)
                for caption in clicks:
                    browser.element(RADIO[caption]).click()
                browser.element("Button1").click()
                browser.wait(lambda: browser.notice())
                self.assertEqual(browser.error_box() and browser.error_box()[1], box)
                self.assertIn("These are the choices saved in the folder card", browser.notice())
                self.assertEqual(browser.checked(), shown)
                if not unreadable:
                    self.assertEqual(browser.card(), files)  # nothing written yet
                if box:
                    browser.driver.switch_to.active_element.send_keys(Keys.ENTER)
                    browser.wait(lambda: browser.error_box() is None)
                # Pressed again, the folder as the window shows it, the command writes what the window shows.
                done = browser.commands_done()
                browser.element("Button1").click()
                browser.wait(lambda: browser.commands_done() > done)
                self.assertIn("are written in the folder card", browser.status())
                browser.driver.execute_script("window.failRead = [];")  # for the test to read the card
                motion, frame_size, frequency = shown
                self.assertEqual(browser.card()["Save Config.txt"], CRLF.join(
                    [f"MotionSensitivity={MOTION[motion]}", f"VideoSize={FRAME_SIZE[frame_size]}", f"Flicker={FREQUENCY[frequency]}"]))

    def test_the_start_says_when_the_two_files_disagree_in_the_programs_words(self):
        saved = "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0"
        rows = [
            ("they agree", device_text("0", "2", "0", "2026-08-15@02:32:09"), None),
            ("setting.txt names other choices", device_text("1", "0", "1", "2026-08-15@02:32:09", full=False),
             "setting.txt holds other settings than Save Config.txt; the choices shown are those of Save Config.txt."),
            ("setting.txt names fewer than three", "MotionSensitivity=1\r\nVideoSize=0", None),
        ]
        self.browser.fill_card({})
        self.command("Button1")  # the folder, remembered for the later visits
        for why, setting, box in rows:
            with self.subTest(why):
                self.browser.fill_card({"setting.txt": setting, "Save Config.txt": saved})
                self.browser.open()
                shown = self.browser.error_box()
                self.assertEqual(shown and shown[1], box)
                self.assertEqual(self.browser.driver.title, "Trovix Setup Ver1.0")
                self.assertEqual(self.browser.checked(), ["Disable", "1080P", "60Hz"])

    def test_two_tabs_writing_at_once_leave_a_pair_from_one_of_them_and_show_the_other_what_it_wrote(self):
        self.browser.fill_card({})
        self.command("Button1")  # the folder, remembered for both tabs
        driver = self.browser.driver
        # Both tabs open; the first one's Save Config.txt is held on its way to the card until the second
        # tab has pressed its button, and has either written or waits to.
        self.browser.open(PICK_PRIVATE_FOLDER + CARD_OF_TROUBLES)
        driver.execute_script("window.holdClose = ['Save Config.txt'];")
        self.browser.element(RADIO["Disable"]).click()
        first = driver.current_window_handle
        driver.switch_to.new_window("tab")
        self.browser.injected = None  # a new tab runs the scripts it is given anew
        self.browser.open(PICK_PRIVATE_FOLDER + CARD_OF_TROUBLES)
        second = driver.current_window_handle
        driver.switch_to.window(first)
        self.browser.element("Button1").click()
        self.browser.wait(lambda: "Save Config.txt" in driver.execute_script("return window.closing"))
        driver.switch_to.window(second)
        self.browser.element("Button3").click()
        self.browser.wait(lambda: self.browser.status() or self.writes_waiting())
        driver.switch_to.window(first)
        driver.execute_script("window.holdClose = [];")
        self.browser.wait(lambda: self.browser.status() or self.browser.error_box())
        self.assertIn("are written in the folder card", self.browser.status())
        # The second tab, once the first has written, finds saved choices its window did not show: it shows
        # them, writes nothing over them, and the next press writes, as the programs do.
        driver.switch_to.window(second)
        self.browser.wait(lambda: self.browser.error_box())
        self.assertEqual(self.browser.error_box()[1], "Save Config.txt has changed since this window showed it; the "
                         "choices shown are now those it holds, and nothing was written. Check them, and press the "
                         "button again.")
        self.assertEqual(self.browser.checked(), ["Disable", "2160P", "50Hz"])
        card = self.browser.card()
        self.assertEqual(card["Save Config.txt"], "MotionSensitivity=0\r\nVideoSize=0\r\nFlicker=1")
        self.assertEqual(card["setting.txt"][:len(card["Save Config.txt"])], card["Save Config.txt"])
        driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.browser.wait(lambda: self.browser.error_box() is None)
        done = self.browser.commands_done()
        self.browser.element("Button3").click()
        self.browser.wait(lambda: self.browser.commands_done() > done)
        self.assertIn("are written in the folder card", self.browser.status())
        card = self.browser.card()
        self.assertEqual(card["Save Config.txt"], "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1")
        self.assertEqual(card["setting.txt"][:len(card["Save Config.txt"])], card["Save Config.txt"])

    def writes_waiting(self):
        """How many of the page's writes, in any of its tabs, wait for another's to end."""
        return self.browser.driver.execute_async_script(
            "const done = arguments[0]; navigator.locks.query().then((locks) => done(locks.pending.length));")

    def test_a_page_opened_while_another_tab_writes_shows_its_window_and_the_saved_choices_at_once(self):
        saved = "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0"
        self.browser.fill_card({})
        self.command("Button3")  # the folder, remembered
        self.browser.fill_card({"setting.txt": device_text("0", "2", "0", "2026-01-01@00:00:00"), "Save Config.txt": saved})
        driver = self.browser.driver
        # The first tab's write stalls (a slow card): its setting.txt is held on its way.
        self.browser.open(PICK_PRIVATE_FOLDER + CARD_OF_TROUBLES)
        driver.execute_script("window.holdClose = ['setting.txt'];")
        self.browser.element("Button3").click()
        self.browser.wait(lambda: "setting.txt" in driver.execute_script("return window.closing"))
        writing = driver.current_window_handle
        driver.switch_to.new_window("tab")
        self.browser.injected = None
        self.browser.open()  # waits for the page to be ready: it does not wait for the write
        self.assertEqual(self.browser.checked(), ["Disable", "1080P", "60Hz"])
        self.assertEqual(self.browser.driver.title, "Trovix Setup Ver1.0")
        self.assertIsNone(self.browser.error_box())
        looking = driver.current_window_handle
        driver.switch_to.window(writing)
        driver.execute_script("window.holdClose = [];")
        self.browser.wait(self.browser.status)
        self.assertIn("are written in the folder card", self.browser.status())
        driver.switch_to.window(looking)

    def test_exit_while_the_picker_or_a_permission_question_is_open_writes_nothing(self):
        # The user presses Exit, then picks the folder or answers the question after all: the window has
        # closed, and nothing is written.
        for hold, asked, remembered in [("holdPicker", "return window.pickerCalls === 1", False),
                                        ("holdPermission", "return !!window.permissionAsked", True)]:
            with self.subTest(hold):
                self.browser.fill_card({})
                if remembered:
                    self.command("Button3")  # the folder, remembered
                    self.browser.fill_card({})
                self.browser.open()
                self.browser.driver.execute_script(f"window.{hold} = true;")
                self.browser.element("Button1").click()
                self.browser.wait(lambda: self.browser.driver.execute_script(asked))
                self.browser.element("Button2").click()
                self.assertEqual(self.browser.status(), "Nothing was written. You can close this page.")
                self.browser.driver.execute_script(f"window.{hold} = false;")
                self.browser.wait(lambda: self.browser.commands_done() == 1)
                self.assertEqual(self.browser.card(), {})
                self.assertEqual(self.browser.status(), "Nothing was written. You can close this page.")

    def test_exit_during_a_write_waits_for_it_and_then_says_what_was_written(self):
        self.browser.fill_card({})
        self.command("Button3")  # the folder, remembered
        self.browser.open(PICK_PRIVATE_FOLDER + CARD_OF_TROUBLES)
        driver = self.browser.driver
        driver.execute_script("window.holdClose = ['setting.txt'];")
        self.browser.element("Button1").click()
        self.browser.wait(lambda: "setting.txt" in driver.execute_script("return window.closing"))
        self.browser.element("Button2").click()
        self.assertEqual(self.browser.status(), "")
        driver.execute_script("window.holdClose = [];")
        self.browser.wait(self.browser.status)
        self.assertIn("are written in the folder card", self.browser.status())
        self.assertEqual(len(self.browser.card()["setting.txt"]), 107)

    def test_a_double_click_runs_one_command(self):
        self.browser.fill_card({})
        self.browser.open()
        ActionChains(self.browser.driver).double_click(self.browser.element("Button1")).perform()
        self.browser.wait(self.browser.status)
        self.assertIsNone(self.browser.error_box())
        self.assertEqual(self.browser.picker_calls(), 1)
        self.assertEqual(self.browser.commands_done(), 1)
        self.assertEqual(sorted(self.browser.card()), ["Save Config.txt", "setting.txt"])

    def test_exit_after_a_command_that_waits_for_the_core_writes_nothing(self):
        self.browser.fill_card({})
        self.browser.open(PICK_PRIVATE_FOLDER + HOLD_CORE, ready=False)
        self.browser.wait(lambda: self.browser.driver.execute_script("return !!document.getElementById('Button1')"))
        self.browser.element("Button1").click()
        self.browser.element("Button2").click()
        self.assertEqual(self.browser.status(), "Nothing was written. You can close this page.")
        self.browser.driver.execute_script("window.coreHeld = false;")
        # The press that waited for the core is turned away by it as soon as it is there: the window closed.
        self.browser.wait(lambda: self.browser.driver.execute_script("return document.body.dataset.core") == "ready")
        self.assertEqual(self.browser.commands_done(), 0)
        self.assertEqual(self.browser.card(), {})
        self.assertEqual(self.browser.picker_calls(), 0)  # nor is a folder asked for after Exit
        self.assertEqual(self.browser.status(), "Nothing was written. You can close this page.")

    def test_text_crosses_from_the_core_as_utf8(self):
        # A page saved under a name that is not ASCII, and a reason in the browser's words that is not.
        page = self.page_copy("réglages", "Réglages.html")
        self.browser.fill_card({})
        self.browser.open(PICK_PRIVATE_FOLDER + CARD_OF_TROUBLES, url=page)
        self.browser.driver.execute_script(
            "window.failCreate = ['setting.txt']; window.failWith = 'Échec à l’écriture (carte ôtée)';")
        self.browser.element("Button1").click()
        self.browser.wait(self.browser.error_box)
        self.assertEqual(self.browser.error_box(),
                         ["Réglages", "Cannot create file setting.txt (Échec à l’écriture (carte ôtée)); nothing was changed."])

    def test_a_tab_closed_during_a_write_leaves_the_old_files_or_none_never_an_empty_one(self):
        temporary = re.compile(r"^\.(setting\.txt|Save Config\.txt)\.trovix-tmp\.[a-z0-9]{6}$")
        old_pair = {"setting.txt": device_text("0", "2", "0", "2026-01-01@00:00:00"),
                    "Save Config.txt": "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0"}
        # The card as it was, and the file whose close the tab does not live to see: a new file's, as it is
        # written; an old file's, as it is put in place.
        for before, slow in [({}, "setting.txt"), ({}, "Save Config.txt"), (old_pair, "setting.txt"),
                             ({"setting.txt": old_pair["setting.txt"]}, "Save Config.txt")]:
            with self.subTest(before=sorted(before), slow=slow), Browser() as browser:
                self.browser = browser
                browser.fill_card({})
                self.command("Button3")  # the card's folder, remembered
                browser.fill_card(before)
                browser.open(PICK_PRIVATE_FOLDER + CARD_OF_TROUBLES)
                driver = browser.driver
                driver.execute_script("window.slowClose = {[arguments[0]]: 600000};", slow)
                browser.element("Button3").click()
                browser.wait(lambda: driver.execute_script("return window.closing.length") > 0)
                writing = driver.current_window_handle
                driver.switch_to.new_window("tab")
                looking = driver.current_window_handle
                driver.switch_to.window(writing)
                driver.close()
                driver.switch_to.window(looking)
                browser.injected = None  # a new tab runs the scripts it is given anew
                browser.open()
                card = browser.card()
                self.assertEqual({name: text for name, text in card.items() if not temporary.match(name)}, before)

    def test_a_cancelled_picker_or_a_refused_permission_writes_nothing_and_is_no_error(self):
        old_pair = {"setting.txt": device_text("0", "2", "0", "2026-01-01@00:00:00"),
                    "Save Config.txt": "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0"}
        # The picker cancelled, at a first visit.
        self.browser.fill_card(old_pair)
        self.browser.open()
        self.browser.driver.execute_script("window.cancelPicker = true;")
        self.browser.element("Button1").click()
        self.browser.wait(self.browser.notice)
        self.assertEqual(self.browser.notice(),
                         "Nothing was written: no folder was picked. Press the button again to pick the card's folder.")
        self.assertIsNone(self.browser.error_box())
        self.assertTrue(self.browser.element("window").is_displayed())
        self.assertEqual(self.browser.card(), old_pair)
        # "Don't allow" at a later visit, for the folder of the first, or the question closed without an
        # answer: no second picker, no box.
        for refusal in [PERMISSION_REFUSED, PERMISSION_DISMISSED]:
            with self.subTest(refusal=refusal):
                self.browser.fill_card({})
                self.command("Button1")
                written = self.browser.card()
                self.command("Button1", inject=PICK_PRIVATE_FOLDER + refusal)
                self.assertEqual(self.browser.picker_calls(), 0)
                self.assertIsNone(self.browser.error_box())
                self.assertEqual(self.browser.notice(), "Nothing was written: the browser was not allowed to write to the "
                                                        "folder card. Press the button again to pick the card's folder.")
                self.assertTrue(self.browser.element("window").is_displayed())
                self.assertEqual(self.browser.card(), written)
                # The next press asks for the card's folder, and writes there.
                done = self.browser.commands_done()
                self.browser.element("Button3").click()
                self.browser.wait(lambda: self.browser.commands_done() > done)
                self.assertEqual(self.browser.picker_calls(), 1)
                self.assertEqual((self.browser.error_box(), self.browser.notice()), (None, ""))
                self.assertIn("are written in the folder card", self.browser.status())
        # A browser that will not even ask refused nothing: the card's folder is asked for, as at a first
        # visit, and written.
        self.command("Button1", inject=PICK_PRIVATE_FOLDER + PERMISSION_NOT_ASKED)
        self.assertEqual(self.browser.picker_calls(), 1)
        self.assertEqual((self.browser.error_box(), self.browser.notice()), (None, ""))
        self.assertIn("are written in the folder card", self.browser.status())

    def test_once_its_pair_is_in_place_the_page_clears_what_earlier_writes_left(self):
        # What writes cut short left under a temporary name of either file: the page's own, a program's,
        # an older Linux program's (capitals); and beside them what is no write's (a name one letter too
        # long, another file's, a folder), which stays.
        leftovers = {".setting.txt.trovix-tmp.k2p9q1": "", ".Save Config.txt.trovix-tmp.ab3xy9": "MotionSensitivity=0",
                     ".setting.txt.trovix-tmp.QX7TZA": "MotionSensitivity=1\r\nVideoSize=0"}
        others = {".setting.txt.trovix-tmp.k2p9q1x": "mine", "notes.txt": "keep"}
        self.browser.fill_card({**leftovers, **others}, folders=[".Save Config.txt.trovix-tmp.zzzzzz"])
        self.command("Button1")
        self.assertIn("are written in the folder card", self.browser.status())
        card = self.browser.card()
        self.assertEqual(sorted(card), sorted(["setting.txt", "Save Config.txt", *others, ".Save Config.txt.trovix-tmp.zzzzzz"]))
        for name, text in others.items():
            self.assertEqual(card[name], text)

    def test_an_old_setting_txt_a_program_moved_aside_stays_while_its_name_is_missing(self):
        # A program's write stopped on a card that will not rename over a file, between moving the old
        # setting.txt aside and giving the new one its name: the file moved aside is the card's setting.txt,
        # whole, and a write that changes nothing keeps it for the program to put back.
        moved = {".setting.txt.trovix-old.k2p9q1": device_text("0", "2", "0", "2026-01-01@00:00:00")}
        self.browser.fill_card(moved)
        self.browser.open(PICK_PRIVATE_FOLDER + CARD_OF_TROUBLES)
        self.browser.driver.execute_script("window.failCreate = ['setting.txt']; window.failWith = 'card pulled';")
        self.browser.element("Button1").click()
        self.browser.wait(self.browser.error_box)
        self.assertEqual(self.browser.error_box()[1], "Cannot create file setting.txt (card pulled); nothing was changed.")
        self.assertEqual(self.browser.card(), moved)

    def test_the_browsers_failures_are_told_in_the_users_words(self):
        rows = [
            ("NoModificationAllowedError", "An attempt was made to write to a file or directory which could not be "
             "modified due to the state of the underlying filesystem.", "the card is write-protected"),
            ("QuotaExceededError", "The operation failed because it would cause the application to exceed its storage "
             "quota.", "the card is full"),
            ("NotFoundError", "A requested file or directory could not be found at the time an operation was "
             "processed.", "the card's folder is gone"),
            # No known case: the browser's own words.
            ("InvalidStateError", "An operation that depends on state cached in an interface object was made but the "
             "state had changed since it was read from disk.", "An operation that depends on state cached in an "
             "interface object was made but the state had changed since it was read from disk"),
        ]
        self.browser.fill_card({})
        self.command("Button3")  # the card's folder, remembered
        written = self.browser.card()
        for name, text, words in rows:
            with self.subTest(name):
                self.browser.open(PICK_PRIVATE_FOLDER + CARD_OF_TROUBLES)
                self.browser.driver.execute_script("window.failCreate = ['setting.txt']; [window.failName, window.failWith] = arguments;",
                                                   name, text)
                self.browser.element("Button1").click()
                self.browser.wait(self.browser.error_box)
                self.assertEqual(self.browser.error_box()[1], f"Cannot create file setting.txt ({words}); nothing was changed.")
                self.assertEqual(self.browser.card(), written)

    def test_a_file_the_page_created_and_could_not_complete_is_removed_again(self):
        new_setting = re.compile(r"^MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1\r\nDateTime=")
        old_pair = {"setting.txt": device_text("0", "2", "0", "2026-01-01@00:00:00"),
                    "Save Config.txt": "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0"}
        # Which of the card's troubles, for which file; and whether the browser can rename a file (where it
        # cannot, a new file is created under its own name, and is in place once it is closed).
        rows = [
            ("a new Save Config.txt fails to close: nothing was changed, nothing is left", "failClose", "Save Config.txt",
             {}, "Cannot write file Save Config.txt (card pulled); nothing was changed.", {}, True),
            ("without renames, a new Save Config.txt fails to close: only setting.txt is left, no empty Save Config.txt",
             "failClose", "Save Config.txt", {},
             "Cannot write file Save Config.txt (card pulled); setting.txt already holds the new settings.",
             {"setting.txt": new_setting}, False),
            ("Save Config.txt fails to close as it is put in place: setting.txt is new, the old Save Config.txt stays",
             "failClose", "Save Config.txt", {"Save Config.txt": old_pair["Save Config.txt"]},
             "Cannot write file Save Config.txt (card pulled); setting.txt already holds the new settings.",
             {"setting.txt": new_setting, "Save Config.txt": old_pair["Save Config.txt"]}, True),
            ("setting.txt fails to close: nothing was changed, nothing is left", "failClose", "setting.txt", {},
             "Cannot write file setting.txt (card pulled); nothing was changed.", {}, True),
            ("without renames, setting.txt fails to close: no empty file of either name is left", "failClose",
             "setting.txt", {}, "Cannot write file setting.txt (card pulled); nothing was changed.", {}, False),
            ("setting.txt fails to close: the old files stay", "failClose", "setting.txt", old_pair,
             "Cannot write file setting.txt (card pulled); nothing was changed.", old_pair, True),
            ("a new Save Config.txt cannot be opened to be written: nothing was changed, nothing is left", "failCreate",
             "Save Config.txt", {}, "Cannot create file Save Config.txt (card pulled); nothing was changed.", {}, True),
            ("without renames, a new Save Config.txt cannot be opened to be written: no empty file is left",
             "failCreate", "Save Config.txt", {}, "Cannot create file Save Config.txt (card pulled); nothing was changed.",
             {}, False),
        ]
        for why, trouble, failing, before, box, after, rename in rows:
            with self.subTest(why):
                self.browser.open()  # a card without troubles, to fill it
                self.browser.fill_card(before)
                self.browser.open(PICK_PRIVATE_FOLDER + CARD_OF_TROUBLES + ("" if rename else NO_MOVE))
                self.browser.driver.execute_script(f"window.{trouble} = ['{failing}']; window.failWith = 'card pulled';")
                self.browser.element("Button3").click()
                self.browser.wait(self.browser.error_box)
                self.assertEqual(self.browser.error_box()[1], box)
                card = self.browser.card()
                self.assertEqual(sorted(card), sorted(after))
                for name, expected in after.items():
                    if isinstance(expected, str):
                        self.assertEqual(card[name], expected)
                    else:
                        self.assertRegex(card[name], expected)


class ZoomedPageTests(unittest.TestCase):
    def test_every_control_stands_where_the_description_puts_it_at_150_percent(self):
        with Browser(scale=1.5) as browser:
            browser.open()
            design = browser.design()
            ratio = browser.driver.execute_script("return window.devicePixelRatio")
            self.assertEqual(ratio, 1.5)
            window = browser.element("window").rect
            for control in design["controls"]:
                with self.subTest(control=control["name"]):
                    rect = browser.element(control["name"]).rect
                    # In the screen's pixels: within one pixel times the zoom.
                    self.assertLessEqual(abs((rect["x"] - window["x"]) * ratio - control["left"] * 1.5), 1.5)
                    self.assertLessEqual(abs((rect["y"] - window["y"]) * ratio - control["top"] * 1.5), 1.5)


class DroppedFolderTests(unittest.TestCase):
    # A browser of its own: the page remembers a dropped folder, and the other tests' commands would then
    # ask to write into it, a question nobody answers in a headless browser.
    def test_a_folder_dropped_on_the_window_gives_back_its_choices(self):
        with Browser() as browser:
            # A real folder of this computer, dropped as from a file manager: its Save Config.txt is read by
            # the programs' rules; a folder without one, or a file dropped, changes nothing.
            before, after = "VKX-305Q Trovix Setup Ver1.0", "Trovix Setup Ver1.0"
            samples = {sample: (names, error) for sample, names, error, _ in sample_saved_choices(FIXTURES)}
            rows = [(sample, "folder", before if samples[sample][1] else after, samples[sample][1],
                     checked_after_restoring(samples[sample][0]))
                    for sample in ["as-written.txt", "extra-lines.txt", "two-lines.txt"]]
            rows += [(None, "folder", before, None, checked_after_restoring([])),
                     ("as-written.txt", "file", before, None, checked_after_restoring([]))]
            for sample, dropped, title, box, checked in rows:
                with self.subTest(sample=sample or "no file", dropped=dropped):
                    folder = tempfile.mkdtemp(prefix="trovix-card.")
                    self.addCleanup(shutil.rmtree, folder)
                    if sample:
                        with open(os.path.join(FIXTURES, "saved-choices", sample), "rb") as f, \
                                open(os.path.join(folder, "Save Config.txt"), "wb") as saved:
                            saved.write(f.read())
                    browser.open()
                    browser.drop(folder if dropped == "folder" else os.path.join(folder, "Save Config.txt"))
                    browser.wait(lambda: browser.driver.execute_script("return document.body.dataset.dropsHandled") == "1")
                    shown = browser.error_box()
                    self.assertEqual(shown and shown[1], box)
                    self.assertEqual(browser.driver.title, title)
                    self.assertEqual(sorted(browser.checked()), sorted(checked))


class DownloadTests(unittest.TestCase):
    """A browser that cannot write a folder (Chrome on Android): a user's Chromium, on a display, which asks
    before a page downloads a second file from one press."""

    def test_without_folder_access_each_file_arrives_by_a_press_of_its_own_as_the_sentence_says(self):
        with Browser(headless=False) as browser:
            for use, setting_name, saved_name in [("first", "setting.txt", "Save Config.txt"),
                                                  ("second", "setting (1).txt", "Save Config (1).txt")]:
                with self.subTest(use=use):
                    browser.open(inject=NO_FOLDER_ACCESS)
                    for caption in ["Disable", "1440P", "60Hz"]:
                        browser.element(RADIO[caption]).click()
                    before = datetime.datetime.now()
                    browser.element("Button1").click()
                    arrived = lambda: downloads_arrived(browser.downloads)
                    browser.wait(lambda: setting_name in arrived())
                    with open(os.path.join(browser.downloads, setting_name), "rb") as f:
                        check_download_sentence(self, browser.status(), f.read().decode("latin-1"))
                    offer = browser.element("save-saved-choices")
                    self.assertEqual(offer.text, "Download Save Config.txt")
                    offer.click()
                    browser.wait(lambda: saved_name in arrived())
                    self.assertIn("asked to save Save Config.txt too", browser.element("saved-choices-offer").text)
                    self.assertEqual(sorted(arrived()), sorted({"setting.txt", "Save Config.txt", setting_name, saved_name}))
                    with open(os.path.join(browser.downloads, setting_name), "rb") as f:
                        setting = f.read().decode("latin-1")
                    with open(os.path.join(browser.downloads, saved_name), "rb") as f:
                        saved = f.read().decode("latin-1")
                    self.assertIn(setting, {device_text("0", "1", "0", s) for s in stamps_between(before, datetime.datetime.now())})
                    self.assertEqual(saved, "MotionSensitivity=0\r\nVideoSize=1\r\nFlicker=0")


class PhoneTests(unittest.TestCase):
    """The page on a phone: Chromium as a phone of 360 by 640 CSS pixels with touch and no folder access,
    as Chrome on Android."""

    def test_on_a_tablet_the_window_is_one_column_to_read_and_tap(self):
        # An iPad-sized touch screen upright, narrower than the window (as a phone sideways is), and in
        # landscape, wide enough for it but worked by a finger: the same one column, every control large
        # enough to tap.
        for screen in [(768, 1024), (1024, 768)]:
            with self.subTest(screen=screen), Browser(screen=screen) as browser:
                browser.open(inject=NO_FOLDER_ACCESS)
                design = browser.design()
                check_one_column(self, design, layout_of(browser.driver.execute_script, design))

    def test_the_clock_is_whole_and_nothing_scrolls_sideways_at_any_width_and_text_size(self):
        # The narrowest phones, a phone of 412 with its text at 200 % (the page zoomed by two, as the
        # page's text is in pixels), and a screen of 160 CSS pixels: every second of the clock shows, and
        # the page is no wider than the screen.
        clock_whole = ("const e = document.getElementById('Edit1');"
                       "return e.value.trim() !== '' && e.scrollWidth <= e.clientWidth;")
        for screen, zoom in [((320, 640), 1), ((412, 800), 2), ((160, 400), 1)]:
            with self.subTest(screen=screen, zoom=zoom), Browser(screen=screen) as browser:
                browser.open(inject=NO_FOLDER_ACCESS)
                browser.driver.execute_script("document.documentElement.style.zoom = arguments[0];", str(zoom))
                self.assertTrue(browser.wait(lambda: browser.driver.execute_script(clock_whole)), "the clock is cut")
                self.assertLessEqual(browser.driver.execute_script("return document.documentElement.scrollWidth"),
                                     browser.driver.execute_script("return document.documentElement.clientWidth"))

    def test_on_a_phone_the_window_is_one_column_to_read_and_tap(self):
        with Browser(screen=(360, 640)) as browser:
            browser.open(inject=NO_FOLDER_ACCESS)
            # Opened at its top: the first control's focus scrolls nothing down.
            self.assertEqual(browser.driver.execute_script("return scrollY"), 0)
            design = browser.design()
            check_one_column(self, design, layout_of(browser.driver.execute_script, design))
            # The same tab order, with the page's own control to open the card's Save Config.txt last.
            self.assertEqual(browser.focused(), "Button1")
            tab_order = []
            for _ in range(8):
                # As a keyboard does: keys sent to a file input would be taken for a file's name.
                ActionChains(browser.driver).send_keys(Keys.TAB).perform()
                tab_order.append(browser.focused())
            self.assertEqual(tab_order, ["Button2", "Button3", "Edit1", "RadioButton19", "RadioButton23",
                                         "RadioButton21", "open-saved-file", "Button1"])
            # Tapped as a finger does, at the middle of each: the choices, then the command.
            for name in [RADIO["Disable"], RADIO["1080P"], RADIO["60Hz"], "Button1"]:
                browser.tap(name)
            self.assertEqual(browser.checked(), ["Disable", "1080P", "60Hz"])
            arrived = lambda: downloads_arrived(browser.downloads)
            browser.wait(lambda: "setting.txt" in arrived())
            # What the page says then can be read and tapped too, and it is not shrunk.
            status = browser.element("status")
            self.assertGreaterEqual(float(status.value_of_css_property("font-size")[:-2]), 16)
            offer = browser.element("save-saved-choices")
            self.assertGreaterEqual(offer.rect["height"], 44)
            self.assertLessEqual(browser.driver.execute_script("return document.documentElement.scrollWidth"), 360)
            browser.tap("save-saved-choices")
            browser.wait(lambda: "Save Config.txt" in arrived())
            with open(os.path.join(browser.downloads, "Save Config.txt"), "rb") as f:
                self.assertEqual(f.read(), b"MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0")


if __name__ == "__main__":
    unittest.main(verbosity=2)
