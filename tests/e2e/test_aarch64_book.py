"""Books for ARM64 readers: the ARM64 viewer under qemu-aarch64-static on a real
terminal shows the same screens, cell for cell, as the x86-64 viewer; it is as static,
stripped and small as that one and opens in an empty root; the two sample books hold the
same records behind their viewers.
"""

import os
import shutil
import struct
import subprocess
import tempfile
import unittest

from test_viewer_anywhere import CHROOT, LARGEST_VIEWER
from tmux_harness import RESTORED_MODES, TmuxSession
from viewer_books import BINARY, DIRECTORY_RECORD, PAGE_RECORD, PUBLISH, TERM, publish

BINARY_AARCH64 = os.environ.get("LUMENO_BINARY_AARCH64", "")
QEMU = os.environ.get("LUMENO_QEMU_AARCH64", "")
SAMPLE = os.environ.get("LUMENO_SAMPLE_BOOK", "")
SAMPLE_AARCH64 = os.environ.get("LUMENO_SAMPLE_BOOK_AARCH64", "")

ELF_MACHINE = {"x86_64": 62, "aarch64": 183}


@unittest.skipUnless(BINARY and PUBLISH and BINARY_AARCH64 and QEMU,
                     "no ARM64 viewer or no qemu-aarch64-static")
class Aarch64ScreensTest(unittest.TestCase):
    """One book per processor, driven side by side with the same keys."""

    def start(self, viewer, command):
        directory = tempfile.mkdtemp(prefix="lumeno-aarch64-e2e-")
        self.addCleanup(shutil.rmtree, directory, True)
        publish(directory, viewer=viewer)
        session = TmuxSession(command, cwd=directory, term=TERM, observe_end=True)
        session.start()
        self.addCleanup(session.close)
        return session

    def assert_same_screens(self, native, arm, what):
        native.wait_settled()
        arm.wait_settled()
        self.assertEqual(native.grid(), arm.grid(), what)

    def test_same_screens_as_the_native_book(self):
        native = self.start(BINARY, ["./pagoruna.EXE"])
        arm = self.start(BINARY_AARCH64, [QEMU, "./pagoruna.EXE"])
        sessions = (native, arm)
        for s in sessions:
            s.wait_for_text("[ F-1 = Help ]", timeout=20)
        self.assert_same_screens(native, arm, "start-up form")
        self.assertIn("E2E Book - Chapter 1", arm.text()[2])

        steps = (
            (("Down",), "c1 p2", "a page turn"),
            (("Enter", "Enter"), "c2 p1", "the next chapter"),
        )
        for keys, page, what in steps:
            for s in sessions:
                s.send_keys(*keys)
                s.wait_for(lambda t: t.text()[4][17:77].rstrip() == page, what=page)
            self.assert_same_screens(native, arm, what)

        for s in sessions:
            s.send_keys("M-m")
            s.wait_for_text("Quit / Exit")
        self.assert_same_screens(native, arm, "the menu")
        for s in sessions:
            s.send_keys("Escape")
            s.wait_for(lambda t: not any("Quit / Exit" in r for r in t.text()), what="menu shut")
            s.send_keys("Escape")
            s.wait_for_text("Exit Program")
        self.assert_same_screens(native, arm, "the exit box")

        for s in sessions:
            s.send_keys("Enter")
            self.assertEqual(s.wait_exit(timeout=20), 0)
            self.assertEqual(s.modes(), RESTORED_MODES)
            before, after = s.tty_modes_before_and_after()
            self.assertEqual(before, after)
        # The report: the same version and format codes (the memory figures may differ).
        self.assertEqual(native.text()[:4], arm.text()[:4])


@unittest.skipUnless(BINARY_AARCH64, "no ARM64 viewer")
class Aarch64ViewerFileTest(unittest.TestCase):
    def readelf(self, option):
        return subprocess.run(["readelf", "-W", option, BINARY_AARCH64], capture_output=True,
                              text=True, check=True).stdout

    def test_static_stripped_and_small_like_the_native_viewer(self):
        self.assertIn("Machine:                           AArch64", self.readelf("--file-header"))
        self.assertIn("DYN", self.readelf("--file-header"))  # position-independent
        self.assertNotIn("NEEDED", self.readelf("--dynamic"))
        self.assertNotIn("INTERP", self.readelf("--program-headers"))
        self.assertNotIn(".symtab", self.readelf("--section-headers"))
        self.assertLessEqual(os.path.getsize(BINARY_AARCH64), LARGEST_VIEWER)


@unittest.skipUnless(BINARY_AARCH64 and QEMU and PUBLISH, "no ARM64 viewer or no qemu")
@unittest.skipUnless(hasattr(os, "geteuid") and os.geteuid() == 0, "chroot needs root")
class Aarch64EmptyRootTest(unittest.TestCase):
    def test_opens_with_nothing_but_the_emulator_beside_it(self):
        root = tempfile.mkdtemp(prefix="lumeno-aarch64-root-")
        self.addCleanup(shutil.rmtree, root, True)
        publish(root, viewer=BINARY_AARCH64)
        shutil.copy(QEMU, os.path.join(root, "qemu"))  # a static program itself
        # A terminal type with no entry on this machine: the built-in profile.
        with TmuxSession([CHROOT, root, "/qemu", "/pagoruna.EXE"], cwd="/",
                         term="xterm-kitty", observe_end=True) as tmux:
            rows = tmux.wait_for_text("[ F-1 = Help ]", timeout=20)
            self.assertIn("E2E Book - Chapter 1", rows[2])
            tmux.send_keys("Down")
            tmux.wait_for(lambda s: s.text()[4][17:77].rstrip() == "c1 p2", what="page 2")
            tmux.send_keys("Escape")
            tmux.wait_for_text("Exit Program")
            tmux.send_keys("Enter")
            self.assertEqual(tmux.wait_exit(timeout=20), 0)
            self.assertEqual(tmux.modes(), RESTORED_MODES)


def records(book):
    """The trailer, and per chapter its directory record and page records, as bytes."""
    with open(book, "rb") as f:
        data = f.read()
    trailer = data[-DIRECTORY_RECORD:]
    directory_base, _, first_page_base = struct.unpack_from("<iii", trailer)
    count = struct.unpack_from("<i", trailer, 68)[0]
    chapters = []
    for k in range(1, count + 1):
        start = (directory_base + k - 1) * DIRECTORY_RECORD
        chapter = data[start:start + DIRECTORY_RECORD]
        page_base, next_page_base, page_count = struct.unpack_from("<iii", chapter)
        pages = [data[(page_base + j - 1) * PAGE_RECORD:(page_base + j) * PAGE_RECORD]
                 for j in range(1, page_count + 1)]
        # Record numbers follow the viewer's length: compare them from the first page on.
        chapters.append((page_base - first_page_base, next_page_base - first_page_base,
                         page_count, chapter[12:], pages))
    return data[:20], trailer[4:8] + trailer[12:], chapters


@unittest.skipUnless(SAMPLE and SAMPLE_AARCH64, "the build made no ARM64 sample book")
class SampleBooksTest(unittest.TestCase):
    def test_same_records_behind_either_viewer(self):
        native_head, native_trailer, native = records(SAMPLE)
        arm_head, arm_trailer, arm = records(SAMPLE_AARCH64)
        self.assertEqual(struct.unpack_from("<H", native_head, 18)[0], ELF_MACHINE["x86_64"])
        self.assertEqual(struct.unpack_from("<H", arm_head, 18)[0], ELF_MACHINE["aarch64"])
        self.assertEqual(native_trailer, arm_trailer)
        self.assertEqual(len(native), 7)
        self.assertEqual(len(native), len(arm))
        for position, (a, b) in enumerate(zip(native, arm), start=1):
            self.assertEqual(a[:4], b[:4], "chapter record %d" % position)
            self.assertEqual(len(a[4]), len(b[4]))
            for page, (p, q) in enumerate(zip(a[4], b[4]), start=1):
                self.assertEqual(p, q, "chapter %d page %d" % (position, page))
                self.assertEqual(len(p), PAGE_RECORD)


if __name__ == "__main__":
    unittest.main()
