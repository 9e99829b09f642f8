#!/usr/bin/python3
"""The page from a web address, in the engine named: Chromium, Firefox or WebKit (WebKitGTK's MiniBrowser
on a virtual display). The cases of site_cases.py in each; and in Chromium, that the site can be
installed, and, in Chromium and WebKit, what the page says without its script.

    tst_site.py chromium|firefox|webkit SITE
"""
import json
import os
import sys
import unittest

from site_cases import SiteCases

ENGINE, SITE = sys.argv[1], os.path.abspath(sys.argv[2])
del sys.argv[1:3]
# The notice the page shows where its script does not run, and its first words.
NO_SCRIPT = "This page cannot run here: its script is switched off"

if ENGINE == "chromium":
    from chromium import Chromium as Engine
    # Chromium on a phone, or any browser without the folder API: the files come as downloads.
    # And the page's asking for its storage to persist, counted.
    OPTIONS = {"before_each_page": "delete window.showDirectoryPicker; delete Window.prototype.showDirectoryPicker;"
                                   "window.persistAsked = 0; const persist = navigator.storage.persist.bind(navigator.storage);"
                                   "navigator.storage.persist = () => { window.persistAsked++; return persist(); };",
               "console_log": True}
elif ENGINE == "firefox":
    from marionette import Firefox as Engine
    OPTIONS = {}
else:
    from webkit import WebKit as Engine
    OPTIONS = {}


class SiteTests(SiteCases, unittest.TestCase):
    site = SITE
    browser_class = Engine
    browser_options = OPTIONS

    @unittest.skipUnless(ENGINE == "chromium", "counted in Chromium")
    def test_once_kept_the_page_asks_that_its_storage_persist(self):
        self.keep_page()
        self.assertEqual(self.offline_line(self.notices["kept"]), self.notices["kept"])
        self.assertGreaterEqual(self.browser.script("return window.persistAsked"), 1)

    @unittest.skipUnless(ENGINE == "chromium", "Chromium gives the page's console to the tests")
    def test_a_file_missing_or_mistyped_in_a_deploy_is_named_in_the_console(self):
        for file, fault, words in [("icon-512.png", 404, "icon-512.png: 404"),
                                   ("manifest.webmanifest", ("type", "text/plain"),
                                    "gives manifest.webmanifest as text/plain, not application/manifest+json"),
                                   ("sw.js", ("type", "text/plain"), "Trovix Setup's worker, sw.js, was refused")]:
            with self.subTest(file=file):
                self.browser.driver.get_log("browser")  # what earlier pages said
                self.serve()
                self.server.faults[file] = fault
                self.browser.open(self.server.url)
                self.assertTrue(self.browser.wait(lambda: self.browser.element_text("offline")))
                said = []
                self.assertTrue(self.browser.wait(lambda: said.extend(
                    entry["message"] for entry in self.browser.driver.get_log("browser")) or any(words in m for m in said)),
                    said)

    @unittest.skipUnless(ENGINE == "chromium", "Chromium's own installability check")
    def test_it_can_be_installed_with_its_icons(self):
        self.open_page()
        self.assertTrue(self.browser.wait(lambda: self.browser.script("return !!navigator.serviceWorker.controller")))
        self.assertEqual(self.browser.cdp("Page.getInstallabilityErrors")["installabilityErrors"], [])
        manifest = self.browser.cdp("Page.getAppManifest")
        self.assertEqual(manifest["errors"], [])
        self.assertTrue(manifest["url"].endswith("/manifest.webmanifest"))
        icons = json.loads(manifest["data"])["icons"]
        self.assertEqual(sorted(icon["sizes"] for icon in icons), ["192x192", "512x512"])
        # Each icon, and the one an iPhone takes for its home screen, loads at its size.
        for src, size in [(icon["src"], int(icon["sizes"].split("x")[0])) for icon in icons] + [("apple-touch-icon.png", 180)]:
            with self.subTest(icon=src):
                self.browser.script("const image = new Image(); image.onload = () => { window.loaded = image.naturalWidth; };"
                                    "image.onerror = () => { window.loaded = -1; }; window.loaded = 0; image.src = arguments[0];", src)
                self.assertEqual(self.browser.wait(lambda: self.browser.script("return window.loaded")), size)


class WithoutItsScript(unittest.TestCase):
    """Where the page's script cannot run, it says so at the top, and its commands do not look live."""

    @unittest.skipUnless(ENGINE in ("chromium", "webkit"), "Chromium and WebKit can switch scripts off")
    def test_without_its_script_the_page_says_so_and_its_commands_look_dead(self):
        from site_server import SiteServer
        server = SiteServer(SITE)
        self.addCleanup(server.close)
        options = {"scripts": False} if ENGINE == "chromium" else {"javascript": False}
        with Engine(os.path.join(server.folder, "downloads"), **options) as browser:
            for url in [server.url, "file://" + os.path.join(server.folder, "index.html")]:
                with self.subTest(url=url):
                    browser.open(url)
                    notice = browser.element_text("no-script")
                    self.assertTrue(notice.startswith(NO_SCRIPT), notice)
                    self.assertIn("Switch JavaScript on", notice)
                    self.assertIn("On an iPhone or iPad, a page opened from Files", notice)
                    # At the top of the first screen, and the buttons neither take a click nor look as if
                    # they would.
                    self.assertLessEqual(browser.element_rect("no-script")["y"], 8)
                    # Nor is the notice of a page whose core did not start shown beside it.
                    self.assertEqual(browser.element_text("not-started"), "")
                    for button in ["Button1", "Button2", "Button3"]:
                        # Not live to a screen reader either.
                        self.assertEqual(browser.element_attribute(button, "aria-disabled"), "true")
                        self.assertEqual(browser.element_style(button, "pointer-events"), "none")
                        self.assertIn(browser.element_style(button, "color"), ["rgb(140, 140, 140)", "rgba(140, 140, 140, 1)"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
