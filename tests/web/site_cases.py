"""The page as a phone gets it: from a web address, served from build-web/site/ at http://127.0.0.1, in
each engine (tst_site.py): kept by its worker for use offline, both files arriving with the server gone,
and a new version served taken at the next visit. A test class takes these cases with the
`browser_class` of its engine, started once for the class, saving into a `downloads` folder of its own.
"""
import datetime
import hashlib
import os
import re
import shutil
import tempfile

from page_facts import description_in, device_text, downloads_arrived, radios_by_caption, sample_saved_choices, stamps_between
from site_server import SiteServer, site_files

BUTTONS = ["Button1", "Button2", "Button3"]

# Whether a worker controls the page, and so can give it with no network.
CONTROLLED = "return !!(navigator.serviceWorker && navigator.serviceWorker.controller)"
# Starts looking whether every copy of the page that the worker keeps holds `arguments[0]`; the answer is
# then in window.keptCopiesHold.
LOOK_AT_THE_KEPT_PAGE = """
window.keptCopiesHold = undefined;
caches.keys()
  .then((names) => Promise.all(names.map((name) => caches.open(name).then((cache) => cache.match('./')))))
  .then((found) => Promise.all(found.filter(Boolean).map((response) => response.text())))
  .then((texts) => { window.keptCopiesHold = texts.length > 0 && texts.every((text) => text.includes(arguments[0])); },
        () => { window.keptCopiesHold = false; });
"""


# Every copy the worker keeps of each file: `arguments[0]` (names as the page asks for them) -> the
# SHA-256 of each copy's bytes, in window.keptSums once read; and the names of the caches, in window.kept.
READ_THE_KEPT_FILES = """
window.keptSums = undefined;
const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');
caches.keys().then(async (names) => {
  const sums = {};
  for (const name of names) {
    const cache = await caches.open(name);
    for (const file of arguments[0]) {
      const response = await cache.match(file);
      if (response) (sums[file] = sums[file] || []).push(hex(await crypto.subtle.digest('SHA-256', await response.arrayBuffer())));
    }
  }
  window.kept = names;
  window.keptSums = sums;
}, () => { window.keptSums = null; });
"""


def notices_text(notices):
    return " ".join(notices["notStarted"].split())


class SiteCases:
    site = None  # build-web/site, set by the test class
    browser_class = None  # its engine's driver
    browser_options = {}

    @classmethod
    def setUpClass(cls):
        # The page's own notices, from the description the page is given.
        with open(os.path.join(cls.site, "index.html"), encoding="utf-8") as f:
            page = f.read()
        cls.design = description_in(os.path.join(cls.site, "index.html"))
        cls.notices = cls.design["notices"]
        # Each radio button by its caption, and its group.
        cls.radios = radios_by_caption(cls.design)
        cls.group_of = {c["text"]: c["parent"] for c in cls.design["controls"] if c["kind"] == "radio"}
        cls.no_script = re.search(r'<p id="no-script" role="alert">(.*?)</p>', page, re.S).group(1)
        cls.downloads = tempfile.mkdtemp(prefix="trovix-downloads.")
        cls.browser = cls.browser_class(cls.downloads, **cls.browser_options)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        shutil.rmtree(cls.downloads, ignore_errors=True)

    def setUp(self):
        self.serve()
        for name in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, name))

    def serve(self, **options):
        """A new host for the site (a new origin: nothing kept for it yet)."""
        self.server = SiteServer(self.site, **options)
        self.addCleanup(self.server.close)

    def open_page(self, address=""):
        self.browser.open(self.server.url + address)
        if not self.browser.wait(lambda: self.browser.script("return !!document.body && document.body.dataset.ready === 'true'")):
            self.fail(f"the page never got ready at {address or 'its address'}: " + str(self.browser.script(
                "return [location.href, document.title, document.body && document.body.innerText.slice(0, 300)]")))
        # Started: its buttons live, and not a word of a page that cannot run.
        for button in BUTTONS:
            self.assertIsNone(self.browser.element_attribute(button, "aria-disabled"))
            self.assertTrue(self.browser.element_enabled(button))
        self.assertFalse(self.browser.script("return document.body.innerText.includes(arguments[0].slice(0, 40))",
                                             self.no_script), "the notice of a page without its script is shown")
        self.assertIsNone(self.browser.script("return document.getElementById('not-started')"))

    def arrival(self, name, before):
        self.assertTrue(self.browser.wait(lambda: name in downloads_arrived(self.downloads) - before),
                        f"{name} did not arrive: {sorted(downloads_arrived(self.downloads))}")
        with open(os.path.join(self.downloads, name), "rb") as f:
            return f.read().decode("latin-1")

    def checked(self):
        return [caption for caption, radio in self.radios.items()
                if self.browser.script(f"return document.querySelector('#{radio} input').checked")]

    def after_restoring(self, names):
        """The captions checked after a start with the defaults, then `names`, in the window's order."""
        checked = {self.group_of[c]: c for c in self.checked_at_start}
        checked.update({self.group_of[name]: name for name in names})
        return [caption for caption in self.radios if caption in checked.values()]

    def error_box(self):
        return self.browser.script("return document.getElementById('error-box').open ? "
                                   "document.getElementById('error-text').textContent : null")

    def offline_line(self, expected):
        """What the page's line on its use offline says, once it says `expected` (or anything, for None)."""
        self.browser.wait(lambda: self.browser.element_text("offline") == expected if expected else
                          self.browser.element_text("offline"))
        return self.browser.element_text("offline")

    def keep_page(self):
        self.open_page()
        self.assertTrue(self.browser.wait(lambda: self.browser.script(CONTROLLED)), "no worker took the page")

    def built_sum(self, name):
        with open(os.path.join(self.site, name), "rb") as f:
            return hashlib.sha256(f.read()).hexdigest()

    def kept_sums(self, names):
        """The SHA-256 of every copy the worker keeps of each of `names`."""
        self.browser.script(READ_THE_KEPT_FILES, names)
        self.assertTrue(self.browser.wait(lambda: self.browser.script("return window.keptSums !== undefined")))
        return self.browser.script("return window.keptSums")

    def worker_settled(self):
        """Whether the worker of the page's address has ended its install, kept or not."""
        self.browser.script("window.settled = undefined; navigator.serviceWorker.getRegistration().then("
                            "(r) => { window.settled = !!r && !r.installing && !r.waiting; }, () => { window.settled = false; });")
        return self.browser.wait(lambda: self.browser.script("return window.settled !== undefined")) and \
            self.browser.script("return window.settled")

    def test_a_host_that_answers_wrongly_never_breaks_the_kept_page(self):
        # Once the page is kept, the host answers for it as hosts do in the field: an upload under way
        # (the page cut short, with 200), a server error, a first deploy without it, the connection lost.
        # Every visit still shows the whole page, and once the host is gone, so does the phone.
        whole = self.built_sum("index.html")
        for fault in ["cut", 500, 404, "drop"]:
            with self.subTest(fault=fault):
                self.serve()
                self.keep_page()
                self.server.faults["index.html"] = fault
                for address in ["", "?again", "index.html"]:
                    self.open_page(address)
                # The worker has had every chance to take what the host answered.
                self.browser.script("window.fetched = false; fetch('./').then(() => fetch('index.html'))"
                                    ".then(() => { window.fetched = true; }, () => { window.fetched = true; });")
                self.assertTrue(self.browser.wait(lambda: self.browser.script("return window.fetched")))
                self.open_page()
                self.assertEqual(self.kept_sums(["./", "index.html"]), {"./": [whole], "index.html": [whole]})
                self.server.stop()
                self.open_page()

    def test_the_page_says_whether_it_is_kept_for_use_offline_and_is_never_kept_broken(self):
        # A first deploy with a file missing, the connection lost while it is kept, an icon cut short, and
        # the worker served as text: the page works, says it is not kept and why, and keeps no broken
        # file; once the host is mended, the next visit keeps it whole, and says so.
        notices = self.notices
        for fault, file, why in [(404, "icon-512.png", notices["missing"].replace("{status}", "404")),
                                 ("drop", "icon-192.png", notices["lost"]),
                                 ("cut", "apple-touch-icon.png", notices["broken"]),
                                 (("type", "text/plain"), "sw.js", notices["workerRefused"])]:
            with self.subTest(fault=fault, file=file):
                self.serve()
                self.server.faults[file] = fault
                self.open_page()
                expected = notices["notKept"].replace("{why}", why.replace("{file}", file))
                self.assertEqual(self.offline_line(expected), expected)
                self.assertFalse(self.browser.script(CONTROLLED), "a worker took the page")
                self.assertNotIn(file, self.kept_sums([file]))
                del self.server.faults[file]
                self.open_page()
                self.assertEqual(self.offline_line(notices["kept"]), notices["kept"])
                self.assertTrue(self.browser.wait(lambda: self.browser.script(CONTROLLED)), "no worker took the page")
                names = ["./"] + list(site_files(self.site))
                self.assertEqual(self.kept_sums(names),
                                 {name: [self.built_sum("index.html" if name == "./" else name)] for name in names})

    def test_the_choices_of_the_last_download_come_back_at_the_next_visit(self):
        self.open_page()
        self.checked_at_start = self.checked()
        start_title = self.browser.script("return document.title")
        for caption in ["Disable", "1080P", "60Hz"]:
            self.browser.click(f"#{self.radios[caption]} input")
        self.browser.click("#Button1")
        self.arrival("setting.txt", set())
        # At the next visit, from the address or a link to it, as a start shows the card's Save Config.txt.
        for address in ["", "index.html?from=qr"]:
            self.open_page(address)
            self.assertEqual(self.checked(), ["Disable", "1080P", "60Hz"])
            self.assertEqual(self.browser.script("return document.title"), "Trovix Setup Ver1.0")
            self.assertIsNone(self.error_box())
        # What was kept, read as the programs read a Save Config.txt: damaged, it says so as they do.
        fixtures = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures")
        for sample, names, error, _ in sample_saved_choices(fixtures):
            with self.subTest(sample=sample):
                with open(os.path.join(fixtures, "saved-choices", sample), "rb") as f:
                    text = f.read().decode("latin-1")
                self.browser.script("for (const key of Object.keys(localStorage))"
                                    "  if (key.includes('Save Config.txt')) localStorage.setItem(key, arguments[0]);", text)
                self.open_page()
                self.assertEqual(self.checked(), self.after_restoring(names))
                self.assertEqual(self.browser.script("return document.title"), start_title if error else "Trovix Setup Ver1.0")
                self.assertEqual(self.error_box(), error)

    def test_a_save_config_opened_from_the_card_is_shown_as_a_start_shows_it(self):
        # Where the page cannot read the card's folder, its Save Config.txt can still be opened, and is
        # read as the programs read it: each sample as a start shows it from a card.
        self.open_page()
        self.checked_at_start = self.checked()
        start_title = self.browser.script("return document.title")
        self.assertEqual(self.browser.element_text("open-saved-text"), "Open Save Config.txt from the card…")
        fixtures = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures")
        for sample, names, error, _ in sample_saved_choices(fixtures):
            with self.subTest(sample=sample):
                self.open_page()
                opened = self.browser.script("return +(document.body.dataset.opened || 0)")
                self.browser.choose_file("#open-saved-file", os.path.abspath(os.path.join(fixtures, "saved-choices", sample)))
                self.assertTrue(self.browser.wait(lambda: self.browser.script("return +(document.body.dataset.opened || 0)") > opened))
                self.assertEqual(self.checked(), self.after_restoring(names))
                self.assertEqual(self.browser.script("return document.title"), start_title if error else "Trovix Setup Ver1.0")
                self.assertEqual(self.error_box(), error)

    def test_back_to_the_page_its_clock_shows_the_time_at_once(self):
        # The page left for another of the site's and come back to by Back, as the browser kept it: the
        # clock at that moment is the time then, not the time the page was left.
        self.open_page()
        self.assertTrue(self.browser.wait(lambda: self.browser.script("return document.getElementById('Edit1').value.trim()")))
        left = self.browser.script("return document.getElementById('Edit1').value")
        self.browser.script("window.keptWhole = true; addEventListener('pageshow', () => {"
                            "  window.clockWhenShown = document.getElementById('Edit1').value; });")
        self.browser.open(self.server.url + "manifest.webmanifest")
        moment = datetime.datetime.strptime(left.strip(), "%Y-%m-%d@%H:%M:%S")
        self.assertTrue(self.browser.wait(lambda: datetime.datetime.now() > moment + datetime.timedelta(seconds=2)))
        self.browser.back()
        self.assertTrue(self.browser.wait(lambda: self.browser.script("return document.readyState === 'complete'")))
        if not self.browser.script("return !!window.keptWhole"):
            self.skipTest("this engine loads the page anew on Back")
        self.assertTrue(self.browser.wait(lambda: self.browser.script("return window.clockWhenShown !== undefined")))
        self.assertNotEqual(self.browser.script("return window.clockWhenShown"), left)

    def test_after_exit_a_button_goes_back_to_the_window_as_a_start_shows_it(self):
        # An installed app has no reload button: Exit leaves a way back, to the start's reading again.
        self.open_page()
        at_start = self.checked()

        def leave_and_come_back():
            self.offline_line(None)
            self.browser.click("#Button2")
            self.assertEqual(self.browser.element_text("status"), "Nothing was written. You can close this page.")
            # What happened, and the way back, are read first: the line on the page's use offline follows.
            self.assertTrue(self.browser.script(
                "const [said, back, offline] = ['status', 'back-to-window', 'offline']"
                "  .map((id) => document.getElementById(id).getBoundingClientRect());"
                "return said.bottom <= offline.top && back.bottom <= offline.top"),
                "the line on the page's use offline stands above what happened")
            back = self.browser.script("return +(document.body.dataset.reopened || 0)")
            self.browser.click("#back-to-window")
            self.assertTrue(self.browser.wait(lambda: self.browser.script("return +document.body.dataset.reopened") > back))
            self.assertTrue(self.browser.script("return document.getElementById('window').checkVisibility()"))
            self.assertEqual(self.browser.element_text("status"), "")
            self.assertEqual(self.browser.script("return document.body.dataset.clock"), "running")
        self.browser.click(f"#{self.radios['Disable']} input")
        leave_and_come_back()
        self.assertEqual(self.checked(), at_start)
        # With the choices of a download kept, those.
        for caption in ["Disable", "1080P", "60Hz"]:
            self.browser.click(f"#{self.radios[caption]} input")
        self.browser.click("#Button1")
        self.arrival("setting.txt", set())
        self.browser.click("#back-to-window")
        self.browser.click(f"#{self.radios['Enable']} input")
        leave_and_come_back()
        self.assertEqual(self.checked(), ["Disable", "1080P", "60Hz"])
        self.assertEqual(self.browser.script("return document.title"), "Trovix Setup Ver1.0")

    def test_a_new_version_served_broken_is_not_taken(self):
        # A new version whose upload is under way (an icon not there yet): the phone keeps the old version
        # whole, and only that, rather than part of each.
        self.keep_page()
        self.server.publish_new_version("second-version")
        self.server.faults["icon-512.png"] = 404
        asked_before = len(self.server.asked)
        self.open_page()
        self.assertTrue(self.browser.wait(lambda: "icon-512.png" in self.server.asked[asked_before:]),
                        "the new version was never tried")
        self.assertTrue(self.browser.wait(self.worker_settled), "the new version's install never ended")
        self.assertEqual(self.kept_sums(["./", "icon-512.png"]),
                         {"./": [self.built_sum("index.html")], "icon-512.png": [self.built_sum("icon-512.png")]})
        self.server.stop()
        self.open_page()
        self.assertNotIn("<!-- second-version -->", self.browser.script("return document.documentElement.outerHTML"))

    def test_a_page_that_cannot_start_says_so_with_its_buttons_off(self):
        # A host's own policy that forbids the page's inline script, or WebAssembly; a first visit to a
        # page cut short (an upload under way).
        for name, headers, faults in [
                ("the host's policy", {"Content-Security-Policy": "default-src 'self'"}, {}),
                ("no WebAssembly", {"Content-Security-Policy": "default-src 'self'; script-src 'unsafe-inline'; "
                                                               "style-src 'unsafe-inline'"}, {}),
                ("cut short", {}, {"index.html": "cut"})]:
            with self.subTest(name):
                self.serve(headers=headers)
                self.server.faults.update(faults)
                self.browser.open(self.server.url)
                self.assertTrue(self.browser.wait(lambda: self.browser.element_text("not-started")),
                                "the page never said it could not start")
                self.assertEqual(" ".join(self.browser.element_text("not-started").split()), notices_text(self.notices))
                for button in BUTTONS:
                    self.assertTrue(self.browser.element_attribute(button, "aria-disabled") == "true"
                                    or not self.browser.element_enabled(button), button)

    def test_the_page_is_kept_for_use_where_the_server_cannot_be_reached(self):
        self.open_page()
        self.assertTrue(self.browser.wait(lambda: self.browser.script(CONTROLLED)), "no worker took the page")
        self.server.stop()
        # With the server gone, a visit to the address, as typed or as a QR code or a link gives it: the
        # page, its window, and both files.
        for address in ["?from=qr", "index.html?utm_source=card", ""]:
            self.open_page(address)
        self.assertEqual(self.browser.script("return document.getElementById('caption').textContent"),
                         "VKX-305Q Trovix Setup Ver1.0")
        before = datetime.datetime.now()
        self.browser.click("#Button1")
        setting = self.arrival("setting.txt", set())
        self.assertIn(setting, {device_text("1", "0", "1", stamp) for stamp in stamps_between(before, datetime.datetime.now())})
        self.browser.click("#save-saved-choices")
        self.assertEqual(self.arrival("Save Config.txt", {"setting.txt"}), "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1")

    def test_a_new_version_served_is_taken_at_the_next_visit(self):
        self.open_page()
        self.assertTrue(self.browser.wait(lambda: self.browser.script(CONTROLLED)), "no worker took the page")
        self.server.publish_new_version("second-version")
        # The visit that sees it: the page as it was kept, or already the new one. Once what the worker
        # keeps has become the new version, the next visit shows it.
        self.open_page()

        def kept_new():
            self.browser.script(LOOK_AT_THE_KEPT_PAGE, "<!-- second-version -->")
            return self.browser.wait(lambda: self.browser.script("return window.keptCopiesHold") is not None) and \
                self.browser.script("return window.keptCopiesHold")
        self.assertTrue(self.browser.wait(kept_new), "the worker kept the old page")
        self.open_page()
        self.assertIn("<!-- second-version -->", self.browser.script("return document.documentElement.outerHTML"))
        # And the old version's copy is gone from the phone's storage.
        self.kept_sums(["./"])
        self.assertEqual(len(self.browser.script("return window.kept")), 1, self.browser.script("return window.kept"))
