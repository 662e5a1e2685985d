"""Runs a full-screen program in tmux for end-to-end tests.

Each TmuxSession starts its own tmux server on a private socket with no user
configuration, in a scratch folder of its own that goes with it, runs one command in one pane of a fixed size (80x25 unless told
otherwise) and kills only that server when closed. The pane stays after the
program ends, so its exit status and the terminal modes it left behind can be
read.

    with TmuxSession([probe]) as tmux:
        tmux.wait_for_text("no event yet")
        tmux.send_keys("Down")
        tmux.click(12, 40)
        rows = tmux.wait_settled()
        cell = tmux.grid()[0][0]          # Cell(char, fg, bg, bold, ...)
        tmux.send_keys("q")
        status = tmux.wait_exit()
        assert tmux.modes() == RESTORED_MODES

Colours are ANSI numbers as the terminal got them: 0-15 (8-15 the bright forms,
from 90-97/100-107), 16-255 from 38;5/48;5, None for the terminal's default.
ansi_of_pc() gives the ANSI number of a PC colour. tmux does not report cells a
program erased in a background colour (erase-to-end-of-line on terminal types
with `bce`, such as xterm and linux): they read as default blanks.

Standard library only.
"""

import os
import re
import shutil
import signal as signals
import subprocess
import tempfile
import time
import uuid
from typing import Callable, NamedTuple, Optional, Sequence

TMUX = shutil.which("tmux") or "/usr/bin/tmux"

# Terminal modes as a shell leaves them, read with display-message after a program ends.
MODE_FLAGS = (
    "alternate_on",
    "mouse_any_flag",
    "mouse_standard_flag",
    "mouse_button_flag",
    "mouse_all_flag",
    "mouse_sgr_flag",
    "mouse_utf8_flag",
    "cursor_flag",
    "keypad_flag",
    "keypad_cursor_flag",
    "insert_flag",
    "origin_flag",
    "wrap_flag",
)
RESTORED_MODES = {
    "alternate_on": "0",
    "mouse_any_flag": "0",
    "mouse_standard_flag": "0",
    "mouse_button_flag": "0",
    "mouse_all_flag": "0",
    "mouse_sgr_flag": "0",
    "mouse_utf8_flag": "0",
    "cursor_flag": "1",
    "keypad_flag": "0",
    "keypad_cursor_flag": "0",
    "insert_flag": "0",
    "origin_flag": "0",
    "wrap_flag": "1",
}


def ansi_of_pc(pc: int) -> int:
    """ANSI colour number of a PC colour (PC 1 blue is ANSI 4, PC 4 red is ANSI 1)."""
    return (pc & 8) | (pc & 1) << 2 | (pc & 2) | (pc & 4) >> 2


# The fixed 256-palette entries nearest the PC's own sixteen colours.
PALETTE_OF_PC = (16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231)


def shown_colour(pc: int, colours: int) -> int:
    """The colour number a terminal of `colours` colours gets for a PC colour: its fixed
    palette entry on 256 colours, the ANSI number on 16, the dark form on 8."""
    if colours >= 256:
        return PALETTE_OF_PC[pc]
    return ansi_of_pc(pc if colours >= 16 else pc & 7)


class Cell(NamedTuple):
    char: str
    fg: Optional[object]  # int 0-255, an (r, g, b) tuple, or None for the default
    bg: Optional[object]
    bold: bool = False
    reverse: bool = False
    blink: bool = False
    underline: bool = False


def pc_colours(cell: Cell, default=(7, 0)) -> tuple:
    """A cell's (fore, back) PC colours as the viewer chose them: from the fixed 256-palette
    entry on a terminal of 256 colours, from the ANSI number on one of 16 (the same swap of
    red and blue both ways); the terminal's default colours as `default`, a console's own
    grey on black."""
    def pc(colour, fallback):
        if colour is None:
            return fallback
        if isinstance(colour, int) and colour >= 16:
            return PALETTE_OF_PC.index(colour) if colour in PALETTE_OF_PC else ("256", colour)
        if isinstance(colour, int):
            return ansi_of_pc(colour)
        return ("rgb", colour)
    return pc(cell.fg, default[0]), pc(cell.bg, default[1])


# Mouse reports as a terminal sends them. Cells are 0-based here, 1-based on the wire.
_BUTTON_CODES = {"left": 0, "middle": 1, "right": 2, "wheel-up": 64, "wheel-down": 65}


def _mouse_code(button: str, shift: bool, alt: bool, ctrl: bool) -> int:
    return _BUTTON_CODES[button] + (4 if shift else 0) + (8 if alt else 0) + (16 if ctrl else 0)


def sgr_mouse(action: str, row: int, col: int, button: str = "left",
              shift: bool = False, alt: bool = False, ctrl: bool = False) -> str:
    """An SGR (1006) report: action 'press' or 'release'."""
    code = _mouse_code(button, shift, alt, ctrl)
    return "\x1b[<%d;%d;%d%s" % (code, col + 1, row + 1, "M" if action == "press" else "m")


def x10_mouse(action: str, row: int, col: int, button: str = "left",
              shift: bool = False, alt: bool = False, ctrl: bool = False) -> str:
    """An X10 (1000) report: a release names button 3, not the button."""
    code = _mouse_code(button, shift, alt, ctrl)
    if action == "release":
        code = (code & ~3) | 3
    if col + 33 > 127 or row + 33 > 127:
        raise ValueError("X10 reports above cell 94 need bytes tmux would not send as typed")
    return "\x1b[M" + chr(32 + code) + chr(33 + col) + chr(33 + row)


_SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def parse_capture(text: str, width: int, height: int) -> list:
    """Turns `capture-pane -p -e -N` output into a height x width grid of Cells.

    The colour state carries over from line to line, as tmux writes it only
    where it changes; cells the capture leaves out are default blanks.
    """
    fg = bg = None
    bold = reverse = blink = underline = False
    grid = []
    for line in text.split("\n")[:height]:
        row = []
        pos = 0
        while pos < len(line):
            match = _SGR.match(line, pos)
            if match:
                params = [int(p) if p else 0 for p in re.split("[;:]", match.group(1))]
                i = 0
                while i < len(params):
                    p = params[i]
                    if p == 0:
                        fg = bg = None
                        bold = reverse = blink = underline = False
                    elif p == 1:
                        bold = True
                    elif p == 22:
                        bold = False
                    elif p == 4:
                        underline = True
                    elif p == 24:
                        underline = False
                    elif p == 5:
                        blink = True
                    elif p == 25:
                        blink = False
                    elif p == 7:
                        reverse = True
                    elif p == 27:
                        reverse = False
                    elif 30 <= p <= 37:
                        fg = p - 30
                    elif 90 <= p <= 97:
                        fg = p - 90 + 8
                    elif p == 39:
                        fg = None
                    elif 40 <= p <= 47:
                        bg = p - 40
                    elif 100 <= p <= 107:
                        bg = p - 100 + 8
                    elif p == 49:
                        bg = None
                    elif p in (38, 48) and i + 1 < len(params):
                        if params[i + 1] == 5 and i + 2 < len(params):
                            colour = params[i + 2]
                            i += 2
                        elif params[i + 1] == 2 and i + 4 < len(params):
                            colour = tuple(params[i + 2:i + 5])
                            i += 4
                        else:
                            colour = None
                            i += 1
                        if p == 38:
                            fg = colour
                        else:
                            bg = colour
                    i += 1
                pos = match.end()
                continue
            if line[pos] == "\x1b":  # another escape sequence: not a cell
                end = re.compile(r"\x1b(\[[0-9;:?]*[ -/]*[@-~]|\][^\x07]*\x07|.)").match(line, pos)
                pos = end.end() if end else pos + 1
                continue
            row.append(Cell(line[pos], fg, bg, bold, reverse, blink, underline))
            pos += 1
        row += [Cell(" ", None, None)] * (width - len(row))
        grid.append(row[:width])
    while len(grid) < height:
        grid.append([Cell(" ", None, None)] * width)
    return grid


class TmuxSession:
    """One command in one tmux pane on a private server.

    command: the program and its arguments (no shell).
    term: TERM inside the pane, None to leave it unset.
    locale: LC_ALL inside the pane, or None to leave the locale to `env`.
    env: more variables; unset: variables to remove (LANG, LANGUAGE and the LC_
    variables are always removed first, for repeatable runs).
    cwd: the program's working directory.

    observe_end: run the command under a small shell that saves `stty -g` before
    and after it (tty_modes_before_and_after()) and then keeps the pane open, so
    that the screen and the modes the program left behind can still be read:
    tmux marks a dead pane by scrolling it up a line and turning its cursor
    flag off. wait_exit() then gives the shell's view of the status (128 + N
    after signal N). Without it, the pane simply dies and wait_exit() reads
    #{pane_dead_status} (-N after signal N).
    """

    def __init__(self, command: Sequence[str], *, width: int = 80, height: int = 25,
                 term: Optional[str] = "tmux-256color", locale: Optional[str] = "C.UTF-8",
                 env: Optional[dict] = None, unset: Sequence[str] = (),
                 cwd: Optional[str] = None, observe_end: bool = False):
        self.command = list(command)
        self.width = width
        self.height = height
        self.term = term
        self.locale = locale
        self.env = dict(env or {})
        self.unset = list(unset)
        self.cwd = cwd
        self.observe_end = observe_end
        self.socket = "lumeno-e2e-%d-%s" % (os.getpid(), uuid.uuid4().hex[:8])
        self._scratch = None
        self._started = False

    # Life cycle.

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def start(self):
        inner = ["env"]
        for name in ["LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_MESSAGES"] + self.unset:
            inner += ["-u", name]
        if self.term is None:
            inner += ["-u", "TERM"]
        else:
            inner.append("TERM=" + self.term)
        if self.locale is not None:
            inner.append("LC_ALL=" + self.locale)
        inner += ["%s=%s" % kv for kv in self.env.items()]
        # The socket, and tmux's folder for it, live in the scratch folder, not in /tmp.
        self._scratch = tempfile.mkdtemp(prefix="lumeno-e2e-")
        if self.observe_end:
            # A Ctrl+C that the terminal turns into SIGINT (where the program leaves ISIG
            # on, as Wine's console does) ends the program, not the shell that waits for it.
            script = ('trap : INT; stty -g > "$0/before"; "$@"; s=$?; stty -g > "$0/after"; '
                      'echo $s > "$0/status"; exec sleep 86400')
            inner += ["sh", "-c", script, self._scratch]
        inner += self.command
        args = ["-f", "/dev/null", "new-session", "-d", "-s", "e2e",
                "-x", str(self.width), "-y", str(self.height)]
        if self.cwd:
            args += ["-c", self.cwd]
        # One command list: the pane is kept even if the program ends at once.
        self._started = True
        try:
            self._run(*args, "--", *inner, ";", "set-option", "-g", "remain-on-exit", "on")
        except BaseException:
            self.close()  # no caller closes a session that did not start
            raise

    def close(self):
        """Kills this session's own tmux server, nothing else."""
        if self._started:
            self._run("kill-server", check=False)
            self._started = False
        if self._scratch:
            shutil.rmtree(self._scratch, ignore_errors=True)
            self._scratch = None

    def _run(self, *args, check: bool = True) -> str:
        env = dict(os.environ, TMUX_TMPDIR=self._scratch or tempfile.gettempdir())
        result = subprocess.run([TMUX, "-L", self.socket, *args], capture_output=True,
                                text=True, timeout=20, env=env)
        if check and result.returncode != 0:
            raise RuntimeError("tmux %s failed: %s" % (" ".join(args), result.stderr.strip()))
        return result.stdout

    def tmux(self, *args) -> str:
        """Any other tmux command against this session's server."""
        return self._run(*args)

    def display(self, fmt: str) -> str:
        return self._run("display-message", "-p", "-t", "e2e", fmt).rstrip("\n")

    # Input.

    def send_keys(self, *names: str, pause: float = 0.05):
        """tmux key names (Down, BTab, IC, PPage, F1, M-m, C-a, q ...), one at a time.

        The pause keeps an Esc from merging with the next key into Alt+key.
        """
        for name in names:
            self._run("send-keys", "-t", "e2e", name)
            if pause:
                time.sleep(pause)

    def send_text(self, text: str):
        """Characters or a raw sequence, sent as they are (send-keys -l)."""
        self._run("send-keys", "-t", "e2e", "-l", text)

    def mouse_protocol(self) -> str:
        """'sgr' or 'x10' as the program asked for it, or '' with the mouse off."""
        if self.display("#{mouse_any_flag}") != "1":
            return ""
        return "sgr" if self.display("#{mouse_sgr_flag}") == "1" else "x10"

    def mouse(self, action: str, row: int, col: int, button: str = "left", **mods):
        """One mouse report in the protocol the program enabled."""
        make = sgr_mouse if self.mouse_protocol() == "sgr" else x10_mouse
        self.send_text(make(action, row, col, button, **mods))

    def click(self, row: int, col: int, button: str = "left", pause: float = 0.05, **mods):
        """A press and a release on one cell, as two reports with a pause between."""
        self.mouse("press", row, col, button, **mods)
        time.sleep(pause)
        self.mouse("release", row, col, button, **mods)

    def wheel(self, turn: str, row: int, col: int, pause: float = 0.05, **mods):
        """One notch of the wheel ('up' or 'down'), as a press report: wheels send no release."""
        self.mouse("press", row, col, "wheel-" + turn, **mods)
        if pause:
            time.sleep(pause)

    def resize(self, width: int, height: int):
        self._run("resize-window", "-t", "e2e", "-x", str(width), "-y", str(height))
        self.width, self.height = width, height

    # Output.

    def capture(self, colours: bool = False) -> str:
        args = ["capture-pane", "-p", "-t", "e2e"]
        if colours:
            args += ["-e", "-N"]
        return self._run(*args)

    def text(self) -> list:
        """The screen's rows as text, trailing blanks removed, `height` rows."""
        rows = self.capture().split("\n")[:self.height]
        rows += [""] * (self.height - len(rows))
        return [r.rstrip() for r in rows]

    def grid(self) -> list:
        """The screen as height x width Cells with their colours."""
        return parse_capture(self.capture(colours=True), self.width, self.height)

    def record_output(self):
        """From now on, keeps every byte the program writes, for output()."""
        path = os.path.join(self._scratch, "output")
        open(path, "wb").close()
        self._run("pipe-pane", "-o", "-t", "e2e", "cat >> '%s'" % path)

    def output(self) -> bytes:
        """What the program wrote since record_output()."""
        with open(os.path.join(self._scratch, "output"), "rb") as f:
            return f.read()

    def wait_settled(self, timeout: float = 5.0, interval: float = 0.15) -> list:
        """Waits until two captures `interval` apart agree; returns the rows."""
        deadline = time.monotonic() + timeout
        last = self.capture(colours=True)
        while True:
            time.sleep(interval)
            now = self.capture(colours=True)
            if now == last:
                return self.text()
            if time.monotonic() > deadline:
                raise TimeoutError("screen still changing after %.1fs:\n%s"
                                   % (timeout, "\n".join(self.text())))
            last = now

    def wait_for(self, predicate: Callable[["TmuxSession"], object], timeout: float = 5.0,
                 what: str = "condition"):
        """Polls until predicate(self) is truthy and returns its value."""
        deadline = time.monotonic() + timeout
        while True:
            value = predicate(self)
            if value:
                return value
            if time.monotonic() > deadline:
                raise TimeoutError("%s not reached after %.1fs; screen:\n%s"
                                   % (what, timeout, "\n".join(self.text())))
            time.sleep(0.05)

    def wait_for_text(self, needle: str, timeout: float = 5.0) -> list:
        """Waits until some row contains `needle`; returns the rows."""
        def rows_with_needle(session):
            rows = session.text()
            return rows if any(needle in r for r in rows) else None
        return self.wait_for(rows_with_needle, timeout, what=repr(needle) + " on screen")

    # The program's end.

    def pane_dead(self) -> bool:
        return self.display("#{pane_dead}") == "1"

    def exit_status(self) -> Optional[int]:
        """The program's exit status once it has ended (-N after signal N for a pane that
        died, 128 + N with observe_end), else None."""
        if self.observe_end:
            try:
                with open(os.path.join(self._scratch, "status")) as f:
                    return int(f.read().strip())
            except (OSError, ValueError):
                return None
        if not self.pane_dead():
            return None
        dead_signal = self.display("#{pane_dead_signal}")
        if dead_signal and dead_signal != "0":
            return -int(dead_signal)
        return int(self.display("#{pane_dead_status}") or "0")

    def wait_exit(self, timeout: float = 5.0) -> int:
        """Waits for the program to end and returns its exit status."""
        def ended(session):
            status = session.exit_status()
            return None if status is None else (status,)  # a status of 0 is an end too
        return self.wait_for(ended, timeout, what="the program's end")[0]

    def program_pid(self) -> int:
        """The program's process id (the shell's child with observe_end)."""
        pid = int(self.display("#{pane_pid}"))
        if self.observe_end:
            name = os.path.basename(self.command[0])

            def child():
                # The shell's child that runs the command (not its stty).
                try:
                    with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
                        for found in f.read().split():
                            with open("/proc/%s/cmdline" % found, "rb") as c:
                                argv0 = c.read().split(b"\0")[0].decode(errors="replace")
                            if os.path.basename(argv0) == name:
                                return int(found)
                except OSError:
                    pass
                return None
            return self.wait_for(lambda s: child(), 5.0, what="the program's start")
        return pid

    def kill(self, sig: int = signals.SIGTERM):
        """Sends a signal to the program alone."""
        os.kill(self.program_pid(), sig)

    def modes(self) -> dict:
        """The pane's terminal mode flags (see RESTORED_MODES for a shell's)."""
        values = self.display("|".join("#{%s}" % f for f in MODE_FLAGS)).split("|")
        return dict(zip(MODE_FLAGS, values))

    def tty_modes_before_and_after(self) -> tuple:
        """`stty -g` before and after the program (observe_end=True)."""
        def read(name):
            try:
                with open(os.path.join(self._scratch, name)) as f:
                    return f.read().strip()
            except OSError:
                return None
        return read("before"), read("after")
