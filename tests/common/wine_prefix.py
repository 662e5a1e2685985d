"""A Wine prefix of its own for Windows programs under test, removed afterwards.

A prefix is Wine's whole Windows installation (about 700 MB, ten seconds to make with
wineboot). Each process makes one template with wineboot and copies it for every
prefix it hands out, so that no test sees what another left in its registry or files.
Closing a prefix ends its wineserver (and with it whatever still runs in the prefix)
and removes its folder; the template goes when the process ends.

    with WinePrefix() as prefix:
        subprocess.run([WINE64, "test.exe"], env=prefix.env())

As a command, runs its arguments in a fresh prefix and exits with their status; with
--terminal on a pseudo-terminal of their own, so that the Windows programs they start
have a console (Wine gives one to a program whose standard input is a terminal):

    python3 wine_prefix.py --terminal ctest --test-dir build/windows

Standard library only.
"""

import atexit
import os
import pty
import shutil
import subprocess
import sys
import tempfile
import threading
from typing import Optional

WINE_DIR = "/usr/lib/wine"


def _find(name: str, fallback: str) -> str:
    path = os.path.join(WINE_DIR, name)
    return path if os.access(path, os.X_OK) else (shutil.which(fallback) or "")


WINE64 = _find("wine64", "wine64")
WINESERVER = _find("wineserver64", "wineserver")

_template_lock = threading.Lock()
_template: Optional[str] = None


def available() -> bool:
    return bool(WINE64 and WINESERVER)


def wine_variables(prefix: str) -> dict:
    """What programs in `prefix` need in their environment: the prefix, Wine's own messages
    off, and a temporary folder beside the prefix, where the wineserver keeps its socket
    folder (which it leaves behind), so that it goes with the prefix."""
    return {
        "WINEPREFIX": prefix,
        "WINEDEBUG": "-all",
        # No desktop integration and no Gecko or Mono installers while the prefix is made.
        "WINEDLLOVERRIDES": "mscoree,mshtml,winemenubuilder.exe=d",
        "TMPDIR": os.path.join(os.path.dirname(prefix), "tmp"),
    }


def wine_env(prefix: str, base: Optional[dict] = None) -> dict:
    """The whole environment for programs in `prefix`, without an X display."""
    env = dict(os.environ if base is None else base)
    env.update(wine_variables(prefix))
    os.makedirs(env["TMPDIR"], exist_ok=True)
    env.pop("DISPLAY", None)
    return env


def _end_server(prefix: str):
    subprocess.run([WINESERVER, "-k"], env=wine_env(prefix), capture_output=True, timeout=30)


def _remove_template():
    global _template
    if _template:
        _end_server(_template)
        shutil.rmtree(os.path.dirname(_template), ignore_errors=True)
        _template = None


def _made_template() -> str:
    """The process's one prefix made by wineboot, made on first use."""
    global _template
    with _template_lock:
        if _template is None:
            folder = tempfile.mkdtemp(prefix="lumeno-wine-template-")
            prefix = os.path.join(folder, "prefix")
            atexit.register(_remove_template)
            _template = prefix
            subprocess.run([WINE64, "wineboot", "-i"], env=wine_env(prefix),
                           capture_output=True, timeout=120, check=True)
            # Until its server has ended, the prefix may still be written to.
            subprocess.run([WINESERVER, "-w"], env=wine_env(prefix), capture_output=True,
                           timeout=120)
        return _template


class WinePrefix:
    """A fresh copy of the process's template prefix, for one test."""

    def __init__(self):
        self.folder = None
        self.path = None

    def __enter__(self):
        self.open()
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def open(self):
        template = _made_template()
        self.folder = tempfile.mkdtemp(prefix="lumeno-wine-")
        self.path = os.path.join(self.folder, "prefix")
        shutil.copytree(template, self.path, symlinks=True)
        return self

    def env(self, base: Optional[dict] = None) -> dict:
        return wine_env(self.path, base)

    def variables(self) -> dict:
        os.makedirs(os.path.join(self.folder, "tmp"), exist_ok=True)
        return wine_variables(self.path)

    def close(self):
        """Ends the prefix's wineserver, and so whatever runs in it, and removes it."""
        if self.folder:
            _end_server(self.path)
            shutil.rmtree(self.folder, ignore_errors=True)
            self.folder = self.path = None


def _on_terminal(argv, env) -> int:
    """Runs `argv` on a new pseudo-terminal, its output copied to ours."""
    pid, fd = pty.fork()
    if pid == 0:
        os.execvpe(argv[0], argv, env)
    while True:
        try:
            data = os.read(fd, 65536)
        except OSError:  # the terminal's other side closed: the command ended
            break
        if not data:
            break
        os.write(sys.stdout.fileno(), data)
    os.close(fd)
    return os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1])


def main(argv) -> int:
    terminal = bool(argv) and argv[0] == "--terminal"
    if terminal:
        argv = argv[1:]
    if not argv:
        print("usage: wine_prefix.py [--terminal] COMMAND [ARGUMENT...]", file=sys.stderr)
        return 2
    if not available():
        print("wine_prefix: no wine64 or wineserver")
        return 77
    with WinePrefix() as prefix:
        if terminal:
            return _on_terminal(argv, prefix.env())
        return subprocess.run(argv, env=prefix.env()).returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
