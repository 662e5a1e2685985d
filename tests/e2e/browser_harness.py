"""Runs a Lumeno page in headless Chromium for end-to-end tests.

Each BrowserSession starts its own Chromium through chromedriver, with a new empty
profile in a scratch folder of its own that goes with it, opens one page from disk and
quits that browser alone when closed.

    with BrowserSession() as page:
        page.open(book_html)
        page.wait_state("running")
        page.keys("Down", "M-m")            # the key names tmux_harness takes
        page.click(12, 40)                  # a cell, 0-based
        grid = page.wait_settled()          # 25 rows of 80 (char, fg, bg), PC colours
        page.wait_state("report"); page.report()

The page shows its 25x80 cells as 25 rows of <span class="fX bY"> runs in #screen (X, Y
the PC colours in hex), counts the frames it draws in #screen's data-frames and says in
<body data-lumeno> whether the book runs ("running"), the report is shown ("report"), or
the reader page waits for a book ("reader"); the report's lines are in <pre id="report">.

browser_missing() says why no browser can run here; tests skip then.
"""

import os
import shutil
import tempfile
import time
from typing import Callable

from tmux_harness import pc_colours

CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"
CHROMEDRIVER = shutil.which("chromedriver") or "/usr/bin/chromedriver"

try:
    from selenium import webdriver
    from selenium.common.exceptions import WebDriverException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.actions.action_builder import ActionBuilder
    from selenium.webdriver.common.actions.interaction import POINTER_TOUCH
    from selenium.webdriver.common.actions.mouse_button import MouseButton
    from selenium.webdriver.common.actions.pointer_input import PointerInput
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    SELENIUM = True
except ImportError:
    SELENIUM = False

ROWS = 25
COLUMNS = 80


def browser_missing() -> str:
    """Why no page can be driven here, or "" when selenium, Chromium and chromedriver are
    all installed."""
    if not SELENIUM:
        return "no python3-selenium"
    for program in (CHROMIUM, CHROMEDRIVER):
        if not os.access(program, os.X_OK):
            return "no " + os.path.basename(program)
    return ""


# tmux's key names, so that one walk drives a terminal and a page alike.
_KEYS = {
    "Up": "ARROW_UP", "Down": "ARROW_DOWN", "Left": "ARROW_LEFT", "Right": "ARROW_RIGHT",
    "PPage": "PAGE_UP", "NPage": "PAGE_DOWN", "Home": "HOME", "End": "END", "Tab": "TAB",
    "Enter": "ENTER", "Escape": "ESCAPE", "BSpace": "BACKSPACE", "Space": "SPACE",
}
_KEYS.update(("F%d" % n, "F%d" % n) for n in range(1, 13))

# Every cell of the screen as [char, fg, bg], from the runs' classes.
_GRID_SCRIPT = """
const screen = document.getElementById("screen");
if (!screen) return null;
const rows = [];
for (const row of screen.children) {
  const cells = [];
  for (const run of row.children) {
    let fg = null, bg = null;
    for (const name of run.classList) {
      if (/^f[0-9A-Fa-f]$/.test(name)) fg = parseInt(name.slice(1), 16);
      if (/^b[0-9A-Fa-f]$/.test(name)) bg = parseInt(name.slice(1), 16);
    }
    for (const ch of Array.from(run.textContent)) cells.push([ch, fg, bg]);
  }
  rows.push(cells);
}
return [rows, Number(screen.dataset.frames || 0), document.body.dataset.lumeno || ""];
"""

# The centre of cell (row, col) in the window's coordinates.
_CELL_SCRIPT = """
const [r, c] = arguments;
const row = document.getElementById("screen").children[r];
let left = c;
for (const run of row.children) {
  const text = run.firstChild;
  const length = text ? Array.from(text.textContent).length : 0;
  if (left < length) {
    let offset = 0;
    for (const ch of Array.from(text.textContent).slice(0, left)) offset += ch.length;
    const range = document.createRange();
    range.setStart(text, offset);
    range.setEnd(text, offset + Array.from(text.textContent)[left].length);
    const box = range.getBoundingClientRect();
    return [box.left + box.width / 2, box.top + box.height / 2];
  }
  left -= length;
}
return null;
"""

# A file dropped on the page, as a reader drags one from a folder onto it.
_DROP_SCRIPT = """
const [name, base64] = arguments;
const bytes = Uint8Array.from(atob(base64), c => c.charCodeAt(0));
const transfer = new DataTransfer();
transfer.items.add(new File([bytes], name));
const target = document.getElementById("screen") || document.body;
for (const type of ["dragenter", "dragover", "drop"]) {
  target.dispatchEvent(new DragEvent(type, {bubbles: true, cancelable: true,
                                            dataTransfer: transfer}));
}
"""


class BrowserSession:
    """One headless Chromium with one page; `width` x `height` is its window."""

    def __init__(self, width: int = 1280, height: int = 800):
        self.width = width
        self.height = height
        self.driver = None
        self._scratch = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def start(self):
        self._scratch = tempfile.mkdtemp(prefix="lumeno-browser-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for arg in ("--headless=new", "--disable-gpu", "--no-first-run",
                    "--disable-background-networking", "--disable-component-update",
                    "--disable-sync", "--user-data-dir=" + os.path.join(self._scratch, "profile"),
                    "--window-size=%d,%d" % (self.width, self.height)):
            options.add_argument(arg)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium refuses root otherwise
        service = Service(executable_path=CHROMEDRIVER, log_path=os.devnull)
        try:
            self.driver = webdriver.Chrome(service=service, options=options)
        except BaseException:
            self.close()
            raise

    def close(self):
        """Quits this session's browser and its driver, nothing else."""
        if self.driver is not None:
            try:
                self.driver.quit()
            except WebDriverException:
                pass
            self.driver = None
        if self._scratch:
            shutil.rmtree(self._scratch, ignore_errors=True)
            self._scratch = None

    # The page.

    def open(self, path: str):
        self.driver.get("file://" + os.path.abspath(path))

    def open_url(self, url: str):
        self.driver.get(url)

    def downloads_to(self, folder: str):
        """Files the page offers for download are saved in `folder`, unasked."""
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": folder})

    def emulate(self, width: int, height: int, scale: float, mobile: bool = False):
        """The window as a device of `width` x `height` CSS pixels and `scale` device pixels
        to one, as a phone's or a zoomed page's."""
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile})

    def screenshot(self) -> bytes:
        """The window as PNG, in device pixels."""
        return self.driver.get_screenshot_as_png()

    def reload(self):
        self.driver.refresh()

    def script(self, source: str, *args):
        return self.driver.execute_script(source, *args)

    def snapshot(self):
        """(rows of [char, fg, bg], frames drawn, body state); rows None without a screen."""
        found = self.script(_GRID_SCRIPT)
        if found is None:
            return None, 0, self.state()
        rows, frames, state = found
        return [[tuple(cell) for cell in row] for row in rows], frames, state

    def grid(self) -> list:
        return self.snapshot()[0]

    def frames(self) -> int:
        return self.snapshot()[1]

    def state(self) -> str:
        return self.script("return document.body ? document.body.dataset.lumeno || '' : ''")

    def text(self) -> list:
        """The screen's rows as text, trailing blanks removed."""
        grid = self.grid() or []
        return ["".join(cell[0] for cell in row).rstrip() for row in grid]

    def body_text(self) -> str:
        """The page as a reader's screen reader reads it."""
        return self.driver.find_element(By.TAG_NAME, "body").text

    def report(self) -> list:
        """The report's lines, trailing blanks removed."""
        found = self.driver.find_elements(By.ID, "report")
        if not found:
            return []
        return [line.rstrip() for line in found[0].get_attribute("textContent").split("\n")]

    def wait_for(self, predicate: Callable[["BrowserSession"], object], timeout: float = 10.0,
                 what: str = "condition"):
        deadline = time.monotonic() + timeout
        while True:
            value = predicate(self)
            if value:
                return value
            if time.monotonic() > deadline:
                raise TimeoutError("%s not reached after %.1fs; state %r, screen:\n%s"
                                   % (what, timeout, self.state(), "\n".join(self.text())))
            time.sleep(0.05)

    def wait_state(self, state: str, timeout: float = 10.0):
        self.wait_for(lambda s: s.state() == state, timeout, what="page state " + state)

    def wait_for_text(self, needle: str, timeout: float = 10.0) -> list:
        def rows_with_needle(session):
            rows = session.text()
            return rows if any(needle in r for r in rows) else None
        return self.wait_for(rows_with_needle, timeout, what=repr(needle) + " on screen")

    def wait_settled(self, timeout: float = 10.0, interval: float = 0.15) -> list:
        """Waits until no frame has been drawn for `interval`; returns the grid."""
        deadline = time.monotonic() + timeout
        last = self.snapshot()
        while True:
            time.sleep(interval)
            now = self.snapshot()
            if now == last and now[0] is not None:
                return now[0]
            if time.monotonic() > deadline:
                raise TimeoutError("screen still changing after %.1fs" % timeout)
            last = now

    # Input.

    def keys(self, *names: str, pause: float = 0.05):
        """tmux key names (Down, BTab, NPage, F1, M-m ...) or characters, one at a time."""
        for name in names:
            chain = ActionChains(self.driver)
            if name == "BTab":
                chain.key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT)
            elif name.startswith("M-") and len(name) == 3:
                chain.key_down(Keys.ALT).send_keys(name[2]).key_up(Keys.ALT)
            elif name in _KEYS:
                chain.send_keys(getattr(Keys, _KEYS[name]))
            else:
                chain.send_keys(name)
            chain.perform()
            if pause:
                time.sleep(pause)

    def cell_centre(self, row: int, col: int) -> tuple:
        centre = self.script(_CELL_SCRIPT, row, col)
        if centre is None:
            raise ValueError("no cell %d,%d on the screen" % (row, col))
        return int(round(centre[0])), int(round(centre[1]))

    def click(self, row: int, col: int, button: str = "left", pause: float = 0.05):
        """A press and a release of the mouse on one cell."""
        x, y = self.cell_centre(row, col)
        which = {"left": MouseButton.LEFT, "middle": MouseButton.MIDDLE,
                 "right": MouseButton.RIGHT}[button]
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(x, y)
        actions.pointer_action.pointer_down(which)
        actions.pointer_action.pause(pause)
        actions.pointer_action.pointer_up(which)
        actions.perform()

    def tap(self, row: int, col: int):
        """A finger's tap on one cell."""
        x, y = self.cell_centre(row, col)
        actions = ActionBuilder(self.driver, mouse=PointerInput(POINTER_TOUCH, "finger"))
        actions.pointer_action.move_to_location(x, y)
        actions.pointer_action.pointer_down()
        actions.pointer_action.pointer_up()
        actions.perform()

    def choose_file(self, path: str):
        """The reader picks a file with the page's file input."""
        self.driver.find_element(By.CSS_SELECTOR, "input[type=file]").send_keys(
            os.path.abspath(path))

    def drop_file(self, path: str):
        """The reader drops a file on the page."""
        import base64
        with open(path, "rb") as f:
            data = base64.b64encode(f.read()).decode("ascii")
        self.script(_DROP_SCRIPT, os.path.basename(path), data)


def terminal_grid(cells) -> list:
    """A tmux_harness grid as the page's: rows of (char, fg, bg), the terminal's default
    colours as grey on black."""
    return [[(c.char,) + pc_colours(c) for c in row] for row in cells]


def differences(expected, seen, limit: int = 20) -> list:
    """The cells that differ in character or colours, as readable lines."""
    lines = []
    if seen is None or len(seen) != len(expected):
        return ["%s rows on the page, %d expected" % (None if seen is None else len(seen),
                                                      len(expected))]
    for r, (a, b) in enumerate(zip(expected, seen)):
        if len(a) != len(b):
            lines.append("row %d: %d cells on the page, %d expected" % (r, len(b), len(a)))
            continue
        for c, (x, y) in enumerate(zip(a, b)):
            if x != y:
                lines.append("row %d col %d: expected %r, page %r" % (r, c, x, y))
    return lines[:limit] + (["... %d more" % (len(lines) - limit)] if len(lines) > limit else [])
