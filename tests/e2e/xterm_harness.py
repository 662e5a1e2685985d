"""Runs a full-screen program in a real xterm on a private X server, for end-to-end tests.

tmux shows what a program asked for; only a real terminal shows what a reader sees: its
palette, its fonts and what its keyboard sends. Each XtermSession starts its own Xvfb
(on a free display it picks itself) and one stock xterm on it: no resources of the
user's (HOME is a scratch directory, no XENVIRONMENT), so the terminal behaves as a
fresh install does. Keys go through the X server as a reader's would.

    with XtermSession(["./pagoruna.EXE"], cwd=book_dir) as xterm:
        xterm.wait_for(lambda shot: xterm.cell_colour(10, 10, shot) != (255, 255, 255))
        shot = xterm.wait_settled()
        xterm.cell_colour(0, 2, shot)       # the cell's background, (r, g, b)
        xterm.cell_foreground(0, 2, shot)   # its character's colour
        xterm.save(shot, "start-up")        # a PNG under xterm.shots
        xterm.key("alt+m")
        xterm.click(0, 3)
        status = xterm.wait_exit()

Screenshots are taken with ImageMagick's `import` as PPM and read here; cells map to
pixels from the window's size, which is the grid's plus xterm's inner border on each
side. Standard library only, apart from the X programs.
"""

import collections
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import zlib
from typing import Callable, Optional, Sequence

PROGRAMS = ("Xvfb", "xterm", "xdotool", "import")


def missing_programs() -> list:
    """The X programs the harness needs that are not installed."""
    return [p for p in PROGRAMS if not shutil.which(p)]


def distance(a, b) -> int:
    """The largest difference of one channel between two colours."""
    return max(abs(x - y) for x, y in zip(a, b))


def hex_colour(rgb) -> str:
    return "#%02X%02X%02X" % tuple(rgb)


class Screenshot:
    """One picture of the window: width x height RGB pixels."""

    def __init__(self, width: int, height: int, pixels: bytes):
        self.width, self.height, self.pixels = width, height, pixels

    @classmethod
    def from_ppm(cls, data: bytes) -> "Screenshot":
        match = re.match(rb"P6\s+(?:#[^\n]*\s+)*(\d+)\s+(\d+)\s+(\d+)\s", data)
        if not match or match.group(3) not in (b"255", b"65535"):
            raise ValueError("not a PPM picture: %r" % data[:40])
        width, height = int(match.group(1)), int(match.group(2))
        size = 1 if match.group(3) == b"255" else 2
        pixels = data[match.end():match.end() + width * height * 3 * size]
        if len(pixels) != width * height * 3 * size:
            raise ValueError("PPM picture cut short")
        return cls(width, height, pixels[::size])  # of 16-bit samples, the high bytes

    def pixel(self, x: int, y: int) -> tuple:
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def region(self, x0: int, y0: int, x1: int, y1: int) -> list:
        """The pixels of the box [x0, x1) x [y0, y1), row by row."""
        return [self.pixel(x, y) for y in range(y0, y1) for x in range(x0, x1)]

    def png(self) -> bytes:
        rows = b"".join(b"\0" + self.pixels[y * self.width * 3:(y + 1) * self.width * 3]
                        for y in range(self.height))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body
                    + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))

    def __eq__(self, other):
        return isinstance(other, Screenshot) and (self.width, self.height, self.pixels) == (
            other.width, other.height, other.pixels)


class XtermSession:
    """One command in a stock xterm of `columns` x `rows` on a private Xvfb.

    command: the program and its arguments (no shell), run in `cwd` under `term`.
    env: more variables for the terminal and the program. The locale is LANG=C.UTF-8
    unless env says otherwise; the LC_ variables are not passed on.
    shots: the directory for screenshots (a new one by default); kept after close().
    """

    def __init__(self, command: Sequence[str], *, cwd: str, term: str = "xterm-256color",
                 columns: int = 80, rows: int = 25, font: str = "DejaVu Sans Mono",
                 font_size: int = 10, env: Optional[dict] = None,
                 shots: Optional[str] = None):
        self.command = list(command)
        self.cwd = cwd
        self.term = term
        self.columns, self.rows = columns, rows
        self.font, self.font_size = font, font_size
        self.extra_env = dict(env or {})
        # Screenshots go where the caller keeps them, or with the session.
        self._own_shots = shots is None
        self.shots = shots or tempfile.mkdtemp(prefix="lumeno-xterm-shots-")
        self.window = None
        self.border = self.cell_width = self.cell_height = None
        self._scratch = None
        self._xvfb = self._xterm = None
        self._env = None
        self._shot_number = 0

    # Life cycle.

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def start(self, timeout: float = 10.0):
        self._scratch = tempfile.mkdtemp(prefix="lumeno-xterm-")
        display = self._start_xvfb(timeout)
        self._env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self._scratch,
                     "DISPLAY": display, "LANG": "C.UTF-8"}
        self._env.update(self.extra_env)
        # The shell writes the program's status where exit_status() reads it.
        script = '"$@"; echo $? > "$0"'
        argv = ["xterm", "-geometry", "%dx%d+0+0" % (self.columns, self.rows),
                "-fa", self.font, "-fs", str(self.font_size),
                "-e", "sh", "-c", script, self._path("status"),
                "env", "TERM=" + self.term] + self.command
        with open(self._path("xterm.log"), "wb") as log:
            self._xterm = subprocess.Popen(argv, cwd=self.cwd, env=self._env,
                                           stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                           start_new_session=True)
        found = self._xdotool("search", "--sync", "--pid", str(self._xterm.pid), timeout=timeout,
                              what="the xterm window")
        self.window = found.split()[0]
        self.focus()

    def _start_xvfb(self, timeout: float) -> str:
        """Starts Xvfb on a display number it chooses and returns ":N" once it listens."""
        read_end, write_end = os.pipe()
        try:
            with open(self._path("xvfb.log"), "wb") as log:
                self._xvfb = subprocess.Popen(
                    ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                     "-nolisten", "tcp"], pass_fds=(write_end,), stdin=subprocess.DEVNULL,
                    stdout=log, stderr=log, start_new_session=True)
            os.close(write_end)
            write_end = None
            number = b""
            deadline = time.monotonic() + timeout
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read_end], [], [], left)[0]:
                    raise RuntimeError("Xvfb did not start: " + self._log("xvfb.log"))
                part = os.read(read_end, 16)
                if not part:
                    raise RuntimeError("Xvfb ended at start: " + self._log("xvfb.log"))
                number += part
            return ":" + number.decode().strip()
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)

    def close(self):
        """Ends the xterm (its program gets the hangup) and the X server: only these."""
        for process in (self._xterm, self._xvfb):
            if process is None or process.poll() is not None:
                continue
            os.killpg(process.pid, signal.SIGTERM)
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait(5)
        self._xterm = self._xvfb = None
        if self._scratch:
            shutil.rmtree(self._scratch, ignore_errors=True)
            self._scratch = None
        if self._own_shots and self.shots:
            shutil.rmtree(self.shots, ignore_errors=True)
            self.shots = None

    def _path(self, name: str) -> str:
        return os.path.join(self._scratch, name)

    def _log(self, name: str) -> str:
        try:
            with open(self._path(name), errors="replace") as f:
                return f.read().strip()[-2000:]
        except OSError:
            return ""

    def _xdotool(self, *args, timeout: float = 5.0, what: str = "xdotool") -> str:
        try:
            result = subprocess.run(["xdotool", *args], env=self._env, capture_output=True,
                                    text=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            raise TimeoutError("%s not reached after %.1fs; xterm said: %s"
                               % (what, timeout, self._log("xterm.log"))) from None
        if result.returncode != 0:
            raise RuntimeError("xdotool %s failed: %s" % (" ".join(args), result.stderr.strip()))
        return result.stdout

    # Input: xterm ignores synthetic events sent to a window, so keys go to the focus.

    def focus(self):
        self._xdotool("windowfocus", "--sync", self.window, what="the focus on the xterm")

    def key(self, *names: str, pause: float = 0.1):
        """X key names (alt+m, Escape, Return, Down, F1 ...), one at a time.

        The pause keeps an Esc from merging with the next key into Alt+key.
        """
        for name in names:
            self._xdotool("key", name)
            if pause:
                time.sleep(pause)

    def click(self, row: int, col: int, button: int = 1):
        """A press and a release of a mouse button on the middle of a cell."""
        x0, y0, x1, y1 = self.cell_box(row, col)
        self._xdotool("mousemove", "--window", self.window, str((x0 + x1) // 2),
                      str((y0 + y1) // 2))
        self._xdotool("click", str(button))

    def type_text(self, text: str):
        self._xdotool("type", "--delay", "20", text)

    # Output.

    def screenshot(self) -> Screenshot:
        result = subprocess.run(["import", "-window", self.window, "-depth", "8", "ppm:-"],
                                env=self._env, capture_output=True, timeout=10)
        if result.returncode != 0:
            raise RuntimeError("import failed: %s" % result.stderr.decode(errors="replace"))
        shot = Screenshot.from_ppm(result.stdout)
        if self.border is None:
            self._measure(shot)
        return shot

    def _measure(self, shot: Screenshot):
        """The inner border and the cell size, from the window's size: the border is the
        smallest that leaves whole cells in both directions."""
        for border in range(0, 21):
            width, height = shot.width - 2 * border, shot.height - 2 * border
            if width % self.columns == 0 and height % self.rows == 0:
                self.border = border
                self.cell_width, self.cell_height = width // self.columns, height // self.rows
                return
        raise RuntimeError("a %dx%d window holds no %dx%d grid"
                           % (shot.width, shot.height, self.columns, self.rows))

    def save(self, shot: Screenshot, name: str) -> str:
        """Writes the screenshot as NN-name.png under `shots` and returns its path."""
        self._shot_number += 1
        path = os.path.join(self.shots, "%02d-%s.png" % (self._shot_number, name))
        with open(path, "wb") as f:
            f.write(shot.png())
        return path

    def cell_box(self, row: int, col: int) -> tuple:
        """The pixel box (x0, y0, x1, y1) of a cell, x1 and y1 exclusive."""
        if self.border is None:
            self.screenshot()
        x0 = self.border + col * self.cell_width
        y0 = self.border + row * self.cell_height
        return x0, y0, x0 + self.cell_width, y0 + self.cell_height

    def cell_colour(self, row: int, col: int, shot: Optional[Screenshot] = None) -> tuple:
        """The cell's background: the colour most of its pixels have."""
        shot = shot or self.screenshot()
        pixels = shot.region(*self.cell_box(row, col))
        return collections.Counter(pixels).most_common(1)[0][0]

    def cell_foreground(self, row: int, col: int, shot: Optional[Screenshot] = None) -> tuple:
        """The colour of the cell's character: of its pixels, the one furthest from the
        background (a glyph's stems are drawn in the full colour, its edges blended)."""
        shot = shot or self.screenshot()
        pixels = shot.region(*self.cell_box(row, col))
        background = collections.Counter(pixels).most_common(1)[0][0]
        return max(pixels, key=lambda p: sum((a - b) ** 2 for a, b in zip(p, background)))

    def wait_for(self, predicate: Callable[[Screenshot], object], timeout: float = 5.0,
                 what: str = "condition") -> Screenshot:
        """Takes screenshots until predicate(shot) is truthy and returns that shot; on
        the deadline saves the last one and says where."""
        deadline = time.monotonic() + timeout
        while True:
            shot = self.screenshot()
            if predicate(shot):
                return shot
            if time.monotonic() > deadline:
                path = self.save(shot, "timeout")
                raise TimeoutError("%s not reached after %.1fs; the screen: %s"
                                   % (what, timeout, path))
            time.sleep(0.05)

    def wait_settled(self, timeout: float = 5.0, interval: float = 0.15) -> Screenshot:
        """Waits until two screenshots `interval` apart agree; returns the last."""
        last = self.screenshot()
        deadline = time.monotonic() + timeout
        while True:
            time.sleep(interval)
            now = self.screenshot()
            if now == last:
                return now
            if time.monotonic() > deadline:
                path = self.save(now, "unsettled")
                raise TimeoutError("screen still changing after %.1fs: %s" % (timeout, path))
            last = now

    # The program's end.

    def exit_status(self) -> Optional[int]:
        """The program's exit status once it has ended and the xterm has closed, else None
        (128 + N after signal N, as the shell reports it)."""
        if self._xterm is None or self._xterm.poll() is None:
            return None
        try:
            with open(self._path("status")) as f:
                return int(f.read().strip())
        except (OSError, ValueError):
            raise RuntimeError("the xterm closed without the program's status; it said: "
                               + self._log("xterm.log")) from None

    def wait_exit(self, timeout: float = 5.0) -> int:
        deadline = time.monotonic() + timeout
        while True:
            status = self.exit_status()
            if status is not None:
                return status
            if time.monotonic() > deadline:
                path = self.save(self.screenshot(), "no-exit")
                raise TimeoutError("the program still runs after %.1fs; the screen: %s"
                                   % (timeout, path))
            time.sleep(0.05)
