#!/usr/bin/python3
"""The page in a real Firefox (Debian's firefox-esr, headless), which cannot write a folder: the page opens
with no error and asks nothing of any network, the window stands at the designed CSS pixels, the keyboard
works as in the programs, and both files are offered as downloads, byte for byte as the programs write
them, with the page's sentence after the command.

    tst_page_firefox.py PAGE
"""
import datetime
import json
import os
import shutil
import sys
import tempfile
import unittest

from marionette import Firefox
from page_facts import CRLF, RADIO, device_text, stamps_between

PAGE = sys.argv[1]
del sys.argv[1]
URL = "file://" + os.path.abspath(PAGE)
TAB, ENTER, ESCAPE, LEFT, RIGHT, SHIFT = "\ue004", "\ue007", "\ue00c", "\ue012", "\ue014", "\ue008"


class FirefoxPageTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.downloads = tempfile.mkdtemp(prefix="trovix-firefox-downloads.")
        cls.browser = Firefox(cls.downloads)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        shutil.rmtree(cls.downloads, ignore_errors=True)

    def setUp(self):
        for name in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, name))
        self.browser.open(URL)
        self.assertTrue(self.browser.wait(lambda: self.browser.script("return document.body.dataset.ready === 'true'")),
                        "the page never got ready")

    def checked(self):
        return [caption for caption, radio in RADIO.items()
                if self.browser.script(f"return document.querySelector('#{radio} input').checked")]

    def focused(self):
        return self.browser.script("const e = document.activeElement; return e.type === 'radio' ? e.parentElement.id : e.id;")

    def status(self):
        return self.browser.script("const s = document.getElementById('status'); return s.hidden ? '' : s.textContent;")

    def downloaded(self):
        """Both files, once Firefox has finished saving them."""
        def both():
            names = sorted(os.listdir(self.downloads))
            return names == ["Save Config.txt", "setting.txt"] and names
        self.assertTrue(self.browser.wait(both), f"downloaded: {os.listdir(self.downloads)}")
        files = {}
        for name in ["setting.txt", "Save Config.txt"]:
            with open(os.path.join(self.downloads, name), "rb") as f:
                files[name] = f.read().decode("latin-1")
        return files

    def test_the_page_opens_with_no_error_and_fetches_nothing(self):
        # It came to its end (an uncaught error would have stopped it before), drew the window and runs the
        # clock; and it fetched nothing beyond itself.
        self.assertTrue(self.browser.wait(lambda: self.browser.script("return document.getElementById('Edit1').value") != "   "))
        self.assertEqual(self.browser.script("return performance.getEntriesByType('resource').map((e) => e.name)"), [])
        self.assertEqual(self.browser.script("return document.title"), "VKX-305Q Trovix Setup Ver1.0")
        self.assertFalse(self.browser.script("return 'showDirectoryPicker' in window"))

    def test_every_control_stands_where_the_description_puts_it(self):
        design = json.loads(self.browser.script("return document.getElementById('design').textContent"))
        rects = self.browser.script(
            "const r = (id) => { const b = document.getElementById(id).getBoundingClientRect();"
            " return [b.x, b.y, b.width, b.height]; };"
            "return Object.fromEntries([['window'], ...arguments[0].map((n) => [n])].map(([n]) => [n, r(n)]));",
            [control["name"] for control in design["controls"]])
        window = rects["window"]
        self.assertEqual(window[2:], [design["width"], design["height"]])
        for control in design["controls"]:
            with self.subTest(control=control["name"]):
                x, y, width, height = rects[control["name"]]
                self.assertLessEqual(abs(x - window[0] - control["left"]), 1)
                self.assertLessEqual(abs(y - window[1] - control["top"]), 1)
                if control["kind"] != "label":  # labels size themselves to their text
                    self.assertLessEqual(abs(width - control["width"]), 1)
                    self.assertLessEqual(abs(height - control["height"]), 1)
        self.assertEqual(self.browser.script("return getComputedStyle(document.getElementById('window')).backgroundColor"),
                         "rgb(166, 202, 240)")

    def test_the_keyboard_works_as_in_the_programs_and_enter_offers_both_files(self):
        self.assertEqual(self.focused(), "Button1")
        tab_order = []
        for _ in range(7):
            self.browser.keys(TAB)
            tab_order.append(self.focused())
        self.assertEqual(tab_order, ["Button2", "Button3", "Edit1", "RadioButton19", "RadioButton23",
                                     "RadioButton21", "Button1"])
        # To 2160P, then the arrows: right to 1440P and 1080P, round to 2160P, left to 1080P.
        self.browser.keys(TAB, TAB, TAB, TAB, TAB)
        self.assertEqual(self.focused(), "RadioButton23")
        moves = [(RIGHT, "1440P"), (RIGHT, "1080P"), (RIGHT, "2160P"), (LEFT, "1080P")]
        for key, expected in moves:
            self.browser.keys(key)
            self.assertIn(expected, self.checked())
        # Esc does nothing; Enter on the first control offers both files.
        self.browser.keys(TAB, TAB, ESCAPE)
        self.assertEqual(self.focused(), "Button1")
        self.assertEqual(self.status(), "")
        before = datetime.datetime.now()
        self.browser.keys(ENTER)
        files = self.downloaded()
        self.assertIn(files["setting.txt"],
                      {device_text("1", "2", "1", stamp) for stamp in stamps_between(before, datetime.datetime.now())})
        self.assertEqual(files["Save Config.txt"], "MotionSensitivity=1\r\nVideoSize=2\r\nFlicker=1")

    def test_both_commands_offer_both_files_byte_for_byte_and_say_where_they_go(self):
        for button, choices, setting_lines, saved in [
                ("Button1", ["Disable", "1440P", "60Hz"], ["MotionSensitivity=0", "VideoSize=1", "Flicker=0"],
                 "MotionSensitivity=0\r\nVideoSize=1\r\nFlicker=0"),
                ("Button3", ["Disable", "1440P", "60Hz"], ["MotionSensitivity=1", "VideoSize=0", "Flicker=1"],
                 "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1")]:
            with self.subTest(button=button):
                self.setUp()
                for caption in choices:
                    self.browser.click(f"#{RADIO[caption]} input")
                before = datetime.datetime.now()
                self.browser.click(f"#{button}")
                files = self.downloaded()
                tail = ["TimeStampLogoTXT=@", "SensorFlip=1"] if button == "Button1" else []
                self.assertIn(files["setting.txt"], {CRLF.join(setting_lines + [f"DateTime={stamp}"] + tail)
                                                     for stamp in stamps_between(before, datetime.datetime.now())})
                self.assertEqual(files["Save Config.txt"], saved)
                self.assertIn("Put setting.txt in the top folder of the card", self.status())
                self.assertFalse(self.browser.script("return document.getElementById('window').checkVisibility()"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
