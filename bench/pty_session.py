"""A program run in a pseudo-terminal of 80x25: keys in, terminal bytes out, usage at the end."""

import fcntl
import os
import pty
import select
import struct
import termios
import time

ROWS, COLS = 25, 80


class SessionError(RuntimeError):
    pass


class Session:
    """Starts `argv` in `cwd` on a new pseudo-terminal, which becomes its controlling
    terminal (the pager reads its keys from /dev/tty)."""

    def __init__(self, argv, cwd, env):
        self.started = time.perf_counter()
        pid, fd = pty.fork()
        if pid == 0:  # the child: size the terminal before the program looks at it
            try:
                fcntl.ioctl(1, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
                os.chdir(cwd)
                os.execve(argv[0], argv, env)
            finally:
                os._exit(127)
        self.pid, self.fd = pid, fd
        self.output = bytearray()
        self.closed = False

    def _read(self, timeout):
        """Appends what arrives within `timeout` seconds; False if nothing did."""
        if self.closed:
            return False
        ready, _, _ = select.select([self.fd], [], [], max(0.0, timeout))
        if not ready:
            return False
        try:
            data = os.read(self.fd, 65536)
        except OSError:  # EIO: the program has ended and the terminal is gone
            data = b""
        if not data:
            self.closed = True
            return False
        self.output += data
        return True

    def wait_for(self, predicate, timeout):
        """Reads until predicate(output) holds; returns the time it held, from the start."""
        deadline = time.perf_counter() + timeout
        while not predicate(self.output):
            if self.closed or time.perf_counter() > deadline:
                raise SessionError(f"timed out; last output: {bytes(self.output[-200:])!r}")
            self._read(deadline - time.perf_counter())
        return time.perf_counter() - self.started

    def settle(self, quiet, timeout):
        """Reads until no byte has come for `quiet` seconds."""
        deadline = time.perf_counter() + timeout
        while self._read(min(quiet, deadline - time.perf_counter())):
            pass

    def key(self, data, quiet, timeout):
        """Sends one key and returns the bytes the program answers with: everything until
        the output has been quiet for `quiet` seconds after the first byte."""
        start = len(self.output)
        os.write(self.fd, data)
        deadline = time.perf_counter() + timeout
        while len(self.output) == start:
            if self.closed or time.perf_counter() > deadline:
                raise SessionError(f"no answer to {data!r}")
            self._read(deadline - time.perf_counter())
        self.settle(quiet, timeout)
        return bytes(self.output[start:])

    def send(self, data):
        os.write(self.fd, data)

    def finish(self, timeout):
        """Reads to the end and reaps the program: (exit code, max RSS in KiB)."""
        deadline = time.perf_counter() + timeout
        while not self.closed and time.perf_counter() < deadline:
            self._read(deadline - time.perf_counter())
        if not self.closed:
            os.kill(self.pid, 9)
        _, status, usage = os.wait4(self.pid, 0)
        os.close(self.fd)
        code = os.waitstatus_to_exitcode(status)
        return code, usage.ru_maxrss
