#!/usr/bin/python3
"""page_startup.py PAGE LABEL_PAGE RUNS: opens the page and a page of one label in the same font from
file:// in headless Chromium, in turn, RUNS times each after one warm-up, and prints the median time from
navigation to the first paint with content (the browser's own first-contentful-paint) and their ratio."""
import statistics
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

page, label, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
options = webdriver.ChromeOptions()
options.binary_location = "/usr/bin/chromium"
for argument in ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-sync",
                 "--disable-background-networking", "--disable-component-update", "--window-size=1200,900",
                 f"--user-data-dir={tempfile.mkdtemp(prefix='trovix-bench.')}"]:
    options.add_argument(argument)
driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
FIRST_PAINT = """
const done = arguments[0];
const look = () => {
  const paint = performance.getEntriesByName('first-contentful-paint')[0];
  if (paint) done(paint.startTime); else setTimeout(look, 20);
};
look();
"""
times = {page: [], label: []}
try:
    for run in range(runs + 1):
        for path in (label, page):
            driver.get("about:blank")
            driver.get("file://" + path)
            painted = driver.execute_async_script(FIRST_PAINT)
            if run:
                times[path].append(painted)
finally:
    driver.quit()
label_ms, page_ms = statistics.median(times[label]), statistics.median(times[page])
print(f"one-label page, first painted: {label_ms:.1f} ms (median of {runs})")
print(f"trovix-setup.html, first painted: {page_ms:.1f} ms (median of {runs})")
print("ratio to the one-label page (target: first painted <= 1.20):")
print(f"  first painted             {page_ms / label_ms:.2f}")
