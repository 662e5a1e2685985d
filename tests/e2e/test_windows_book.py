"""Books for Windows readers: the Windows sample book under Wine, beside the Linux sample
book on this machine, shows the same screens with the same colours for a reader's whole
walk through it, and ends the same way; the Windows viewer is one static console program
that imports only the system's own DLLs.

Wine's console on a terminal takes the place of Windows' here. It interprets no
virtual-terminal sequences (it passes them on and counts their characters as text), so
the viewer finds that out and draws its cells with WriteConsoleOutputW, as on consoles
before Windows 10; the mouse and the window's size reach it through the console driver
(wine_harness.py).
"""

import os
import shutil
import struct
import subprocess
import tempfile
import time
import unittest

from tmux_harness import RESTORED_MODES, TmuxSession, pc_colours
from test_aarch64_book import records
from viewer_books import PAGE_COUNT, PRESS_ANY_KEY, PUBLISH, patch_chapter, publish
from wine_harness import WineSession, wine_ready

SAMPLE = os.environ.get("LUMENO_SAMPLE_BOOK", "")
SAMPLE_WINDOWS = os.environ.get("LUMENO_SAMPLE_BOOK_WINDOWS", "")
BINARY_WINDOWS = os.environ.get("LUMENO_BINARY_WINDOWS", "")
OBJDUMP = shutil.which("x86_64-w64-mingw32-objdump")

# A Windows viewer travels in every Windows book: at most this large.
LARGEST_WINDOWS_VIEWER = 1_500_000
# What every Windows has: the kernel, the user interface, the registry and the C runtime.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "advapi32.dll", "msvcrt.dll"}
# Wine starts slowly the first time in a prefix.
START_TIMEOUT = 60


def differences(native, windows):
    """The cells that differ in character or PC colours, as readable lines; the terminal's
    default colours count as grey on black: Wine writes those two as the terminal's
    defaults."""
    lines = []
    for r, (a, b) in enumerate(zip(native, windows)):
        for c, (x, y) in enumerate(zip(a, b)):
            if x.char != y.char or pc_colours(x) != pc_colours(y):
                lines.append("row %d col %d: native %r %s, windows %r %s"
                             % (r, c, x.char, pc_colours(x), y.char, pc_colours(y)))
    return lines


def copy_book(book):
    folder = tempfile.mkdtemp(prefix="lumeno-windows-e2e-")
    shutil.copy(book, os.path.join(folder, "pagoruna.EXE"))
    return folder


@unittest.skipUnless(SAMPLE and SAMPLE_WINDOWS and wine_ready(),
                     "no Windows sample book, or no Wine or console driver")
class WindowsBookScreensTest(unittest.TestCase):
    """The two sample books driven side by side with the same keys and clicks."""

    def setUp(self):
        native_dir = copy_book(SAMPLE)
        windows_dir = copy_book(SAMPLE_WINDOWS)
        self.addCleanup(shutil.rmtree, native_dir, True)
        self.addCleanup(shutil.rmtree, windows_dir, True)
        self.native = TmuxSession(["./pagoruna.EXE"], cwd=native_dir, observe_end=True)
        self.native.start()
        self.addCleanup(self.native.close)
        self.windows = WineSession("pagoruna.EXE", cwd=windows_dir)
        self.windows.start()
        self.addCleanup(self.windows.close)
        self.sessions = (self.native, self.windows)
        for s in self.sessions:
            s.wait_for_text("[ F-1 = Help ]", timeout=START_TIMEOUT)
        self.last = None  # the native screen at the last step

    def assert_same(self, what, timeout=10.0):
        # The native side first: until it shows what the step did (a short while for a step
        # that changes nothing) and has settled. Either side may still take a while, Wine
        # the longer: both are captured again until they agree.
        try:
            self.native.wait_for(lambda s: s.grid() != self.last, timeout=2.0, what="a change")
        except TimeoutError:
            pass
        self.native.wait_settled()
        deadline = time.monotonic() + timeout
        while True:
            native, windows = self.native.grid(), self.windows.grid()
            diff = differences(native, windows)
            if not diff or time.monotonic() > deadline:
                break
            time.sleep(0.15)
        self.last = native
        if diff:
            self.fail("%s differs in %d cells:\n%s\nnative:\n%s\nwindows:\n%s" % (
                what, len(diff), "\n".join(diff[:20]), "\n".join(self.native.text()),
                "\n".join(self.windows.text())))

    def keys(self, *names, what):
        for s in self.sessions:
            s.send_keys(*names)
        self.assert_same(what)

    def click(self, row, col, what, button="left"):
        for s in self.sessions:
            s.click(row, col, button=button)
        self.assert_same(what)

    def test_the_walk_of_a_reader(self):
        self.assert_same("the start-up form")
        for key in ("Down", "Down", "Up", "NPage", "PPage", "End", "Home", "Right", "Left"):
            self.keys(key, what="the page list after " + key)
        self.keys("Enter", "Enter", what="the next chapter")
        self.keys("Tab", what="the focus after Tab")
        self.keys("BTab", what="the focus after Shift+Tab")

        self.keys("M-m", what="the menu by Alt+M")
        self.keys("Escape", what="the menu shut")
        self.click(0, 3, "the menu by the mouse")
        mono = next(r for r, row in enumerate(self.native.text()) if "Mono Color" in row)
        self.click(mono, 5, "the mono scheme chosen by the mouse")
        self.keys("M-m", "o", what="the original scheme again")
        self.click(6, 10, "a page chosen by the mouse")
        self.click(5, 10, "the next page by the right button", button="right")

        self.keys("F1", what="the help box by F1")
        self.keys("Escape", what="the help box shut")
        self.keys("M-m", "a", what="the about box")
        self.keys("Enter", what="the about box shut")
        self.keys("-", what="the text background stepped")
        self.keys("=", what="the text foreground stepped")

        # Smaller than 80x25: the notice; back again: the form as it was.
        self.native.resize(70, 20)
        self.windows.resize(70, 20)
        for s in self.sessions:
            s.wait_for_text("Lumeno needs a terminal of at least 80x25; this one is 70x20")
        self.native.resize(80, 25)
        self.windows.resize(80, 25)
        self.assert_same("the form after the resize")

        self.keys("Escape", what="the exit box")
        for s in self.sessions:
            s.send_keys("Enter")
        self.assertEqual(self.native.wait_exit(timeout=20), 0)
        # A console made for the program alone keeps the report until a key; Wine's
        # console is one such (no Windows shell started the program).
        report = self.windows.wait_for_text("Code S", timeout=20)
        self.assertIsNone(self.windows.exit_status())
        # The window closes with the program, and its last line says when.
        rows = self.windows.wait_for_text("Press any key to close this window")
        self.assertEqual([r for r in rows if r.strip()][-1].strip(),
                         "Press any key to close this window")
        # The same version and format codes; the memory figures are the machine's own.
        self.assertEqual(self.native.text()[:7], report[:7])
        # Keys typed before the report came are not the answer: a key until it ends.
        self.windows.wait_for(
            lambda s: s.send_keys("x", pause=0.3) or s.exit_status() is not None,
            timeout=20, what="the end after a key")
        self.assertEqual(self.windows.exit_status(), 0)
        for s in self.sessions:
            self.assertEqual(s.modes(), RESTORED_MODES)


@unittest.skipUnless(SAMPLE_WINDOWS and wine_ready(), "no Windows sample book, or no Wine")
class WindowsEndingsTest(unittest.TestCase):
    def test_ctrl_c_ends_as_sigint_does_with_the_console_restored(self):
        folder = copy_book(SAMPLE_WINDOWS)
        self.addCleanup(shutil.rmtree, folder, True)
        with WineSession("pagoruna.EXE", cwd=folder) as wine:
            wine.wait_for_text("[ F-1 = Help ]", timeout=START_TIMEOUT)
            wine.send_keys("C-c")
            self.assertEqual(wine.wait_exit(timeout=20), 128 + 2)
            self.assertEqual(wine.modes(), RESTORED_MODES)
            self.assertFalse(os.path.exists(os.path.join(folder, "LUMENO.ERR")))


@unittest.skipUnless(SAMPLE_WINDOWS and wine_ready(), "no Windows sample book, or no Wine")
class WindowsRenamedBookTest(unittest.TestCase):
    def test_a_second_download_opens_its_own_records_and_takes_the_wheel(self):
        # Beside it another book by the name the search looks for: its own records win.
        folder = tempfile.mkdtemp(prefix="lumeno-windows-e2e-")
        self.addCleanup(shutil.rmtree, folder, True)
        shutil.copy(SAMPLE_WINDOWS, os.path.join(folder, "pagoruna(1).EXE"))
        with open(os.path.join(folder, "pagoruna.EXE"), "wb") as f:
            f.write(b"MZ" + bytes(4000))
        with WineSession("pagoruna(1).EXE", cwd=folder) as wine:
            rows = wine.wait_for_text("[ F-1 = Help ]", timeout=START_TIMEOUT)
            self.assertIn("Sample Book Lumeno", rows[2])
            first = wine.text()[4][17:77]
            wine.wheel("down", 10, 40)     # on the page: the next page
            wine.wait_for(lambda s: s.text()[4][17:77] != first, timeout=20, what="page 2")
            wine.wheel("up", 6, 10)        # on the page list: back
            wine.wait_for(lambda s: s.text()[4][17:77] == first, timeout=20, what="page 1")
            wine.send_keys("Escape")
            wine.wait_for_text("Exit Program", timeout=20)
            wine.send_keys("Enter")
            wine.wait_for_text("Code S", timeout=20)
            wine.wait_for(lambda s: s.send_keys("x", pause=0.3) or s.exit_status() is not None,
                          timeout=20, what="the end after a key")
            self.assertEqual(wine.exit_status(), 0)


@unittest.skipUnless(BINARY_WINDOWS and PUBLISH and wine_ready(), "no Windows viewer, or no Wine")
class WindowsLogTest(unittest.TestCase):
    def test_a_log_linked_on_the_unix_side_is_refused_as_on_linux(self):
        # Wine follows such a link as if it were the file: it once took the entry, or
        # made the file a link to nowhere named.
        for target, what in (("target.txt", "a link to a file"),
                             ("nowhere.txt", "a link to nowhere")):
            with self.subTest(what):
                folder = tempfile.mkdtemp(prefix="lumeno-windows-log-")
                self.addCleanup(shutil.rmtree, folder, True)
                book = publish(folder, viewer=BINARY_WINDOWS)
                patch_chapter(book, 2, PAGE_COUNT, 0)  # opening chapter 2 is caught and logged
                with open(os.path.join(folder, "target.txt"), "w") as f:
                    f.write("kept\n")
                os.symlink(target, os.path.join(folder, "LUMENO.ERR"))
                with WineSession("pagoruna.EXE", cwd=folder) as wine:
                    wine.wait_for_text("[ F-1 = Help ]", timeout=START_TIMEOUT)
                    wine.send_keys("Left", "Enter")
                    rows = wine.wait_for_text(PRESS_ANY_KEY, timeout=20)
                    self.assertIn("Error -> 381", rows)
                    self.assertTrue(any(r.startswith("Path/File access error in line ")
                                        for r in rows), rows)
                    wine.wait_for(lambda s: s.send_keys("x", pause=0.3) or
                                  s.exit_status() is not None, timeout=20, what="the end")
                    self.assertEqual(wine.exit_status(), 255)
                with open(os.path.join(folder, "target.txt")) as f:
                    self.assertEqual(f.read(), "kept\n")
                self.assertFalse(os.path.exists(os.path.join(folder, "nowhere.txt")))
                self.assertTrue(os.path.islink(os.path.join(folder, "LUMENO.ERR")))


def pe_header(path):
    """The COFF header's machine, section count and symbol table, and the optional
    header's magic and subsystem."""
    with open(path, "rb") as f:
        data = f.read(4096)
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    machine, sections, _, symbols = struct.unpack_from("<HHII", data, pe + 4)
    magic = struct.unpack_from("<H", data, pe + 24)[0]
    subsystem = struct.unpack_from("<H", data, pe + 24 + 68)[0]
    return data[:2], data[pe:pe + 4], machine, symbols, magic, subsystem


@unittest.skipUnless(BINARY_WINDOWS, "no Windows viewer")
class WindowsViewerFileTest(unittest.TestCase):
    def test_a_static_stripped_console_program_for_x86_64(self):
        dos, signature, machine, symbols, magic, subsystem = pe_header(BINARY_WINDOWS)
        self.assertEqual((dos, signature), (b"MZ", b"PE\0\0"))
        self.assertEqual(machine, 0x8664)
        self.assertEqual(magic, 0x20B)     # PE32+
        self.assertEqual(subsystem, 3)     # a console program
        self.assertEqual(symbols, 0)       # stripped
        self.assertLessEqual(os.path.getsize(BINARY_WINDOWS), LARGEST_WINDOWS_VIEWER)

    @unittest.skipUnless(OBJDUMP, "no x86_64-w64-mingw32-objdump")
    def test_imports_only_dlls_every_windows_has(self):
        dump = subprocess.run([OBJDUMP, "-p", BINARY_WINDOWS], capture_output=True, text=True,
                              check=True).stdout
        dlls = {line.split(":", 1)[1].strip().lower()
                for line in dump.splitlines() if "DLL Name:" in line}
        self.assertTrue(dlls)
        self.assertLessEqual(dlls, SYSTEM_DLLS)
        headers = subprocess.run([OBJDUMP, "-h", BINARY_WINDOWS], capture_output=True,
                                 text=True, check=True).stdout
        self.assertIn(".lumeno", headers)  # the viewer note's own section


@unittest.skipUnless(SAMPLE and SAMPLE_WINDOWS, "the build made no Windows sample book")
class WindowsSampleBookTest(unittest.TestCase):
    def test_same_records_behind_either_viewer(self):
        native_head, native_trailer, native = records(SAMPLE)
        windows_head, windows_trailer, windows = records(SAMPLE_WINDOWS)
        self.assertEqual(windows_head[:2], b"MZ")
        self.assertEqual(native_trailer, windows_trailer)
        self.assertEqual(len(native), 7)
        self.assertEqual(native, windows)


if __name__ == "__main__":
    unittest.main()
