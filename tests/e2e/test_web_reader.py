"""The reader page in a real browser: it opens any book that a reader picks or drops on it,
whatever program its records sit behind (Linux x86-64 or ARM64, Windows, a DOS program, a
web page), without running that program, and shows it as the Linux viewer shows the same
book on a terminal; a file that is no book ends as a missing book does on Linux.

Skipped (exit 77 through run_module.py) without python3-selenium, chromium, chromedriver or
the reader page.
"""

import base64
import os
import shutil
import unittest

from browser_harness import BrowserSession, terminal_grid
from test_web_book import NO_PAGE, SAMPLE, START_TIMEOUT, SideBySide, linux_book, scratch
from tmux_harness import TmuxSession
from viewer_books import BINARY
from web_books import (READER_PAGE, SAMPLE_WEB, behind_program, dos_stub, replace_web_text,
                       uneven_lines, web_records)

SAMPLE_AARCH64 = os.environ.get("LUMENO_SAMPLE_BOOK_AARCH64", "")
SAMPLE_WINDOWS = os.environ.get("LUMENO_SAMPLE_BOOK_WINDOWS", "")


@unittest.skipIf(NO_PAGE or not SAMPLE or not SAMPLE_WEB,
                 NO_PAGE or "no Linux or web sample book")
class ReaderPageTest(SideBySide, unittest.TestCase):
    def setUp(self):
        self.reader = BrowserSession()
        self.reader.start()
        self.addCleanup(self.reader.close)

    def open_reader(self):
        self.reader.open(READER_PAGE)
        self.reader.wait_state("reader", timeout=START_TIMEOUT)

    def sample_books(self):
        """The sample book behind every program the build has, by name."""
        folder = scratch(self)
        dos = os.path.join(folder, "PAGORUNA.EXE")
        with open(dos, "wb") as f:
            f.write(behind_program(web_records(SAMPLE_WEB), dos_stub()))
        # A web page laid out otherwise than the publisher writes it is read whole.
        other = os.path.join(folder, "other.html")
        shutil.copy(SAMPLE_WEB, other)
        replace_web_text(other, uneven_lines(base64.b64encode(web_records(SAMPLE_WEB))))
        books = [("Linux x86-64", SAMPLE), ("DOS program", dos), ("web page", SAMPLE_WEB),
                 ("web page laid out otherwise", other)]
        if SAMPLE_AARCH64:
            books.append(("Linux ARM64", SAMPLE_AARCH64))
        if SAMPLE_WINDOWS:
            books.append(("Windows", SAMPLE_WINDOWS))
        return books

    def test_a_book_behind_any_program_shows_as_on_linux(self):
        linux = linux_book(self, SAMPLE)
        linux.wait_settled()
        start = terminal_grid(linux.grid())
        linux.send_keys("Down", "Tab", "Down", "Enter")
        linux.wait_settled()
        later = terminal_grid(linux.grid())
        for what, book in self.sample_books():
            with self.subTest(what):
                self.open_reader()
                self.reader.choose_file(book)
                self.reader.wait_state("running", timeout=START_TIMEOUT)
                self.reader.wait_for(lambda p: p.grid() == start, what=what + ": the start")
                self.reader.keys("Down", "Tab", "Down", "Enter")
                self.reader.wait_for(lambda p: p.grid() == later, what=what + ": a chapter")

    def test_a_dropped_book_opens(self):
        self.open_reader()
        self.reader.drop_file(SAMPLE)
        self.reader.wait_state("running", timeout=START_TIMEOUT)
        self.reader.wait_for_text("Sample Book Lumeno - Contents")

    @unittest.skipUnless(BINARY, "no Linux viewer")
    def test_a_file_that_is_no_book_ends_as_a_missing_book(self):
        folder = scratch(self)
        shutil.copy(BINARY, os.path.join(folder, "lumeno"))
        not_a_book = os.path.join(folder, "notes.txt")
        with open(not_a_book, "w") as f:
            f.write("Only some notes, no book.\n" * 40)
        linux = TmuxSession(["./lumeno"], cwd=folder, observe_end=True)
        linux.start()
        self.addCleanup(linux.close)
        linux.wait_for_text("Missing", timeout=START_TIMEOUT)

        self.open_reader()
        self.reader.choose_file(not_a_book)
        self.start_both(linux, self.reader)
        self.assert_same("the missing-book box")
        linux.send_keys("Enter")
        self.reader.keys("Enter")
        self.assert_same_report()


if __name__ == "__main__":
    unittest.main()
