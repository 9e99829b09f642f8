#!/usr/bin/python3
"""The page in a real Firefox (Debian's firefox-esr, headless), which cannot write a folder: the cases of
page_cases.py, each file offered as a download by a press of its own.

    tst_page_firefox.py PAGE
"""
import os
import sys
import unittest

from marionette import Firefox
from page_cases import DownloadPageCases

PAGE = sys.argv[1]
del sys.argv[1]


class FirefoxPageTests(DownloadPageCases, unittest.TestCase):
    url = "file://" + os.path.abspath(PAGE)
    browser_class = Firefox


if __name__ == "__main__":
    unittest.main(verbosity=2)
