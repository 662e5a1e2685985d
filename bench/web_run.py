#!/usr/bin/env python3
"""The web edition's figures in headless Chromium, beside the Linux viewer's on the same
books: from the start of loading to the first whole screen, and a page turn from the key
to the frame drawn. Prints a Markdown table; see bench/RESULTS.md.

    python3 bench/web_run.py --build build      # after a build with the web viewer

Each start-up is a new browser with a new profile opening the book from disk, so that
nothing of an earlier load is cached. The first screen is the page's own mark
"lumeno-first-screen", taken from the navigation's start; a page turn runs from the
keydown event's time stamp to the change of #screen's data-frames that draws it. On Linux
the same book starts on a pseudo-terminal as run.py starts it, and a turn runs from the
key written to the last byte of the frame.
"""

import argparse
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "common"))
sys.path.insert(0, str(HERE.parent / "tests" / "e2e"))
from browser_harness import BrowserSession, browser_missing  # noqa: E402
from pty_program import PtyProgram  # noqa: E402
from run import DOWN, NATIVE, Programs, answer_start, session_run  # noqa: E402

FIRST_SCREEN_MS = 150
TURN_MS = 16
READER_PAGE_BYTES = 900_000

# Times every page turn: from the key's event to the frame that follows it.
TURN_PROBE = """
window.lumenoTurns = [];
let keyAt = null;
window.addEventListener("keydown", e => { keyAt = e.timeStamp; }, true);
new MutationObserver(() => {
  if (keyAt === null) return;
  window.lumenoTurns.push(performance.now() - keyAt);
  keyAt = null;
}).observe(document.getElementById("screen"), {attributes: true,
                                                attributeFilter: ["data-frames"]});
"""


def log(*parts):
    print("web bench:", *parts, file=sys.stderr, flush=True)


def median(values):
    return statistics.median(values)


def write_large_chapters(folder, chapters=45, pages=58):
    """A text of about as many pages as the Jargon File's book: words at random, in
    paragraphs, the same every run."""
    words = ("the book page chapter reader screen light lamp harbour shore keeper night "
             "signal beam stone tower sea ship rock wave wind storm calm map list").split()
    rng = random.Random(1)
    files = []
    for n in range(1, chapters + 1):
        path = folder / ("chapter%02d.txt" % n)
        lines = ["Title: Chapter %d" % n, ""]
        for _ in range(pages * 3):
            lines.append(" ".join(rng.choice(words) for _ in range(rng.randint(40, 70))))
            lines.append("")
        path.write_text("\n".join(lines) + "\n")
        files.append(str(path))
    return files


def publish(publisher, args, output):
    subprocess.run([str(publisher)] + args + ["-o", str(output)], check=True,
                   capture_output=True)


def web_first_screen(book):
    """Milliseconds from the navigation's start to the first whole screen, in a new
    browser."""
    with BrowserSession() as page:
        page.open(str(book))
        page.wait_state("running", timeout=30)
        return page.wait_for(lambda p: p.script(
            "const m = performance.getEntriesByName('lumeno-first-screen');"
            "return m.length ? m[0].startTime : null"), what="the first-screen mark")


def web_turns(book, turns):
    """Milliseconds of each of `turns` page turns by Down."""
    with BrowserSession() as page:
        page.open(str(book))
        page.wait_state("running", timeout=30)
        page.wait_settled()
        page.script(TURN_PROBE)
        for n in range(1, turns + 1):
            page.keys("Down", pause=0)
            page.wait_for(lambda p: len(p.script("return window.lumenoTurns")) >= n,
                          what="turn %d drawn" % n)
            time.sleep(0.05)
        return page.script("return window.lumenoTurns")


def linux_turns(program, turns):
    """Milliseconds of each of `turns` page turns by Down on a pseudo-terminal."""
    times = []
    with PtyProgram(program["argv"], program["cwd"], env=program["env"]) as session:
        answering = answer_start(program, session, NATIVE)
        session.wait_for(program["first_screen"], NATIVE["timeout"])
        answering.join()
        session.settle(NATIVE["quiet"], NATIVE["timeout"])
        for _ in range(turns):
            sent = time.perf_counter() - session.started
            session.answer(DOWN, **NATIVE)
            times.append((session.wait_for(lambda out: True) - sent) * 1000)
        program["quit"](session, NATIVE)
        session.wait_exit(NATIVE["timeout"])
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", type=Path, default=HERE.parent / "build")
    parser.add_argument("--rounds", type=int, default=11)
    parser.add_argument("--turns", type=int, default=15)
    args = parser.parse_args()
    missing = browser_missing()
    reader = args.build / "lumeno-reader.html"
    publisher = args.build / "lumeno-publish"
    viewer = args.build / "lumeno"
    if missing or not reader.is_file():
        print("web bench: skipped: %s" % (missing or "no %s" % reader), file=sys.stderr)
        return 77

    work = Path(tempfile.mkdtemp(prefix="lumeno-web-bench-"))
    try:
        sample = HERE.parent / "sample"
        sample_args = ["--title", "Sample Book Lumeno", "--special",
                       "-C=%s" % (sample / "contents.txt")] + sorted(
                           str(p) for p in sample.glob("0*.txt"))
        large = write_large_chapters(work)
        books = {}
        for name, chapters in (("sample", sample_args), ("large", ["--title", "Large"] + large)):
            (work / name).mkdir()
            publish(publisher, ["--viewer", str(viewer)] + chapters,
                    work / name / "pagoruna.EXE")
            publish(publisher, ["--viewer", str(reader)] + chapters, work / name / "book.html")
            books[name] = work / name
        programs = Programs(work)

        rows = []
        for name, folder in books.items():
            web = folder / "book.html"
            log("%s book: %d start-ups in new browsers" % (name, args.rounds))
            first = median(web_first_screen(web) for _ in range(args.rounds))
            linux_first = median(session_run(programs.lumeno(name), 0)["first"]
                                 for _ in range(args.rounds)) * 1000
            size = "%s book, %s bytes as a web page" % (name, format(web.stat().st_size, ","))
            rows.append(("first screen from load start, %s (ms)" % size, first, linux_first,
                         FIRST_SCREEN_MS))
        # The sample's first chapter has two pages; the large book's have dozens.
        log("large book: %d page turns, 3 sessions" % args.turns)
        turn = median(t for _ in range(3) for t in web_turns(books["large"] / "book.html",
                                                             args.turns))
        linux_turn = median(t for _ in range(3)
                            for t in linux_turns(programs.lumeno("large"), args.turns))
        rows.append(("page turn, key to frame, large book (ms)", turn, linux_turn, TURN_MS))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print("| figure | web (Chromium) | Linux viewer | target | result |")
    print("| --- | --- | --- | --- | --- |")
    ok = True
    for figure, web, linux, target in rows:
        met = web <= target
        ok = ok and met
        print("| %s | %.1f | %.1f | <= %d ms | %s |" % (figure, web, linux, target,
                                                       "PASS" if met else "FAIL"))
    page_bytes = reader.stat().st_size
    ok = ok and page_bytes <= READER_PAGE_BYTES
    print("| the reader page (bytes) | %s |  | <= %s | %s |" % (
        format(page_bytes, ","), format(READER_PAGE_BYTES, ","),
        "PASS" if page_bytes <= READER_PAGE_BYTES else "FAIL"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
