"""The menu's fuller items through the real viewer on a real terminal, in a book whose
publisher turned them on with `lumeno-publish --enable`, and their absence in one that
was published without.

The reader's state folder is the test's own (XDG_STATE_HOME), so nothing reaches the
machine's home.
"""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import unittest

from test_viewer import BINARY, PUBLISH, TERM, colour
from tmux_harness import TmuxSession

# Menu rows of the drop-down (row 0 is the bar): the items the features enable and the
# three that stay disabled.
FEATURE_ROWS = {"Disk Screen Save": 6, "Set Book Mark": 8, "Go To Book Mark": 9,
                "Find / HyperSearch": 12, "Return to Hyp Start": 13, "Word Line Count": 14,
                "Current Color Save": 16}
ALWAYS_DISABLED_ROWS = {"Print Screen": 5, "Book Select": 10, "Install New Book": 20}
MENU_TEXT_COL = 4  # the second letter of an item: the first is its access key


def write_chapters(directory):
    """Three chapters of three pages; "harbour" on 01 p2, 02 p1 (twice) and 03 p3."""
    files = []
    for n in range(1, 4):
        path = os.path.join(directory, "chapter%d.txt" % n)
        with open(path, "w", encoding="utf-8") as f:
            f.write("Title: Chapter %d\n" % n)
            for p in range(1, 4):
                if p > 1:
                    f.write("\f\n")
                f.write("c%d p%d\n\n" % (n, p))
                if (n, p) == (1, 2):
                    f.write("The harbour at dawn.\n")
                elif (n, p) == (2, 1):
                    f.write("Harbour lights, harbour wall.\n")
                elif (n, p) == (3, 3):
                    f.write("Back to the HARBOUR.\n")
                else:
                    f.write("Nothing to find on page %d.\n" % p)
        files.append(path)
    return files


def publish(directory, enable=None):
    files = write_chapters(directory)
    args = [PUBLISH, "--viewer", BINARY, "--title", "Harbour Book", "--id", "HRBR",
            "-o", os.path.join(directory, "pagoruna.EXE")]
    if enable:
        args += ["--enable", enable]
    subprocess.run(args + files, check=True, capture_output=True)
    for path in files:
        os.remove(path)


@unittest.skipUnless(BINARY and PUBLISH, "LUMENO_BINARY and LUMENO_PUBLISH are not set")
class FeaturesTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="lumeno-features-e2e-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.state = os.path.join(self.dir, "state")

    def start(self):
        env = {"XDG_STATE_HOME": self.state, "HOME": self.dir}
        session = TmuxSession(["./pagoruna.EXE"], cwd=self.dir, term=TERM, env=env,
                              observe_end=True)
        session.start()
        self.addCleanup(session.close)
        session.wait_for_text("Harbour Book - Chapter")
        return session

    def page_line(self, tmux, line=1):
        return tmux.text()[3 + line][17:77].rstrip()

    def wait_page(self, tmux, text):
        tmux.wait_for(lambda s: self.page_line(s) == text, what="page %r" % text)

    def quit(self, tmux):
        tmux.send_keys("Escape")
        tmux.wait_for_text("Exit Program")
        tmux.send_keys("Enter")
        self.assertEqual(tmux.wait_exit(), 0)

    def state_files(self):
        folder = os.path.join(self.state, "lumeno")
        return sorted(os.listdir(folder)) if os.path.isdir(folder) else []

    def find(self, tmux, text, keys=("F7",)):
        """The find box, by F7 or (once a text was searched) from the menu."""
        tmux.send_keys(*keys)
        tmux.wait_for_text("Find / HyperSearch")
        tmux.send_keys("End", *["BSpace"] * 40, pause=0)
        tmux.send_text(text)
        tmux.wait_for_text(text)
        tmux.send_keys("Enter")

    def test_items_enabled_only_in_a_book_that_has_them(self):
        for enable, enabled in ((None, False), ("all", True)):
            with self.subTest(enable=enable):
                publish(self.dir, enable)
                tmux = self.start()
                before = tmux.wait_settled()
                tmux.send_keys("F2", "F3", "F4", "F5", "F6", "F7", "F8")
                if not enabled:
                    self.assertEqual(tmux.wait_settled(), before)
                    self.assertEqual(os.listdir(self.dir), ["pagoruna.EXE"])
                else:
                    tmux.wait_for_text("Find / HyperSearch")
                    tmux.send_keys("Escape")
                    tmux.wait_for(lambda s: not any("HyperSearch" in r for r in s.text()),
                                  what="the find box closed")
                tmux.send_keys("M-m")
                tmux.wait_for_text("Quit / Exit")
                grid = tmux.grid()
                for name, row in FEATURE_ROWS.items():
                    self.assertIn(name, tmux.text()[row])
                    self.assertEqual(grid[row][MENU_TEXT_COL].fg,
                                     colour(0) if enabled else colour(8), name)
                for name, row in ALWAYS_DISABLED_ROWS.items():
                    self.assertEqual(grid[row][MENU_TEXT_COL].fg, colour(8), name)
                tmux.send_keys("Escape")
                tmux.close()
                if not enabled:
                    self.assertEqual(self.state_files(), [])

    def test_find_across_pages_and_chapters_wrapping(self):
        publish(self.dir, "find")
        tmux = self.start()
        tmux.send_keys("Enter", "Enter", "Down")  # 02 p2
        self.wait_page(tmux, "c2 p2")
        self.find(tmux, "harbour")
        rows = tmux.wait_for_text('4 matches of "harbour"')
        entries = [r for r in rows if re.search(r"\b0\d  0\d  ", r)]
        self.assertIn("03  03  Back to the HARBOUR.", entries[0])
        self.assertIn("01  02  The harbour at dawn.", entries[1])  # wrapped to the start
        self.assertIn("02  01  Harbour lights, harbour wall.", entries[2])
        self.assertIn("02  01  Harbour lights, harbour wall.", entries[3])
        tmux.send_keys("Down", "Down", "Enter")
        self.wait_page(tmux, "c2 p1")
        # Both matches of the page in reverse video: black on white becomes white on black.
        grid = tmux.grid()
        line = 4 + 2
        for col in (17, 17 + 16):
            self.assertEqual((grid[line][col].fg, grid[line][col].bg), (colour(7), colour(0)))
        self.assertEqual((grid[line][17 + 8].fg, grid[line][17 + 8].bg), (colour(0), colour(7)))

        tmux.send_keys("F7")                 # the next page with a match
        self.wait_page(tmux, "c3 p3")
        tmux.send_keys("F7")                 # wraps
        self.wait_page(tmux, "c1 p2")
        tmux.send_keys("Down")               # the marks go with the next page
        self.wait_page(tmux, "c1 p3")
        self.assertEqual(tmux.grid()[6][17].bg, colour(7))
        tmux.send_keys("F8")                 # back where the first search began
        self.wait_page(tmux, "c2 p2")

        self.find(tmux, "lighthouse", keys=("M-m", "f"))
        tmux.wait_for_text('No match for "lighthouse" in the book')
        tmux.send_keys("Enter")
        tmux.wait_for(lambda s: not any("No match" in r for r in s.text()), what="box closed")
        self.assertEqual(self.page_line(tmux), "c2 p2")

    def test_find_a_word_typed_in_letters_the_book_spells_otherwise(self):
        # The publisher spells the Cyrillic word in Latin letters; typed as it was written,
        # the field takes those letters, and says so of a character no book can hold.
        path = os.path.join(self.dir, "letters.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write("Title: Chapter 1\nThe marshal \u0416\u0443\u043a\u043e\u0432 wrote.\n")
        subprocess.run([PUBLISH, "--viewer", BINARY, "--title", "Harbour Book", "--enable",
                        "find", "-o", os.path.join(self.dir, "pagoruna.EXE"), path],
                       check=True, capture_output=True)
        tmux = self.start()
        self.assertEqual(self.page_line(tmux), "The marshal Zhukov wrote.")
        tmux.send_keys("F7")
        tmux.wait_for_text("Find / HyperSearch")
        tmux.send_text("\u0416\u0443\u043a\u043e\u0432")
        tmux.wait_for_text('The book spells that character "v"')
        tmux.send_text("\u4e2d")
        tmux.wait_for_text("No book can hold that character")
        field = next(r for r in tmux.text() if "Find in the whole book:" in r)
        rows = tmux.text()
        self.assertIn("\u2502 Zhukov ", rows[rows.index(field) + 1])
        tmux.send_keys("Enter")
        tmux.wait_for_text('1 match of "Zhukov"')
        tmux.send_keys("Enter")
        tmux.wait_for(lambda s: not any("match of" in r for r in s.text()), what="box closed")
        self.quit(tmux)

    def test_mark_kept_from_one_run_to_the_next(self):
        publish(self.dir, "marks")
        tmux = self.start()
        tmux.send_keys("Enter", "Enter", "Down", "Down")
        self.wait_page(tmux, "c2 p3")
        tmux.send_keys("F4")
        tmux.wait_for_text("Book mark set: chapter 02, page 03")
        self.quit(tmux)
        (name,) = self.state_files()
        with open(os.path.join(self.state, "lumeno", name)) as f:
            self.assertIn("\nmark: 2 3\n", f.read())

        tmux = self.start()
        tmux.wait_for_text("Opened at the book mark: chapter 02, page 03")
        self.assertEqual(self.page_line(tmux), "c2 p3")
        tmux.send_keys("Home")
        self.wait_page(tmux, "c2 p1")
        tmux.send_keys("F5")
        self.wait_page(tmux, "c2 p3")
        self.quit(tmux)

        # A damaged file, another book's, or a mark the book no longer has: the book opens
        # at its first page.
        path = os.path.join(self.state, "lumeno", name)
        for text, box in (("Lumeno reader state\nid: HRBR\nmark: 2", None),
                          ("Lumeno reader state\nid: OTHR\ntitle: Harbour Book\nmark: 2 3\n",
                           None),
                          ("Lumeno reader state\nid: HRBR\ntitle: Harbour Book\nmark: 2 4\n",
                           "The book mark no longer fits this book:")):
            with self.subTest(text=text):
                with open(path, "w") as f:
                    f.write(text)
                tmux = self.start() if box is None else None
                if box is not None:
                    session = TmuxSession(["./pagoruna.EXE"], cwd=self.dir, term=TERM,
                                          env={"XDG_STATE_HOME": self.state, "HOME": self.dir},
                                          observe_end=True)
                    session.start()
                    self.addCleanup(session.close)
                    session.wait_for_text(box)
                    session.send_keys("Enter")
                    tmux = session
                self.wait_page(tmux, "c1 p1")
                self.assertFalse(any("Opened at" in r for r in tmux.text()))
                self.quit(tmux)

    @unittest.skipUnless(shutil.which("strace"), "strace is not installed")
    def test_an_ending_during_a_marks_write_leaves_no_temporary_file(self):
        publish(self.dir, "marks")
        folder = os.path.join(self.state, "lumeno")
        for sig in (signal.SIGHUP, signal.SIGTERM, signal.SIGINT):
            with self.subTest(signal=sig.name):
                # Every fsync waits two seconds: the signal comes while the mark's waits.
                tmux = TmuxSession(["strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=fsync",
                                    "-e", "inject=fsync:delay_enter=2000000", "./pagoruna.EXE"],
                                   cwd=self.dir, term=TERM, observe_end=True,
                                   env={"XDG_STATE_HOME": self.state, "HOME": self.dir})
                tmux.start()
                self.addCleanup(tmux.close)
                tmux.wait_for_text("Harbour Book - Chapter", timeout=10)
                tmux.send_keys("F4")
                tmux.wait_for(lambda s: any("-" in n for n in self.state_files()),
                              what="the mark's temporary file")
                tracer = tmux.program_pid()
                with open("/proc/%d/task/%d/children" % (tracer, tracer)) as f:
                    viewer = int(f.read().split()[0])
                os.kill(viewer, sig)
                tmux.wait_exit(timeout=10)
                self.assertEqual([n for n in os.listdir(folder) if n.startswith(".")], [])

    def test_screen_saved_as_it_stands(self):
        publish(self.dir, "screen-save")
        with open(os.path.join(self.dir, "LUMENO01.TXT"), "w") as f:
            f.write("an older file\n")
        tmux = self.start()
        tmux.send_keys("Down")
        self.wait_page(tmux, "c1 p2")
        shown = tmux.wait_settled()
        tmux.send_keys("F3")
        tmux.wait_for_text("Screen saved to LUMENO02.TXT")
        with open(os.path.join(self.dir, "LUMENO01.TXT")) as f:
            self.assertEqual(f.read(), "an older file\n")
        with open(os.path.join(self.dir, "LUMENO02.TXT"), encoding="utf-8") as f:
            saved = f.read()
        self.assertEqual(saved, "".join(row + "\n" for row in shown))
        self.quit(tmux)

    def test_colours_kept_and_counts(self):
        publish(self.dir, "color-save,count")
        tmux = self.start()
        tmux.send_keys("-", "-", "-", "=")
        tmux.wait_for(lambda s: s.grid()[4][17].bg == colour(10), what="text background 10")
        tmux.send_keys("M-m", "c")
        tmux.wait_for_text("Colors kept for this book")
        tmux.send_keys("M-m", "w")
        rows = tmux.wait_for_text("Word Line Count")
        self.assertTrue(any("Chapter 01           3         6        22" in r for r in rows),
                        "\n".join(rows))
        self.assertTrue(any("Book                 9        18        66" in r for r in rows),
                        "\n".join(rows))
        tmux.send_keys("Enter")
        self.quit(tmux)

        tmux = self.start()
        tmux.wait_for(lambda s: s.grid()[4][17].bg == colour(10), what="kept background")
        self.assertEqual(tmux.grid()[4][17].fg, colour(1))
        self.assertEqual(tmux.grid()[3][4].bg, colour(3))  # the frame as it was
        self.quit(tmux)


if __name__ == "__main__":
    unittest.main()
