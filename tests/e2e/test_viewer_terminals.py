"""The viewer and the terminals around it: stopped and continued by the shell's job
control, and input and output on two different terminals."""

import fcntl
import os
import pty
import select
import shutil
import signal
import struct
import subprocess
import tempfile
import termios
import time
import unittest

from tmux_harness import RESTORED_MODES, TmuxSession
from viewer_books import BINARY, PUBLISH, publish

MOUSE_FLAGS = ("mouse_any_flag", "mouse_standard_flag", "mouse_button_flag", "mouse_sgr_flag")


@unittest.skipUnless(BINARY and PUBLISH, "LUMENO_BINARY and LUMENO_PUBLISH are not set")
class StoppedAndContinuedTest(unittest.TestCase):
    def test_the_shell_has_its_terminal_while_stopped_and_the_form_comes_back(self):
        directory = tempfile.mkdtemp(prefix="lumeno-jobs-")
        self.addCleanup(shutil.rmtree, directory, True)
        book = publish(directory)
        with TmuxSession(["bash", "--norc", "--noprofile", "-i"], cwd=directory,
                         env={"PS1": "$ "}) as tmux:
            tmux.wait_for(lambda s: any(r.startswith("$") for r in s.text()), what="prompt")
            tmux.send_text(book + "\n")
            tmux.wait_for_text("[ F-1 = Help ]")
            tmux.send_keys("Down")
            tmux.wait_for(lambda s: s.text()[4][17:77].rstrip() == "c1 p2", what="page 2")
            form = tmux.wait_settled()
            pid = int(subprocess.run(["pgrep", "-n", "-f", book], capture_output=True,
                                     text=True, check=True).stdout)

            os.kill(pid, signal.SIGTSTP)
            tmux.wait_for_text("Stopped")
            modes = tmux.modes()
            for flag in MOUSE_FLAGS + ("alternate_on", "keypad_cursor_flag"):
                self.assertEqual(modes[flag], RESTORED_MODES[flag], flag)
            self.assertEqual(modes["cursor_flag"], "1")

            tmux.send_text("fg\n")
            tmux.wait_for_text("[ F-1 = Help ]")
            self.assertEqual(tmux.wait_settled(), form)
            self.assertNotEqual(tmux.modes()["mouse_standard_flag"], "0")
            tmux.send_keys("Down")
            tmux.wait_for(lambda s: s.text()[4][17:77].rstrip() == "c1 p3", what="page 3")
            tmux.send_keys("Escape")
            tmux.wait_for_text("Exit Program")
            tmux.send_keys("Enter")
            tmux.wait_for(lambda s: s.text()[-1].startswith("$") or
                          any(r.startswith("$") for r in s.text()[1:]), what="prompt again")
            self.assertEqual(tmux.modes(), RESTORED_MODES)


class Terminal:
    """One pseudo-terminal: its master for the test, its slave for the program."""

    def __init__(self):
        self.master, self.slave = pty.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.output = b""

    def modes(self):
        return termios.tcgetattr(self.master)

    def read(self):
        while select.select([self.master], [], [], 0)[0]:
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            if not data:
                return
            self.output += data

    def wait_for(self, needle, timeout=10.0):
        deadline = time.monotonic() + timeout
        while needle not in self.output:
            if time.monotonic() > deadline:
                raise AssertionError("%r not seen in %r" % (needle, self.output[-400:]))
            select.select([self.master], [], [], 0.1)
            self.read()

    def close(self):
        for fd in (self.master, self.slave):
            try:
                os.close(fd)
            except OSError:
                pass


@unittest.skipUnless(BINARY and PUBLISH, "LUMENO_BINARY and LUMENO_PUBLISH are not set")
class SplitTerminalsTest(unittest.TestCase):
    """Standard input on one terminal, standard output on another."""

    def start(self):
        directory = tempfile.mkdtemp(prefix="lumeno-split-")
        self.addCleanup(shutil.rmtree, directory, True)
        publish(directory)
        keys, screen = Terminal(), Terminal()
        self.addCleanup(keys.close)
        self.addCleanup(screen.close)
        before = (keys.modes(), screen.modes())
        process = subprocess.Popen(
            ["./pagoruna.EXE"], cwd=directory, stdin=keys.slave, stdout=screen.slave,
            stderr=screen.slave, start_new_session=True,
            env={"PATH": "/usr/bin:/bin", "TERM": "xterm-256color", "LC_ALL": "C.UTF-8"})
        self.addCleanup(lambda: process.poll() is None and process.kill())
        screen.wait_for(b"[ F-1 = Help ]")
        return keys, screen, process, before

    def test_keys_come_raw_from_one_and_the_form_goes_to_the_other(self):
        keys, screen, process, before = self.start()
        os.write(keys.master, b"\x1b")  # no Enter: the keys are read one by one
        screen.wait_for(b"Exit Program")
        os.write(keys.master, b"\r")
        self.assertEqual(process.wait(10), 0)
        self.assertEqual((keys.modes(), screen.modes()), before)

    def test_both_are_restored_after_a_signal(self):
        for sig in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=sig):
                keys, screen, process, before = self.start()
                process.send_signal(sig)
                self.assertEqual(process.wait(10), -sig)
                self.assertEqual((keys.modes(), screen.modes()), before)
                screen.read()
                self.assertIn(b"\x1b[?1049l", screen.output)


if __name__ == "__main__":
    unittest.main()
