"""The book as a reader on another machine gets it: one static program that needs nothing
of the machine but the kernel and a terminal.

The chroot test builds a root that holds nothing but the book (no /lib, /usr, /etc, /proc,
/dev: no C library, no terminfo, no locale files) and runs the book in it under tmux, for
terminal types with and without an entry on this machine. It needs root for chroot.
"""

import os
import shutil
import struct
import subprocess
import tempfile
import unittest

from pty_program import PtyProgram
from tmux_harness import RESTORED_MODES, TmuxSession
from viewer_books import BINARY, PUBLISH, publish

CHROOT = shutil.which("chroot") or "/usr/sbin/chroot"
# The viewer carried in every book stays small: it is copied into each of them.
LARGEST_VIEWER = 1_300_000


def readelf(*args):
    return subprocess.run(["readelf", "-W"] + list(args) + [BINARY], capture_output=True,
                          text=True, check=True).stdout


@unittest.skipUnless(BINARY, "LUMENO_BINARY is not set")
class StaticViewerTest(unittest.TestCase):
    def test_needs_no_shared_library_and_no_loader(self):
        self.assertNotIn("NEEDED", readelf("--dynamic"))
        self.assertNotIn("INTERP", readelf("--program-headers"))

    def test_is_stripped_and_small(self):
        self.assertNotIn(".symtab", readelf("--section-headers"))
        self.assertLessEqual(os.path.getsize(BINARY), LARGEST_VIEWER)

    def test_help_version_and_other_arguments(self):
        def run(*args):
            return subprocess.run([BINARY] + list(args), capture_output=True, text=True,
                                  stdin=subprocess.DEVNULL)
        for flag in ("-h", "--help"):
            shown = run(flag)
            self.assertEqual(shown.returncode, 0, flag)
            self.assertIn("Usage:", shown.stdout)
        version = run("--version")
        self.assertEqual(version.returncode, 0)
        self.assertRegex(version.stdout, r"^lumeno \d+\.\d+\.\d+\n$")
        for args in (("--bogus",), ("book.txt",), ("--help", "--version")):
            refused = run(*args)
            self.assertEqual(refused.returncode, 2, args)
            self.assertIn("try --help", refused.stderr)
        # Every message starts with the program's name as started, whatever the file is called.
        name = os.path.basename(BINARY) + ": "
        no_terminal = run()
        self.assertEqual(no_terminal.returncode, 1)
        self.assertTrue(no_terminal.stderr.startswith(name), no_terminal.stderr)
        self.assertTrue(all(line.startswith(name) for line in refused.stderr.splitlines()),
                        refused.stderr)


@unittest.skipUnless(BINARY and PUBLISH, "LUMENO_BINARY and LUMENO_PUBLISH are not set")
@unittest.skipUnless(hasattr(os, "geteuid") and os.geteuid() == 0, "chroot needs root")
class EmptyRootTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="lumeno-root-")
        self.addCleanup(shutil.rmtree, self.root, True)
        publish(self.root)
        self.assertEqual(os.listdir(self.root), ["pagoruna.EXE"])

    def check_session(self, term):
        with TmuxSession([CHROOT, self.root, "/pagoruna.EXE"], cwd="/", term=term,
                         observe_end=True) as tmux:
            rows = tmux.wait_for_text("[ F-1 = Help ]")
            rows = tmux.wait_settled()
            self.assertIn("E2E Book - Chapter 1", rows[2])
            self.assertIn("Chap", rows[3])
            self.assertIn("\u250c", rows[1])                  # box lines as their glyphs
            self.assertEqual(rows[4][17:77].rstrip(), "c1 p1")
            tmux.send_keys("Down")
            tmux.wait_for(lambda s: s.text()[4][17:77].rstrip() == "c1 p2", what="page 2")
            tmux.send_keys("Escape")
            tmux.wait_for_text("Exit Program")
            tmux.send_keys("Enter")
            self.assertEqual(tmux.wait_exit(), 0)
            self.assertEqual(tmux.modes(), RESTORED_MODES)
            before, after = tmux.tty_modes_before_and_after()
            self.assertEqual(before, after)

    def test_opens_in_an_empty_root(self):
        for term in ("xterm-256color", "tmux-256color", "linux", "xterm-kitty"):
            with self.subTest(term=term):
                self.check_session(term)

    def test_unknown_family_is_refused_plainly(self):
        with PtyProgram([CHROOT, self.root, "/pagoruna.EXE"], cwd="/",
                        term="no-such-terminal") as program:
            self.assertEqual(program.wait_exit(), 1)
            self.assertIn("pagoruna.EXE: unknown terminal type TERM=no-such-terminal", program.text())


XTERM_ENTRY = "/lib/terminfo/x/xterm-256color"


def damaged_entries(entry):
    """The entry damaged in the ways that make a reader leave its tables."""
    names, flags, numbers, strings, table = struct.unpack_from("<5h", entry, 2)
    offsets = 12 + names + flags + (names + flags) % 2 + numbers * (4 if entry[0] == 0o36 else 2)
    table_end = offsets + 2 * strings + table

    def with_short(at, value):
        return entry[:at] + struct.pack("<h", value) + entry[at + 2:]

    return {
        "a string past its table": with_short(offsets + 2 * 10, 30000),  # cup
        "strings past the file": with_short(8, 30000),
        "a string without its end": entry[:table_end - 1] + b"x" + entry[table_end:],
        "the extended part cut short": entry[:table_end + 8],
        "an extended name past its table": with_short(len(entry) - 2, 30000)
        if len(entry) > table_end + 10 else entry[:5],
        "no entry at all": bytes(64),
    }


@unittest.skipUnless(BINARY and PUBLISH, "LUMENO_BINARY and LUMENO_PUBLISH are not set")
@unittest.skipUnless(os.path.isfile(XTERM_ENTRY), "no xterm-256color entry on this machine")
class DamagedEntryTest(unittest.TestCase):
    """A damaged terminfo entry of TERM is passed over for the family's built-in profile."""

    def form(self, terminfo):
        with TmuxSession(["./pagoruna.EXE"], cwd=self.dir, term="xterm-256color",
                         env={"TERMINFO": terminfo}, observe_end=True) as tmux:
            tmux.wait_for_text("[ F-1 = Help ]")
            rows = tmux.wait_settled()
            grid = tmux.grid()
            tmux.send_keys("Escape")
            tmux.wait_for_text("Exit Program")
            tmux.send_keys("Enter")
            self.assertEqual(tmux.wait_exit(), 0)
            self.assertEqual(tmux.modes(), RESTORED_MODES)
            return rows, grid, tmux.text()

    def test_the_book_opens_with_the_built_in_profile(self):
        self.dir = tempfile.mkdtemp(prefix="lumeno-terminfo-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        publish(self.dir)
        with open(XTERM_ENTRY, "rb") as f:
            entry = f.read()
        rows, grid, _ = self.form(os.path.dirname(os.path.dirname(XTERM_ENTRY)))
        own = os.path.join(self.dir, "terminfo")
        os.makedirs(os.path.join(own, "x"))
        for what, damaged in damaged_entries(entry).items():
            with self.subTest(damage=what):
                with open(os.path.join(own, "x", "xterm-256color"), "wb") as f:
                    f.write(damaged)
                damaged_rows, damaged_grid, after = self.form(own)
                self.assertEqual((damaged_rows, damaged_grid), (rows, grid))
                # Said below the report, which clears the screen, so that it is read.
                self.assertIn("pagoruna.EXE: the terminfo entry for TERM=xterm-256color is"
                              " damaged; the built-in profile of its family is used",
                              "".join(after))


@unittest.skipUnless(BINARY and PUBLISH, "LUMENO_BINARY and LUMENO_PUBLISH are not set")
class FoundBesideTheProgramTest(unittest.TestCase):
    def test_book_started_from_another_directory_finds_itself(self):
        home = tempfile.mkdtemp(prefix="lumeno-home-")
        self.addCleanup(shutil.rmtree, home, True)
        downloads = os.path.join(home, "Downloads")
        os.mkdir(downloads)
        publish(downloads)
        with TmuxSession(["Downloads/pagoruna.EXE"], cwd=home, term="tmux-256color",
                         observe_end=True) as tmux:
            tmux.wait_for_text("E2E Book - Chapter 1")
            tmux.send_keys("Escape")
            tmux.wait_for_text("Exit Program")
            tmux.send_keys("Enter")
            self.assertEqual(tmux.wait_exit(), 0)
        # The log and anything else the viewer writes stay in the current directory.
        self.assertEqual(sorted(os.listdir(downloads)), ["pagoruna.EXE"])

    def test_renamed_book_opens_its_own_records(self):
        """A second download, a renamed copy, a link to it: each shows its own book (three
        chapters, the first of three pages), even beside another pagoruna.EXE (one chapter
        of five pages)."""
        home = tempfile.mkdtemp(prefix="lumeno-home-")
        self.addCleanup(shutil.rmtree, home, True)
        downloads = os.path.join(home, "Downloads")
        os.mkdir(downloads)
        second = os.path.join(downloads, "pagoruna(1).EXE")
        os.rename(publish(downloads), second)
        shutil.copy(second, os.path.join(downloads, "licences"))
        publish(home, pages=(5,))
        os.symlink(os.path.join("Downloads", "licences"), os.path.join(home, "read-me"))
        for command, cwd in ((["Downloads/pagoruna(1).EXE"], home), (["./licences"], downloads),
                             (["./read-me"], home)):
            with self.subTest(command=command[0]):
                with TmuxSession(command, cwd=cwd, term="tmux-256color",
                                 observe_end=True) as tmux:
                    tmux.wait_for_text("E2E Book - Chapter 1")
                    rows = tmux.wait_settled()
                    self.assertEqual(rows[22][:12], "\u2502    3     3", rows[22])
                    tmux.send_keys("Tab", "End", "Enter")
                    tmux.wait_for_text("E2E Book - Chapter 3")
                    tmux.send_keys("Escape")
                    tmux.wait_for_text("Exit Program")
                    tmux.send_keys("Enter")
                    self.assertEqual(tmux.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
