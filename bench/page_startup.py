#!/usr/bin/python3
"""page_startup.py PAGE LABEL_PAGE RUNS: opens, from file:// in headless Chromium, a page of one label
in the page's font, the page, and a copy of the page's window as plain HTML with no script at all (the
least this window can cost a browser to paint: its floor), in turn, RUNS times each after one warm-up,
and prints the median time from navigation to the first paint with content (the browser's own
first-contentful-paint, which Chromium gives in steps of 4 ms) and the ratios; the same for the page
served from build-web/site/ at http://127.0.0.1, each visit after the first taken from what its worker
keeps (SITE, beside PAGE's build); then how late the
page's clock box shows each second, for BENCH_CLOCK_SECONDS (the goals: 50 ms at the median, 100 at the
most)."""
import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from site_server import SiteServer  # noqa: E402

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

page, label, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
options = webdriver.ChromeOptions()
options.binary_location = "/usr/bin/chromium"
work = tempfile.mkdtemp(prefix="trovix-bench.")
for argument in ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-sync",
                 "--disable-background-networking", "--disable-component-update", "--window-size=1200,900",
                 f"--user-data-dir={work}/profile"]:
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
# The page as drawn, its checked buttons as attributes, without its scripts.
DRAWN_WITHOUT_SCRIPTS = """
const copy = document.documentElement.cloneNode(true);
const inputs = document.querySelectorAll('input');
copy.querySelectorAll('input').forEach((input, i) => { if (inputs[i].checked) input.setAttribute('checked', ''); });
copy.querySelectorAll('script').forEach((script) => script.remove());
return '<!DOCTYPE html>\\n' + copy.outerHTML;
"""
# Notes when the page sets the clock box's text.
WATCH_THE_CLOCK = """
const edit = document.getElementById('Edit1');
const value = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value');
window.clockChanges = [];
Object.defineProperty(edit, 'value', {
  configurable: true,
  get() { return value.get.call(this); },
  set(text) { if (text !== value.get.call(this)) window.clockChanges.push(Date.now()); value.set.call(this, text); },
});
"""
static = os.path.join(work, "window-without-scripts.html")
times = {label: [], page: [], static: []}
lags = []
served = []
try:
    driver.get("file://" + page)
    WebDriverWait(driver, 20).until(lambda d: d.execute_script("return document.body.dataset.ready === 'true'"))
    with open(static, "w", encoding="utf-8") as copy:
        copy.write(driver.execute_script(DRAWN_WITHOUT_SCRIPTS))
    for run in range(runs + 1):
        for path in times:
            driver.get("about:blank")
            driver.get("file://" + path)
            painted = driver.execute_async_script(FIRST_PAINT)
            if run:
                times[path].append(painted)
    site = os.path.join(os.path.dirname(page), "..", "..", "site")
    if os.path.isdir(site):
        server = SiteServer(site)
        try:
            driver.get(server.url)
            WebDriverWait(driver, 20).until(lambda d: d.execute_script("return !!navigator.serviceWorker.controller"))
            for run in range(runs + 1):
                driver.get("about:blank")
                driver.get(server.url)
                painted = driver.execute_async_script(FIRST_PAINT)
                if run:
                    served.append(painted)
        finally:
            server.close()
    driver.get("file://" + page)
    WebDriverWait(driver, 20).until(lambda d: d.execute_script("return document.body.dataset.ready === 'true'"))
    driver.execute_script(WATCH_THE_CLOCK)
    time.sleep(int(os.environ.get("BENCH_CLOCK_SECONDS", "20")) + 1)  # a measurement, not a test: it runs for this long
    seconds = {}
    for at in driver.execute_script("return window.clockChanges"):
        seconds.setdefault(at // 1000, at % 1000)
    lags = [seconds[second] for second in sorted(seconds)][1:]
finally:
    driver.quit()
label_ms, page_ms, static_ms = (statistics.median(times[path]) for path in (label, page, static))
print(f"one-label page, first painted: {label_ms:.1f} ms (median of {runs})")
print(f"its window as HTML without scripts, first painted: {static_ms:.1f} ms (median of {runs})")
print(f"trovix-setup.html, first painted: {page_ms:.1f} ms (median of {runs})")
print("ratio to its window without scripts (target: <= 1.05):")
print(f"  the page                  {page_ms / static_ms:.2f}")
print(f"  (to the one-label page: the page {page_ms / label_ms:.2f}, its window without scripts {static_ms / label_ms:.2f})")
if served:
    served_ms = statistics.median(served)
    print(f"from its web address, kept by its worker, first painted: {served_ms:.1f} ms (median of {runs}), "
          f"{served_ms / static_ms:.2f} of its window without scripts from a file")
if lags:
    print(f"the clock box's lag behind each second's start: median {statistics.median(lags):.1f} ms, "
          f"largest {max(lags):.1f} ms over {len(lags)} seconds (goals: 50 and 100)")
