#!/usr/bin/python3
"""The page in WebKit, Safari's engine and that of every browser on an iPhone or iPad (WebKitGTK's
MiniBrowser, on a virtual display), which cannot write a folder and keeps only the last of two downloads
started at once: the cases of page_cases.py.

    tst_page_webkit.py PAGE
"""
import os
import sys
import unittest

from page_cases import DownloadPageCases
from webkit import WebKit

PAGE = sys.argv[1]
del sys.argv[1]


class WebKitPageTests(DownloadPageCases, unittest.TestCase):
    url = "file://" + os.path.abspath(PAGE)
    browser_class = WebKit
    # MiniBrowser saves nothing where the download folder holds a file of the name (it neither replaces
    # it nor picks another name, as Safari and GNOME Web do).
    a_taken_name_is_renamed = False


if __name__ == "__main__":
    unittest.main(verbosity=2)
