"""What the page's tests in every engine check against: the window's radio buttons by caption (from the
description in the page), the
device text as the programs write it, the stamps a clock can have shown, the downloads that have arrived
whole, and where the controls stand, as designed or in one column."""
import datetime
import json
import os
import re

CRLF = "\r\n"



def description_in(page):
    """The designed window's description the page was given when it was built (its "design" element), read
    from the page's file."""
    with open(page, encoding="utf-8") as f:
        return json.loads(re.search(r'<script type="application/json" id="design">(.*?)</script>', f.read(), re.S).group(1))


def radios_by_caption(design):
    """The choices as the window shows them, and the radio button of each, in the description's order."""
    return {c["text"]: c["name"] for c in design["controls"] if c["kind"] == "radio"}


def device_text(motion, frame_size, frequency, stamp, full=True):
    lines = [f"MotionSensitivity={motion}", f"VideoSize={frame_size}", f"Flicker={frequency}", f"DateTime={stamp}"]
    if full:
        lines += ["TimeStampLogoTXT=@", "SensorFlip=1"]
    return CRLF.join(lines)


def stamps_between(before, after):
    """Every stamp the clock can have shown from `before` to `after`."""
    stamps = set()
    moment = before.replace(microsecond=0)
    while moment <= after:
        stamps.add(moment.strftime("%Y-%m-%d@%H:%M:%S"))
        moment += datetime.timedelta(seconds=1)
    return stamps


# What browsers name a download while they write it: beside its final name, or in its place.
PARTIAL = (".part", ".crdownload", ".download", ".wkdownload")


def downloads_arrived(folder):
    """The files of a download folder that are whole: none still being written, nor one whose final name
    is there while its partial file is too (as Firefox keeps them), nor one still empty (WebKit makes the
    file before it writes it; the page's files are never empty, and each is written at once)."""
    names = set(os.listdir(folder))

    def whole(name):
        try:
            return os.path.getsize(os.path.join(folder, name)) > 0
        except OSError:
            return False
    return {name for name in names
            if not name.endswith(PARTIAL) and not any(name + p in names for p in PARTIAL) and whole(name)}


# Run in the page with the names of the controls: where each control and the window stand in the page's
# CSS pixels, each control's font size, and what the page's width and zoom are.
LAYOUT = """
const box = (e) => { const b = e.getBoundingClientRect(); return [b.x + scrollX, b.y + scrollY, b.width, b.height]; };
const named = (f) => Object.fromEntries(arguments[0].map((n) => [n, f(document.getElementById(n))]));
return {
  window: box(document.getElementById('window')),
  controls: named(box),
  fonts: named((e) => parseFloat(getComputedStyle(e).fontSize)),
  pageWidth: document.documentElement.clientWidth,
  scrollWidth: document.documentElement.scrollWidth,
  zoom: window.visualViewport ? visualViewport.scale : 1,
  viewport: document.querySelector('meta[name=viewport]').content,
  markupOrder: [...document.getElementById('window').children].map((e) => e.id),
};
"""


def layout_of(run_script, design):
    """LAYOUT of every control of the description, through `run_script(script, *arguments)`."""
    return run_script(LAYOUT, [control["name"] for control in design["controls"]])


def reading_order(design):
    """The window's own controls in the order the description says a reader meets them."""
    return [c["name"] for c in sorted((c for c in design["controls"] if not c["parent"]), key=lambda c: c["column"])]


def check_as_designed(test, design, layout):
    """Where the window fits: it is the designed size, every control at its designed place (within a CSS
    pixel) and, but for the labels, which size themselves to their text, of its designed size; a screen
    reader meets them in the reading order."""
    test.assertEqual(layout["markupOrder"], reading_order(design))
    window = layout["window"]
    test.assertEqual(window[2:], [design["width"], design["height"]])
    for control in design["controls"]:
        with test.subTest(control=control["name"]):
            x, y, width, height = layout["controls"][control["name"]]
            test.assertLessEqual(abs(x - window[0] - control["left"]), 1)
            test.assertLessEqual(abs(y - window[1] - control["top"]), 1)
            if control["kind"] != "label":
                test.assertLessEqual(abs(width - control["width"]), 1)
                test.assertLessEqual(abs(height - control["height"]), 1)


def check_one_column(test, design, layout):
    """Where the window does not fit the screen's width (a phone): the page is not shrunk and does not
    scroll sideways, its zoom is the user's, the window's controls stand one under the other in the
    design's reading order within the screen (and in the markup, as a screen reader meets them), every text is 16 CSS pixels or more, and every radio
    button, button and the clock box is a touch target of 44 by 44 or more."""
    test.assertEqual(layout["zoom"], 1)
    test.assertLessEqual(layout["scrollWidth"], layout["pageWidth"])
    test.assertNotIn("user-scalable", layout["viewport"])
    test.assertNotIn("maximum-scale", layout["viewport"])
    boxes = layout["controls"]
    for control in design["controls"]:
        with test.subTest(control=control["name"]):
            x, y, width, height = boxes[control["name"]]
            test.assertGreaterEqual(x, 0)
            test.assertLessEqual(x + width, layout["pageWidth"])
            if control["text"].strip():
                test.assertGreaterEqual(layout["fonts"][control["name"]], 16)
            if control["kind"] in ("button", "edit", "radio"):
                test.assertGreaterEqual(min(width, height), 44)
            if control["parent"]:
                gx, gy, gwidth, gheight = boxes[control["parent"]]
                test.assertTrue(gx <= x and x + width <= gx + gwidth and gy <= y and y + height <= gy + gheight)
    # As the window reads, from the top (the description's reading order), each under the one before; and a
    # screen reader meets them in that order too.
    column = reading_order(design)
    test.assertEqual(layout["markupOrder"], column)
    for above, below in zip(column, column[1:]):
        with test.subTest(above=above, below=below):
            test.assertGreaterEqual(boxes[below][1], boxes[above][1] + boxes[above][3] - 0.5)


def check_download_sentence(test, status, setting):
    """What the page says once setting.txt is offered as a download, true at a first use as at a second:
    where to put it, under which name, and that the recorder sets its clock to the time in it, soon."""
    stamp = setting.split("DateTime=")[1][:19]
    for words in ["asked to save setting.txt", "the top folder of the card", "named exactly setting.txt",
                  "setting (1).txt or the like", "put the card into the recorder soon",
                  f"it sets its clock to the time in setting.txt, {stamp}."]:
        test.assertIn(words, status)
    test.assertNotIn("Save Config.txt", status)  # not offered yet
    test.assertLessEqual(len(status.split()), 50)


def sample_saved_choices(fixtures):
    """The sample Save Config.txt files of fixtures/saved-choices/ and what each names, from the one table
    every suite reads (fixtures/saved-choices.tsv): (file, the choices its lines name in the window's
    words, the error its reading ends in or None, why it is there)."""
    samples = []
    with open(os.path.join(fixtures, "saved-choices.tsv"), encoding="utf-8") as table:
        for line in table:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            file, names, error, why = line.split("\t")
            samples.append((file, [] if names == "-" else names.split(" "), None if error == "-" else error, why))
    return samples
