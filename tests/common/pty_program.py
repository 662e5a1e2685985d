"""One program on a pseudo-terminal of its own, for the end-to-end tests and the benchmarks.

The terminal (80x25 unless told) is the program's controlling terminal, as a shell's
would be. A thread reads everything the program writes, as soon as it comes, into
`output`, so that the program never waits on a full terminal and the raw bytes can be
read as a terminal receives them (which tmux would interpret and hide); the time each
piece came is kept for measuring.

    with PtyProgram(["./pagoruna.EXE"], cwd=book_dir) as viewer:
        viewer.wait_for("[ F-1 = Help ]")
        screen = viewer.answer(b"\\x1b[B", quiet=0.05, timeout=10)  # the bytes of a Down
        viewer.write(b"\\x1b")
        status = viewer.wait_exit()

close() (or leaving the `with`) kills what is still running of the program's session and
reaps it. Standard library only.
"""

import fcntl
import os
import pty
import select
import signal
import struct
import termios
import threading
import time

DEFAULT_ENV = {"PATH": "/usr/bin:/bin", "LC_ALL": "C.UTF-8"}


class PtyProgram:
    """argv: the program and its arguments (no shell); cwd: its working directory.
    env: variables added to a small environment of PATH, LC_ALL=C.UTF-8 and TERM=term."""

    def __init__(self, argv, cwd, term="xterm-256color", env=None, rows=25, cols=80):
        self.argv = [str(a) for a in argv]
        self.cwd = str(cwd)
        self.env = dict(DEFAULT_ENV, TERM=term)
        self.env.update(env or {})
        self.rows, self.cols = rows, cols
        self.pid = None
        self.status = None
        self.started = None
        self._fd = None
        self._output = bytearray()
        self._arrived = None  # when the last piece of output came
        self._closed = False  # the terminal's far side is gone
        self._changed = threading.Condition()
        self._reader = None

    # Life cycle.

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def start(self):
        self.started = time.perf_counter()
        pid, fd = pty.fork()
        if pid == 0:  # the child: size the terminal before the program looks at it
            try:
                fcntl.ioctl(1, termios.TIOCSWINSZ, struct.pack("HHHH", self.rows, self.cols, 0, 0))
                os.chdir(self.cwd)
                os.execvpe(self.argv[0], self.argv, self.env)  # found on env["PATH"]
            finally:
                os._exit(127)
        self.pid, self._fd = pid, fd
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def close(self):
        """Ends the program's session if it still runs, reaps the program, closes the
        terminal."""
        if self.pid is not None and self.status is None:
            try:
                os.killpg(self.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self._reap(block=True)
        if self._reader:
            self._reader.join(5)
            self._reader = None
        if self._fd is not None:
            os.close(self._fd)
            self._fd = None

    def _read(self):
        while True:
            try:
                ready, _, _ = select.select([self._fd], [], [], 0.1)
                data = os.read(self._fd, 65536) if ready else None
            except (OSError, ValueError):  # EIO: every copy of the far side is closed
                data = b""
            if data is None:
                continue
            with self._changed:
                if data:
                    self._output += data
                    self._arrived = time.perf_counter()
                else:
                    self._closed = True
                self._changed.notify_all()
            if not data:
                return

    def _reap(self, block):
        pid, status = os.waitpid(self.pid, 0 if block else os.WNOHANG)
        if pid == self.pid:
            self.status = os.waitstatus_to_exitcode(status)
        return self.status

    # Input and output.

    @property
    def output(self):
        """Every byte the program has written so far."""
        with self._changed:
            return bytes(self._output)

    def text(self):
        return self.output.decode("utf-8", errors="replace")

    def write(self, data):
        os.write(self._fd, data)

    def wait_for(self, what, timeout=10.0):
        """Waits until the output holds `what`: a str in the text, bytes in the raw output,
        or a function of the raw output that returns true. Returns the seconds from the
        start to the piece of output that made it hold."""
        if isinstance(what, str):
            holds = lambda out: what in out.decode("utf-8", errors="replace")  # noqa: E731
        elif isinstance(what, bytes):
            holds = lambda out: what in out  # noqa: E731
        else:
            holds = what
        deadline = time.perf_counter() + timeout
        with self._changed:
            while not holds(bytes(self._output)):
                left = deadline - time.perf_counter()
                if left <= 0 or self._closed:
                    raise TimeoutError("%r not seen; output ends: %r"
                                       % (what, bytes(self._output[-400:])))
                self._changed.wait(left)
            return (self._arrived or time.perf_counter()) - self.started

    def settle(self, quiet, timeout):
        """Waits until no byte has come for `quiet` seconds, or the terminal closed."""
        deadline = time.perf_counter() + timeout
        with self._changed:
            while not self._closed:
                now = time.perf_counter()
                last = self._arrived or self.started
                if now - last >= quiet or now >= deadline:
                    return
                self._changed.wait(min(quiet - (now - last), deadline - now))

    def answer(self, data, quiet, timeout):
        """Sends `data` and returns the bytes the program answers with: everything until
        the output has been quiet for `quiet` seconds after the first byte."""
        with self._changed:
            start = len(self._output)
        self.write(data)
        self.wait_for(lambda out: len(out) > start, timeout)
        self.settle(quiet, timeout)
        with self._changed:
            return bytes(self._output[start:])

    # The program's end.

    def wait_exit(self, timeout=10.0):
        """Waits for the program to end and returns its exit status (-N after signal N);
        TimeoutError if it does not."""
        deadline = time.monotonic() + timeout
        while self._reap(block=False) is None:
            if time.monotonic() > deadline:
                raise TimeoutError("%s still running after %.1fs" % (self.argv[0], timeout))
            time.sleep(0.01)
        if self._reader:  # what it wrote last
            self._reader.join(2)
        return self.status
