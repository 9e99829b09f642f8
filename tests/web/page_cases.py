"""The page's cases for a browser that cannot write a folder, written once and run in each such engine:
Firefox (tst_page_firefox.py) and WebKit, Safari's engine (tst_page_webkit.py). A test class takes these
cases with the `browser_class` of its engine (whose objects open, script, click, keys, chord, wait,
frame and top), which is started once for the class, saving into a `downloads` folder of its own.
"""
import datetime
import json
import os
import shutil
import tempfile
import urllib.parse

from page_facts import (CRLF, check_as_designed, description_in, radios_by_caption, check_download_sentence, check_one_column, device_text,
                        downloads_arrived, layout_of,
                        stamps_between)

TAB, ENTER, ESCAPE, UP, LEFT, RIGHT, DOWN, SHIFT, CONTROL, ALT, META = (
    "\ue004", "\ue007", "\ue00c", "\ue013", "\ue012", "\ue014", "\ue015", "\ue008", "\ue009", "\ue00a", "\ue03d")

# Each group's choices in their order, the first checked at start.
GROUPS = [["Enable", "Disable"], ["2160P", "1440P", "1080P"], ["50Hz", "60Hz"]]


class DownloadPageCases:
    url = None  # the page's file: URL, set by the test class
    browser_class = None  # its engine's driver: marionette.Firefox or webkit.WebKit
    # Whether the browser saves a download whose name is taken under another name; otherwise the second
    # use of the page is not tried.
    a_taken_name_is_renamed = True

    @classmethod
    def setUpClass(cls):
        cls.radio = radios_by_caption(description_in(urllib.parse.unquote(urllib.parse.urlsplit(cls.url).path)))
        cls.downloads = tempfile.mkdtemp(prefix="trovix-downloads.")
        cls.browser = cls.browser_class(cls.downloads)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        shutil.rmtree(cls.downloads, ignore_errors=True)

    def setUp(self):
        # Each case from an empty download folder: an engine that saves nothing over a file of the same
        # name would otherwise lose a case's file to the one before.
        for name in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, name))
        # And each case as a first visit: the choices it downloaded are not kept for the next one.
        self.addCleanup(self.browser.script, "try { localStorage.clear(); } catch (error) { /* not the page's origin */ }")

    def open_page(self):
        self.browser.open(self.url)
        if not self.browser.wait(lambda: self.browser.script("return !!document.body && document.body.dataset.ready === 'true'")):
            self.fail("the page never got ready: " + str(self.browser.script(
                "return [location.href, document.title, document.body && document.body.innerText.slice(0, 300)]")))

    def design(self):
        return json.loads(self.browser.script("return document.getElementById('design').textContent"))

    def checked(self):
        return [caption for caption, radio in self.radio.items()
                if self.browser.script(f"return document.querySelector('#{radio} input').checked")]

    def focused(self):
        return self.browser.script("const e = document.activeElement; return e.type === 'radio' ? e.parentElement.id : e.id;")

    def shown_text(self, name):
        return self.browser.script("const e = document.getElementById(arguments[0]); return e.checkVisibility() ? e.textContent : '';",
                                   name)

    def arrived(self):
        """The files the browser has saved whole so far, by name."""
        return downloads_arrived(self.downloads)

    def read_download(self, name):
        with open(os.path.join(self.downloads, name), "rb") as f:
            return f.read().decode("latin-1")

    def new_download(self, before):
        """The name of the one file that arrived since `before`, a mapping of names to their bytes: a new
        name, or an old name whose bytes changed."""
        def found():
            for name in self.arrived():
                if name not in before or self.read_download(name) != before[name]:
                    return name
            return None
        name = self.browser.wait(found)
        self.assertTrue(name, f"nothing new arrived: {sorted(self.arrived())}")
        return name

    def test_the_page_opens_with_no_error_and_fetches_nothing(self):
        # It came to its end (an uncaught error would have stopped it before), drew the window and runs the
        # clock; and it fetched nothing beyond itself.
        self.open_page()
        self.assertTrue(self.browser.wait(lambda: self.browser.script("return document.getElementById('Edit1').value") != "   "))
        self.assertEqual(self.browser.script("return performance.getEntriesByType('resource').map((e) => e.name)"), [])
        self.assertEqual(self.browser.script("return document.title"), "VKX-305Q Trovix Setup Ver1.0")
        self.assertFalse(self.browser.script("return 'showDirectoryPicker' in window"))

    def test_every_control_stands_where_the_description_puts_it(self):
        self.open_page()
        design = self.design()
        check_as_designed(self, design, layout_of(self.browser.script, design))
        self.assertEqual(self.browser.script("return getComputedStyle(document.getElementById('window')).backgroundColor"),
                         "rgb(166, 202, 240)")

    def test_the_keyboard_works_as_in_the_programs(self):
        self.open_page()
        self.assertEqual(self.focused(), "Button1")
        # Where the page offers to open the card's Save Config.txt, that control of its own is reached too,
        # after the window's last stop and before the round starts again, both ways.
        beside = ["open-saved-file"] if self.browser.script(
            "return document.getElementById('open-saved').checkVisibility()") else []
        designed = ["Button2", "Button3", "Edit1", "RadioButton19", "RadioButton23", "RadioButton21"]
        tab_order = []
        for _ in range(7 + len(beside)):
            self.browser.keys(TAB)
            tab_order.append(self.focused())
        self.assertEqual(tab_order, designed + beside + ["Button1"])
        backwards = []
        for _ in range(7 + len(beside)):
            self.browser.chord(SHIFT, TAB)
            backwards.append(self.focused())
        self.assertEqual(backwards, (beside + designed[::-1] + ["Button1"]))
        # In each group, every arrow key moves the choice, wrapping at either end; with Shift, Ctrl, Alt or
        # Cmd (a Mac's, which moves to the line's end there) held, nothing moves.
        self.browser.keys(TAB, TAB, TAB, TAB)
        for group in GROUPS:
            with self.subTest(group=group):
                self.assertEqual(self.focused(), self.radio[group[0]])
                backwards = [group[0]] + group[:0:-1]
                for key, order in [(RIGHT, group[1:] + group[:1]), (DOWN, group[1:] + group[:1]),
                                   (LEFT, backwards[1:] + backwards[:1]), (UP, backwards[1:] + backwards[:1])]:
                    for expected in order:
                        self.browser.keys(key)
                        self.assertIn(expected, self.checked())
                        self.assertEqual(self.focused(), self.radio[expected])
                for modifier in [SHIFT, CONTROL, ALT, META]:
                    self.browser.chord(modifier, RIGHT)
                    self.assertIn(group[0], self.checked())
                self.browser.keys(TAB)
        for stop in beside:
            self.assertEqual(self.focused(), stop)
            self.browser.keys(TAB)
        # Back on Button1: Esc does nothing; Enter offers setting.txt.
        self.assertEqual(self.focused(), "Button1")
        self.browser.keys(ESCAPE)
        self.assertEqual(self.shown_text("status"), "")
        before, files = datetime.datetime.now(), {name: self.read_download(name) for name in self.arrived()}
        self.browser.keys(ENTER)
        name = self.new_download(files)
        self.assertIn(self.read_download(name),
                      {device_text("1", "0", "1", stamp) for stamp in stamps_between(before, datetime.datetime.now())})

    def test_each_command_offers_each_file_by_a_press_of_its_own_as_the_sentence_says(self):
        # Twice each: the second time, the download folder holds the files of the first, and the browser
        # may give the new ones other names; the sentence says what to do then.
        for button, setting_lines, saved, tail in [
                ("Button1", ["MotionSensitivity=0", "VideoSize=1", "Flicker=0"], "MotionSensitivity=0\r\nVideoSize=1\r\nFlicker=0",
                 ["TimeStampLogoTXT=@", "SensorFlip=1"]),
                ("Button3", ["MotionSensitivity=1", "VideoSize=0", "Flicker=1"], "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1", [])]:
            for use in ["first", "second"] if self.a_taken_name_is_renamed else ["first"]:
                with self.subTest(button=button, use=use):
                    if use == "first":
                        for name in os.listdir(self.downloads):
                            os.remove(os.path.join(self.downloads, name))
                    self.open_page()
                    for caption in ["Disable", "1440P", "60Hz"]:
                        self.browser.click(f"#{self.radio[caption]} input")
                    files = {name: self.read_download(name) for name in self.arrived()}
                    before = datetime.datetime.now()
                    self.browser.click(f"#{button}")
                    setting_name = self.new_download(files)
                    self.assertIn(self.read_download(setting_name),
                                  {CRLF.join(setting_lines + [f"DateTime={stamp}"] + tail)
                                   for stamp in stamps_between(before, datetime.datetime.now())})
                    self.assertEqual(setting_name.replace(" ", "").replace("(1)", ""), "setting.txt")
                    setting = self.read_download(setting_name)
                    check_download_sentence(self, self.shown_text("status"), setting)
                    self.assertFalse(self.browser.script("return document.getElementById('window').checkVisibility()"))
                    # Save Config.txt only when asked for, by its own press.
                    files = {name: self.read_download(name) for name in self.arrived()}
                    self.assertEqual(self.browser.script("return document.getElementById('save-saved-choices').textContent"),
                                     "Download Save Config.txt")
                    self.browser.click("#save-saved-choices")
                    saved_name = self.new_download(files)
                    self.assertEqual(self.read_download(saved_name), saved)
                    self.assertIn("asked to save Save Config.txt too", self.shown_text("saved-choices-offer"))

    def test_the_download_road_can_be_walked_again(self):
        # A download cancelled or lost: the same setting.txt once more, as the sentence says it; or, back
        # in the window, a new press with a new time.
        self.open_page()
        self.browser.click("#Button3")
        first_name = self.new_download({})
        first = self.read_download(first_name)
        os.remove(os.path.join(self.downloads, first_name))  # lost, or never saved
        files = {name: self.read_download(name) for name in self.arrived()}
        self.assertEqual(self.browser.script("return document.getElementById('save-setting-again').textContent"),
                         "Download setting.txt again")
        self.browser.click("#save-setting-again")
        self.assertEqual(self.read_download(self.new_download(files)), first)
        check_download_sentence(self, self.shown_text("status"), first)
        self.browser.click("#back-to-window")
        self.assertTrue(self.browser.script("return document.getElementById('window').checkVisibility()"))
        self.assertEqual(self.shown_text("status"), "")
        self.assertEqual(self.focused(), "Button1")
        self.browser.wait(lambda: self.browser.script("return document.getElementById('Edit1').value").strip())
        if not self.a_taken_name_is_renamed:  # WebKit's MiniBrowser saves nothing over a file of that name
            os.remove(os.path.join(self.downloads, "setting.txt"))
        files = {name: self.read_download(name) for name in self.arrived()}
        before = datetime.datetime.now()
        self.browser.click("#Button1")
        again = self.read_download(self.new_download(files))
        self.assertIn(again, {device_text("1", "0", "1", stamp) for stamp in stamps_between(before, datetime.datetime.now())})
        check_download_sentence(self, self.shown_text("status"), again)

    def test_on_a_phone_sized_screen_the_window_is_one_column(self):
        # The page in a frame of a phone's 360 by 640 CSS pixels, and of a phone turned sideways (640 by
        # 360), narrower than the window too; opened at its top, the first control's focus scrolling
        # nothing down.
        for width, height in [(360, 640), (640, 360)]:
            with self.subTest(width=width, height=height):
                folder = tempfile.mkdtemp(prefix="trovix-phone.")
                frame = os.path.join(folder, "phone.html")
                with open(frame, "w") as f:
                    f.write(f'<!DOCTYPE html><iframe src="{self.url}" width="{width}" height="{height}" style="border: 0"></iframe>')
                self.browser.open("file://" + urllib.parse.quote(frame))
                self.browser.frame(0)
                try:
                    self.assertTrue(self.browser.wait(lambda: self.browser.script("return document.body.dataset.ready === 'true'")))
                    self.assertEqual(self.browser.script("return innerWidth"), width)
                    self.assertEqual(self.browser.script("return scrollY"), 0)
                    design = self.design()
                    check_one_column(self, design, layout_of(self.browser.script, design))
                finally:
                    self.browser.top()
