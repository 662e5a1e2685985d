"""The real viewer under faults from outside: viewers faulting at once, a log that
cannot be written, a book deleted while open, and a disk that fails to read.

The disk test needs root, losetup and mkfs.ext2: the book lies on a small ext2
file system on a loop device that is then cut short below one of its pages, so
that reading that page fails with an I/O error.
"""

import fcntl
import os
import shutil
import stat
import struct
import subprocess
import tempfile
import threading
import unittest

from pty_program import PtyProgram
from tmux_harness import TmuxSession
from viewer_books import (BINARY, DIRECTORY_RECORD, PAGE_COUNT, PAGE_RECORD, PRESS_ANY_KEY,
                          PUBLISH, STATUS_LINE, TERM, log_entries, page_offset, patch_chapter,
                          publish)

OPEN_NEXT_CHAPTER = b"\x1b[D\r"  # Left selects the next chapter, Enter opens it


@unittest.skipUnless(BINARY and PUBLISH, "LUMENO_BINARY and LUMENO_PUBLISH are not set")
class ViewerFaultTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="lumeno-faults-e2e-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.book = publish(self.dir)
        self.log = os.path.join(self.dir, "LUMENO.ERR")

    def tmux(self, command=("./pagoruna.EXE",), cwd=None):
        session = TmuxSession(list(command), cwd=cwd or self.dir, term=TERM, observe_end=True)
        session.start()
        self.addCleanup(session.close)
        session.wait_for_text(STATUS_LINE)
        return session

    def end_fatal_prompt(self, tmux):
        """Keys typed before the prompt has settled are discarded: press until it ends."""
        tmux.wait_for(lambda s: s.send_keys("x", pause=0.3) or s.exit_status() is not None,
                      what="the end after a key")
        return tmux.exit_status()

    def test_viewers_faulting_at_the_same_moment_leave_whole_entries(self):
        patch_chapter(self.book, 2, PAGE_COUNT, 0)  # opening chapter 2 is caught and logged
        viewers, rounds = 6, 4
        for _ in range(rounds):
            programs = [PtyProgram(["./pagoruna.EXE"], self.dir) for _ in range(viewers)]
            for program in programs:
                self.addCleanup(program.close)
                program.start()
            for program in programs:
                program.wait_for(STATUS_LINE)
            # The keys go to all at once, so that the reports are written together.
            barrier = threading.Barrier(viewers)
            threads = [threading.Thread(target=lambda p=p: (barrier.wait(),
                                                            p.write(OPEN_NEXT_CHAPTER)))
                       for p in programs]
            for thread in threads:
                thread.start()
            for thread in threads:
                thread.join()
            self.assertEqual([p.wait_exit() for p in programs], [0] * viewers)
            for program in programs:
                program.close()
        entries = log_entries(self.log)
        self.assertEqual(len(entries), viewers * rounds)
        for entry in entries:
            self.assertEqual(entry[:3], [b"Error -> 381 ",
                                         b"Error$ -> Invalid property array index",
                                         b"ErLine -> 1000 "])

    def test_a_log_that_is_a_directory_takes_the_fault_path_after_the_report(self):
        patch_chapter(self.book, 2, PAGE_COUNT, 0)
        os.mkdir(self.log)
        with open(os.path.join(self.log, "kept"), "w") as f:
            f.write("earlier\n")
        # The report stays above the fatal-fault lines.
        self.fault_with_log_refused()
        self.assertEqual(os.listdir(self.log), ["kept"])
        with open(os.path.join(self.log, "kept")) as f:
            self.assertEqual(f.read(), "earlier\n")

    def fault_with_log_refused(self):
        """A caught fault whose log is refused at once: the report, then the fatal end."""
        tmux = self.tmux()
        tmux.send_keys("Left", "Enter")
        rows = tmux.wait_for_text(PRESS_ANY_KEY)
        self.assertIn("Error -> 381", rows)
        self.assertIn("ErLine -> 1000", rows)
        self.assertTrue(any(r.startswith("Path/File access error in line ") for r in rows), rows)
        self.assertEqual(self.end_fatal_prompt(tmux), 255)

    def test_a_log_that_is_a_fifo_is_refused_without_waiting(self):
        # The viewer once blocked in the open of the FIFO until it was killed.
        patch_chapter(self.book, 2, PAGE_COUNT, 0)
        os.mkfifo(self.log)
        self.fault_with_log_refused()
        self.assertTrue(stat.S_ISFIFO(os.lstat(self.log).st_mode))

    def test_a_log_that_is_a_hard_link_is_refused(self):
        # The viewer once appended its entry to the file behind the second name.
        patch_chapter(self.book, 2, PAGE_COUNT, 0)
        elsewhere = os.path.join(self.dir, "elsewhere")
        os.mkdir(elsewhere)
        outside = os.path.join(elsewhere, "outside.txt")
        with open(outside, "wb") as f:
            f.write(b"earlier\r\n")
        os.link(outside, self.log)
        self.fault_with_log_refused()
        with open(outside, "rb") as f:
            self.assertEqual(f.read(), b"earlier\r\n")

    def test_a_book_deleted_while_open(self):
        tmux = self.tmux()
        os.remove(self.book)
        # The page channel still reads the file it opened ...
        tmux.send_keys("Down")
        tmux.wait_for(lambda s: s.text()[4][17:77].rstrip() == "c1 p2", what="page 2")
        # ... and the next chapter opening finds no file: the chapter-opening trap.
        tmux.send_keys("Left", "Enter")
        self.assertEqual(tmux.wait_exit(), 0)
        rows = tmux.text()
        self.assertIn("Error -> 53", rows)
        self.assertIn("Error$ -> File not found", rows)
        self.assertIn("ErLine -> 1000", rows)
        self.assertEqual(log_entries(self.log)[0][:3],
                         [b"Error -> 53 ", b"Error$ -> File not found", b"ErLine -> 1000 "])


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout.strip()


def blocks(start, length, size=4096):
    return set(range(start // size, (start + length - 1) // size + 1))


@unittest.skipUnless(BINARY and PUBLISH, "LUMENO_BINARY and LUMENO_PUBLISH are not set")
class FailingDiskTest(unittest.TestCase):
    """The book on a device that answers reads of some blocks with an I/O error."""

    def setUp(self):
        if os.geteuid() != 0 or not (shutil.which("losetup") and shutil.which("mkfs.ext2")):
            self.skipTest("needs root, losetup and mkfs.ext2")
        self.dir = tempfile.mkdtemp(prefix="lumeno-disk-e2e-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.image = os.path.join(self.dir, "disk.img")
        self.mount = os.path.join(self.dir, "mnt")
        os.mkdir(self.mount)
        with open(self.image, "wb") as f:
            f.truncate(64 << 20)
        run("mkfs.ext2", "-q", "-F", "-b", "4096", self.image)
        try:
            self.loop = run("losetup", "-f", "--show", self.image)
        except subprocess.CalledProcessError as error:
            self.skipTest("no loop device: %s" % error.stderr.strip())
        self.addCleanup(subprocess.run, ["losetup", "-d", self.loop], capture_output=True)
        run("mount", self.loop, self.mount)
        self.addCleanup(subprocess.run, ["umount", "-l", self.mount], capture_output=True)
        # A directory of eighty chapters spans blocks of its own, apart from those of the
        # first chapter record and of the first page.
        self.book = publish(self.mount, pages=(8,) + (1,) * 79)

    def records(self):
        """(offset, length) of the trailer, chapter record `k` and page `p` of chapter 1."""
        size = os.path.getsize(self.book)
        with open(self.book, "rb") as f:
            f.seek(-DIRECTORY_RECORD, os.SEEK_END)
            directory_base = struct.unpack("<i", f.read(4))[0]
        return ((size - DIRECTORY_RECORD, DIRECTORY_RECORD),
                lambda k: ((directory_base + k - 1) * DIRECTORY_RECORD, DIRECTORY_RECORD),
                lambda p: (page_offset(self.book, 1, p), PAGE_RECORD))

    def cut_below(self, kept, failing):
        """Keeps the records `kept` readable from the page cache and cuts the device below
        the first block of the record `failing` that they do not share."""
        kept_blocks = set().union(*(blocks(*record) for record in kept))
        failing_blocks = blocks(*failing) - kept_blocks
        if not failing_blocks:
            self.skipTest("the failing record shares its blocks with what must stay readable")
        # A fresh page cache, then only the kept blocks read into it, with nothing read
        # ahead; these reads and the viewer's come from memory, all others from the device.
        run("umount", self.mount)
        run("mount", self.loop, self.mount)
        os.listdir(self.mount)
        fd = os.open(self.book, os.O_RDONLY)
        try:
            os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_RANDOM)
            for block in kept_blocks:
                os.pread(fd, 4096, block * 4096)
            physical = min(struct.unpack("i", fcntl.ioctl(fd, 1, struct.pack("i", b)))[0]
                           for b in failing_blocks)  # FIBMAP
        finally:
            os.close(fd)
        os.truncate(self.image, physical * 4096)
        run("losetup", "-c", self.loop)

    def start(self):
        tmux = TmuxSession([BINARY], cwd=self.mount, term=TERM, observe_end=True)
        tmux.start()
        self.addCleanup(tmux.close)
        return tmux

    def assert_device_fault_reported(self, tmux, fault_line):
        self.assertEqual(tmux.wait_exit(), 0)
        rows = tmux.text()
        device = os.path.basename(self.loop)
        for line in ("Error -> 57", "Error$ -> Device I/O error", "ErLine -> %d" % fault_line,
                     "ErDiv  -> 5", "Erdev$ -> %s:" % device):
            self.assertIn(line, rows)
        with open(os.path.join(self.mount, "LUMENO.ERR"), "rb") as f:
            self.assertEqual(f.read().split(b"\r\n")[2], b"ErLine -> %d " % fault_line)

    def test_the_first_page_failing_at_start_up_is_caught_by_the_start_up_trap(self):
        trailer, chapter, page = self.records()
        self.cut_below([trailer, chapter(1)], page(1))
        self.assert_device_fault_reported(self.start(), 200)

    def test_a_chapter_record_failing_is_caught_by_the_chapter_trap(self):
        trailer, chapter, page = self.records()
        kept = [trailer, chapter(1), page(1)]
        kept_blocks = set().union(*(blocks(*record) for record in kept))
        k = next(k for k in range(2, 81) if blocks(*chapter(k)) - kept_blocks)
        self.cut_below(kept, chapter(k))
        tmux = self.start()
        tmux.wait_for_text(STATUS_LINE)
        tmux.send_keys("Tab", *["Down"] * (k - 1), "Enter")  # open chapter k
        self.assert_device_fault_reported(tmux, 1000)

    def test_a_page_failing_while_reading_ends_in_the_fatal_fault_handling(self):
        trailer, chapter, page = self.records()
        self.cut_below([trailer, chapter(1), page(1)], page(8))
        tmux = self.start()
        tmux.wait_for_text(STATUS_LINE)
        tmux.send_keys("End")  # the last page of the chapter
        rows = tmux.wait_for_text(PRESS_ANY_KEY)
        self.assertTrue(any(r.startswith("Device I/O error in line ") for r in rows), rows)
        tmux.wait_for(lambda s: s.send_keys("x", pause=0.3) or s.exit_status() is not None,
                      what="the end after a key")
        self.assertEqual(tmux.exit_status(), 255)
        self.assertFalse(os.path.exists(os.path.join(self.mount, "LUMENO.ERR")))


if __name__ == "__main__":
    unittest.main()
