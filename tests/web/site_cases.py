"""The page as a phone gets it: from a web address, served from build-web/site/ at http://127.0.0.1, in
each engine (tst_site.py): kept by its worker for use offline, both files arriving with the server gone,
and a new version served taken at the next visit. A test class takes these cases with the
`browser_class` of its engine, started once for the class, saving into a `downloads` folder of its own.
"""
import datetime
import os
import shutil
import tempfile

from page_facts import device_text, downloads_arrived, stamps_between
from site_server import SiteServer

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


class SiteCases:
    site = None  # build-web/site, set by the test class
    browser_class = None  # its engine's driver
    browser_options = {}

    @classmethod
    def setUpClass(cls):
        cls.downloads = tempfile.mkdtemp(prefix="trovix-downloads.")
        cls.browser = cls.browser_class(cls.downloads, **cls.browser_options)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        shutil.rmtree(cls.downloads, ignore_errors=True)

    def setUp(self):
        self.server = SiteServer(self.site)
        self.addCleanup(self.server.close)
        for name in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, name))

    def open_page(self):
        self.browser.open(self.server.url)
        self.assertTrue(self.browser.wait(lambda: self.browser.script("return document.body.dataset.ready === 'true'")),
                        "the page never got ready")

    def arrival(self, name, before):
        self.assertTrue(self.browser.wait(lambda: name in downloads_arrived(self.downloads) - before),
                        f"{name} did not arrive: {sorted(downloads_arrived(self.downloads))}")
        with open(os.path.join(self.downloads, name), "rb") as f:
            return f.read().decode("latin-1")

    def test_the_page_is_kept_for_use_where_the_server_cannot_be_reached(self):
        self.open_page()
        self.assertTrue(self.browser.wait(lambda: self.browser.script(CONTROLLED)), "no worker took the page")
        self.server.stop()
        # With the server gone, a visit to the address: the page, its window, and both files.
        self.open_page()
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
