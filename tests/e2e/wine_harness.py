"""A Windows program under Wine in a tmux pane of its own, for end-to-end tests.

Each WineSession has a Wine prefix of its own (wine_prefix.py: made from one wineboot
per test process, removed with its wineserver afterwards) and runs its program through
wine_run.sh in a TmuxSession, so that keys, captures and the end read as for any
program there.

Wine's console on a terminal passes on neither the terminal's mouse reports nor a change
of its size. The mouse and the window's size therefore go through the console driver,
a small Windows program that attaches to the program's console and writes mouse records
into its input, or gives its window another size: the program reads them exactly as it
reads a reader's on Windows. Home and End go as xterm sends them, the only forms Wine's
console reads.

    with WineSession("pagoruna.EXE", cwd=folder) as wine:
        wine.wait_for_text("[ F-1 = Help ]", timeout=30)
        wine.send_keys("Down")
        wine.click(0, 3)
        wine.resize(70, 20)

Standard library only.
"""

import os
import subprocess
import time

from tmux_harness import TmuxSession
from wine_prefix import WinePrefix, available

DRIVER = os.environ.get("LUMENO_CONSOLE_DRIVER", "")
WINE_RUN = os.environ.get("LUMENO_WINE_RUN", "")

# Mouse buttons as the console's records hold them.
_BUTTON_BITS = {"left": 1, "right": 2}

# Wine's console reads Home and End in xterm's forms only; tmux sends the VT220 ones.
_WINE_KEY_FORMS = {"Home": "\x1b[H", "End": "\x1b[F"}


def wine_ready() -> bool:
    return bool(available() and DRIVER and WINE_RUN)


class WineSession:
    """`program` (a file in `cwd`) under Wine in its own prefix and its own tmux pane."""

    def __init__(self, program: str, cwd: str, **tmux_options):
        self.program = program
        self.cwd = cwd
        self.tmux_options = tmux_options
        self.prefix = WinePrefix()
        self.tmux = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def start(self):
        self.prefix.open()
        env = dict(self.tmux_options.pop("env", {}))
        env.update(self.prefix.variables())
        self.tmux = TmuxSession([WINE_RUN, self.program], cwd=self.cwd, env=env,
                                observe_end=True, **self.tmux_options)
        self.tmux.start()

    def close(self):
        """The pane's server first, then the prefix with whatever still runs in it."""
        if self.tmux:
            self.tmux.close()
            self.tmux = None
        self.prefix.close()

    def __getattr__(self, name):
        # Keys, captures, waits and the end are the pane's.
        return getattr(self.tmux, name)

    def send_keys(self, *names: str, pause: float = 0.05):
        """As TmuxSession.send_keys, with Home and End in the forms Wine reads."""
        for name in names:
            if name in _WINE_KEY_FORMS:
                self.tmux.send_text(_WINE_KEY_FORMS[name])
                time.sleep(pause)
            else:
                self.tmux.send_keys(name, pause=pause)

    def drive(self, *args: str):
        """One command of the console driver against the program's console."""
        result = subprocess.run([WINE_RUN, DRIVER, os.path.basename(self.program), *args],
                                env=self.prefix.env(), capture_output=True, text=True,
                                stdin=subprocess.DEVNULL, timeout=60)
        if result.returncode != 0:
            raise RuntimeError("console driver %s failed: %s" % (" ".join(args),
                                                                 result.stderr.strip()))

    def mouse(self, action: str, row: int, col: int, button: str = "left"):
        """A button going down ('press') or up ('release') on a cell of the window."""
        bits = _BUTTON_BITS[button] if action == "press" else 0
        self.drive("mouse", str(row), str(col), str(bits))

    def click(self, row: int, col: int, button: str = "left", pause: float = 0.05):
        self.mouse("press", row, col, button)
        time.sleep(pause)
        self.mouse("release", row, col, button)

    def wheel(self, turn: str, row: int, col: int, pause: float = 0.05):
        """One notch of the wheel ('up' or 'down') over a cell of the window."""
        self.drive("wheel", str(row), str(col), "1" if turn == "up" else "-1")
        time.sleep(pause)

    def resize(self, width: int, height: int):
        """The console window's new size, as a reader's dragging of its border gives it."""
        self.drive("size", str(width), str(height))
