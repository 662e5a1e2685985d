"""The web edition in a real browser: the sample web book in headless Chromium shows the
same screens, every cell's character and colours, as the Linux sample book on a terminal
for a reader's whole walk through it, and ends in the same report; a web book that the
publisher makes opens from disk and fetches nothing; a damaged one ends in the report with
the same fault as the Linux book.

Skipped (exit 77 through run_module.py) without python3-selenium, chromium, chromedriver or
the reader page.
"""

import base64
import os
import re
import shutil
import socket
import subprocess
import tempfile
import time
import unittest

from browser_harness import BrowserSession, browser_missing, differences, terminal_grid
from png_rows import png_rows
from tmux_harness import TmuxSession
from viewer_books import (BINARY, PAGE_COUNT, PRESS_ANY_KEY, PUBLISH, STATUS_LINE,
                          patch_chapter, write_chapter)
from web_books import (READER_PAGE, SAMPLE_WEB, patch_record, replace_web_records,
                       replace_web_text, uneven_lines, web_records)

SAMPLE = os.environ.get("LUMENO_SAMPLE_BOOK", "")
NO_PAGE = browser_missing() or ("" if READER_PAGE and os.path.isfile(READER_PAGE)
                                else "no reader page: the web viewer is not built")
START_TIMEOUT = 20


def scratch(test, prefix="lumeno-web-e2e-"):
    folder = tempfile.mkdtemp(prefix=prefix)
    test.addCleanup(shutil.rmtree, folder, True)
    return folder


def linux_book(test, book):
    """The Linux book started on a terminal in a folder of its own."""
    folder = scratch(test)
    shutil.copy(book, os.path.join(folder, "pagoruna.EXE"))
    session = TmuxSession(["./pagoruna.EXE"], cwd=folder, observe_end=True)
    session.start()
    test.addCleanup(session.close)
    session.wait_for_text(STATUS_LINE, timeout=START_TIMEOUT)
    return session


def web_page(test, path):
    """`path` opened in a browser of its own, its book running."""
    page = BrowserSession()
    page.start()
    test.addCleanup(page.close)
    page.open(path)
    return page


def report_lines(lines):
    """A report's lines without the machine's memory figures and the prompt that ends it on
    a terminal; the page offers to start again instead."""
    kept = [line.rstrip() for line in lines
            if not re.match(r"Code [0-9]|[0-9]+ ", line.strip()) and PRESS_ANY_KEY not in line]
    while kept and not kept[-1]:
        kept.pop()
    while kept and not kept[0]:
        kept.pop(0)
    return kept


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def publish_both(directory, pages=(3, 20, 2), more=()):
    """The book of viewer_books.publish() on the Linux viewer and as a web book on the
    reader page beside the publisher: (pagoruna.EXE, book.html)."""
    files = []
    for n, count in enumerate(pages, start=1):
        path = os.path.join(directory, "chapter%d.txt" % n)
        write_chapter(path, "Chapter %d" % n, count, "c%d" % n)
        files.append(path)
    books = []
    for viewer, name in ((["--viewer", BINARY], "pagoruna.EXE"),
                         (["--arch", "web"], "book.html")):
        books.append(os.path.join(directory, name))
        subprocess.run([PUBLISH] + viewer + list(more) + [
            "--title", "E2E Book", "--copyright", "(c) E2E", "--id", "E2E0", "-o", books[-1]]
            + files, check=True, capture_output=True)
    for path in files:
        os.remove(path)
    return books


class SideBySide:
    """A Linux book on a terminal and a page in a browser, given the same keys and clicks,
    compared cell for cell after each step."""

    def start_both(self, linux, page):
        self.linux = linux
        self.page = page
        self.page.wait_state("running", timeout=START_TIMEOUT)
        self.last = None

    def assert_same(self, what, timeout=10.0):
        # The terminal first: until it shows what the step did (a short while for a step
        # that changes nothing) and has settled; then the page until it agrees.
        try:
            self.linux.wait_for(lambda s: s.grid() != self.last, timeout=2.0, what="a change")
        except TimeoutError:
            pass
        self.linux.wait_settled()
        self.last = self.linux.grid()
        expected = terminal_grid(self.last)
        deadline = time.monotonic() + timeout
        while True:
            diff = differences(expected, self.page.grid())
            if not diff or time.monotonic() > deadline:
                break
            time.sleep(0.1)
        if diff:
            self.fail("%s differs:\n%s\nlinux:\n%s\nweb:\n%s" % (
                what, "\n".join(diff), "\n".join(self.linux.text()),
                "\n".join(self.page.text())))

    def keys(self, *names, what):
        self.linux.send_keys(*names)
        self.page.keys(*names)
        self.assert_same(what)

    def click(self, row, col, what, button="left"):
        self.linux.click(row, col, button=button)
        self.page.click(row, col, button=button)
        self.assert_same(what)

    def column_of(self, needle, row):
        col = self.linux.text()[row].find(needle)
        self.assertGreaterEqual(col, 0, "%r not on row %d" % (needle, row))
        return col

    def assert_same_report(self):
        """Both at their report: the same lines but the machine's memory figures."""
        self.page.wait_state("report", timeout=START_TIMEOUT)
        self.linux.wait_for_text("Code S", timeout=START_TIMEOUT)
        self.assertEqual(report_lines(self.page.report()), report_lines(self.linux.text()))


@unittest.skipIf(NO_PAGE or not SAMPLE_WEB or not SAMPLE,
                 NO_PAGE or "no sample web book or no Linux sample book")
class SampleWebBookTest(SideBySide, unittest.TestCase):
    def test_the_walk_of_a_reader(self):
        self.start_both(linux_book(self, SAMPLE), web_page(self, SAMPLE_WEB))
        self.assert_same("the start-up form")
        for key in ("Down", "Down", "Up", "NPage", "PPage", "End", "Home", "Right", "Left"):
            self.keys(key, what="the page list after " + key)
        self.keys("Enter", "Enter", what="the next chapter")
        self.keys("Tab", what="the focus after Tab")
        self.keys("Down", "Down", "Enter", what="a chapter opened by Enter")
        self.keys("BTab", what="the focus after Shift+Tab")

        self.click(6, 10, "a page entry clicked")
        self.linux.click(7, 10)
        self.page.tap(7, 10)
        self.assert_same("a page entry tapped as it is clicked")
        self.click(5, 10, "the next page by the right button", button="right")
        self.click(7, 4, "a chapter entry clicked")
        self.click(3, 10, "\"Page\" clicked: the next page")
        self.click(3, 4, "\"Chap\" clicked: the next chapter")
        status = 23
        self.click(status, self.column_of("F-1 = Help", status), "the help box by a click")
        self.keys("Escape", what="the help box shut")
        self.click(status, self.column_of("Alt-M = Menu", status), "the menu by the status line")
        self.keys("Escape", what="the menu shut")

        self.keys("M-m", what="the menu by Alt+M")
        self.keys("Escape", what="the menu shut again")
        self.click(0, 3, "the menu by the mouse")
        mono = next(r for r, row in enumerate(self.linux.text()) if "Mono Color" in row)
        self.click(mono, 5, "the mono scheme chosen by the mouse")
        self.keys("M-m", "o", what="the original scheme again")

        self.keys("F1", what="the help box by F1")
        self.keys("Escape", what="the help box shut by Esc")
        self.keys("M-m", "a", what="the about box")
        self.keys("Enter", what="the about box shut")
        for key in ("-", "-", "=", "="):
            self.keys(key, what="the text colours after " + key)

        self.keys("Escape", what="the exit box")
        self.linux.send_keys("Enter")
        self.page.keys("Enter")
        self.assertEqual(self.linux.wait_exit(timeout=20), 0)
        self.assert_same_report()


# The form's box and its rows in device pixels.
_FORM_SCRIPT = """
const box = document.getElementById("screen").getBoundingClientRect();
return [box.left, box.top, box.width, box.height, innerWidth, innerHeight, devicePixelRatio];
"""


@unittest.skipIf(NO_PAGE or not SAMPLE_WEB, NO_PAGE or "no sample web book")
class FormOnEveryScreenTest(unittest.TestCase):
    def test_the_form_fills_the_window_and_its_lines_join_at_every_zoom(self):
        # Phones held both ways, a tablet, desktops, at 1, 2 and 3 device pixels to one:
        # the whole form in the window at its 80x25 shape, and the frame's line down its
        # first column lit in every device pixel row, across the rows' seams.
        page = BrowserSession()
        page.start()
        self.addCleanup(page.close)
        for width, height, scale in ((390, 844, 3), (844, 390, 3), (820, 1180, 2),
                                     (1366, 768, 2), (1111, 777, 3), (1280, 800, 1)):
            with self.subTest("%dx%d at %d" % (width, height, scale)):
                page.emulate(width, height, scale, mobile=width < 900)
                page.open(SAMPLE_WEB)
                page.wait_state("running", timeout=START_TIMEOUT)
                self.assertTrue(page.text()[3].startswith("│"), page.text()[3])
                left, top, form_width, form_height, inner_width, inner_height, ratio = \
                    page.script(_FORM_SCRIPT)
                self.assertEqual(ratio, scale)
                self.assertGreaterEqual(left, 0)
                self.assertGreaterEqual(top, 0)
                self.assertLessEqual(left + form_width, inner_width)
                self.assertLessEqual(top + form_height, inner_height)
                # Whole cells' width to height as the font draws them, and the window filled
                # one way or the other.
                self.assertGreater(max(form_width / inner_width, form_height / inner_height), 0.9)
                _, step, rows = png_rows(page.screenshot())
                cell_width, cell_height = form_width / 80 * scale, form_height / 25 * scale
                columns = range(int(left * scale) + 1, int(left * scale + cell_width) - 1)
                dark = [y for y in range(int(top * scale + 3 * cell_height),
                                         int(top * scale + 23 * cell_height))
                        if max(rows[y][x * step] for x in columns) < 60]
                self.assertEqual(dark, [], "device pixel rows where the line has a gap")


@unittest.skipIf(NO_PAGE or not PUBLISH or not BINARY, NO_PAGE or "no publisher or viewer")
class PublishedWebBookTest(SideBySide, unittest.TestCase):
    def setUp(self):
        self.folder = scratch(self)
        self.native, self.web = publish_both(self.folder)

    def test_opens_from_disk_as_the_linux_book_does_and_fetches_nothing(self):
        self.start_both(linux_book(self, self.native), web_page(self, self.web))
        self.assert_same("the start-up form")
        self.assertIn("E2E Book - Chapter 1", self.page.text()[2])
        self.keys("Down", what="a page turn")
        self.keys("Left", "Enter", what="the next chapter")
        # The form is text a reader can select and have read aloud.
        self.assertIn(STATUS_LINE, self.page.body_text())
        self.assertEqual(self.page.script(
            "return performance.getEntriesByType('resource').map(e => e.name)"), [])

    def test_the_features_the_publisher_turned_on(self):
        self.native, self.web = publish_both(scratch(self), more=("--enable", "all"))
        self.start_both(linux_book(self, self.native), web_page(self, self.web))
        self.keys("M-m", what="the menu with every item on")
        self.keys("Escape", "M-m", "w", what="the word and line count")

    def test_a_damaged_book_ends_in_the_same_report(self):
        patch_chapter(self.native, 2, PAGE_COUNT, 0)
        replace_web_records(self.web, patch_record(web_records(self.web), 2, PAGE_COUNT, 0))
        self.start_both(linux_book(self, self.native), web_page(self, self.web))
        self.assert_same("the start-up form")
        self.linux.send_keys("Left", "Enter")
        self.page.keys("Left", "Enter")
        self.assert_same_report()
        self.assertTrue(any("381" in line for line in self.page.report()), self.page.report())

    def test_every_feature_from_a_web_server_kept_in_the_browser(self):
        # Served by a local web server: marks and colours kept across a reload, the screen
        # saved as a download, and nothing fetched but the page.
        self.native, self.web = publish_both(scratch(self), more=("--enable", "all"))
        port = free_port()
        server = subprocess.Popen(
            ["python3", "-m", "http.server", "--bind", "127.0.0.1", str(port)],
            cwd=os.path.dirname(self.web), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(server.wait)
        self.addCleanup(server.terminate)
        downloads = scratch(self)
        page = BrowserSession()
        page.start()
        self.addCleanup(page.close)
        page.downloads_to(downloads)
        url = "http://127.0.0.1:%d/book.html" % port
        deadline = time.monotonic() + START_TIMEOUT
        while True:
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                break
            except OSError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.1)
        page.open_url(url)
        page.wait_state("running", timeout=START_TIMEOUT)
        page.keys("F7")
        page.wait_for_text("Find / HyperSearch")
        page.keys("Escape", "Down")
        shown = page.wait_for_text("c1 p2")
        page.keys("F4")
        page.wait_for_text("Book mark set: chapter 01, page 02")
        page.keys("F3")
        page.wait_for_text("Screen saved to LUMENO01.TXT")
        saved = os.path.join(downloads, "LUMENO01.TXT")
        page.wait_for(lambda p: os.path.exists(saved), what="the download")
        with open(saved, encoding="utf-8") as f:
            self.assertEqual(f.read().splitlines()[:20], shown[:20])
        before = page.wait_settled()[4][17][1:]
        page.keys("-", "=")
        colours = page.wait_settled()[4][17][1:]
        self.assertNotEqual(colours, before)
        page.keys("M-m", "c")
        page.wait_for_text("Colors kept for this book")
        self.assertEqual(page.script(
            "return performance.getEntriesByType('resource').map(e => e.name)"), [])

        page.reload()
        page.wait_state("running", timeout=START_TIMEOUT)
        self.assertEqual(page.wait_settled()[4][17][1:], colours)
        page.keys("F5")
        page.wait_for_text("At the book mark: chapter 01, page 02")
        self.assertIn("c1 p2", "\n".join(page.text()))

    def walk(self, path):
        """The screens of a walk through every chapter of the web book at `path`."""
        page = web_page(self, path)
        page.wait_state("running", timeout=START_TIMEOUT)
        screens = [page.wait_settled()]
        for keys in (("Enter",), ("End",), ("Escape", "Down", "Enter"), ("PPage",),
                     ("Escape", "Down", "Enter", "End")):
            page.keys(*keys)
            screens.append(page.wait_settled())
        page.close()
        return screens

    def test_its_base64_in_lines_of_any_layout_reads_the_same(self):
        # The page finds each slice's characters by the length of the publisher's lines;
        # a page laid out otherwise reads the same book.
        text = base64.b64encode(web_records(self.web))
        lines = lambda width, end: end.join(text[i:i + width] for i in range(0, len(text), width))
        expected = self.walk(self.web)
        for name, laid_out in (("lines of 64 with CRLF", b"\r\n" + lines(64, b"\r\n")),
                               ("one line", text),
                               ("lines of many lengths", uneven_lines(text))):
            with self.subTest(name):
                replace_web_text(self.web, laid_out)
                self.assertEqual(self.walk(self.web), expected)

    def test_damaged_base64_is_a_book_that_cannot_be_read(self):
        # A character that is no base64: the slice that holds it, read as the book opens
        # (this book is smaller than one), does not decode, and the book is missing.
        text = bytearray(base64.encodebytes(web_records(self.web)))
        text[len(text) // 2] = ord("*")
        replace_web_text(self.web, b"\n" + bytes(text))
        page = web_page(self, self.web)
        page.wait_for_text("pagoruna.EXE Missing", timeout=START_TIMEOUT)
        self.assertIn("The file could not be read.", page.body_text())

if __name__ == "__main__":
    unittest.main()
