#!/usr/bin/env python3
"""Runs every benchmark figure, Lumeno (A) and less (B) interleaved, and prints the table.

Called by bench/run.sh once the build is done; see bench/RESULTS.md for what each figure
measures and how.
"""

import argparse
import datetime
import json
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
import threading
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
# The one pseudo-terminal runner, shared with the end-to-end tests.
sys.path.insert(0, str(HERE.parent / "tests" / "common"))
from pty_program import PtyProgram  # noqa: E402
LESS_TEXT = "jargon-60col.txt"
STATUS_LINE = b"[ Esc = Exit ]"
BOTTOM_RIGHT = "\u2518".encode()  # the last cell of the form's outer frame
DOWN, ESC, ENTER, SPACE, F7 = b"\x1b[B", b"\x1b", b"\r", b" ", b"\x1b[18~"
# Lumeno asks the terminal for its device attributes with its first screen and takes the
# answer when it comes: the runner answers as a VT220 with colour would, at once or after
# a slow link's round trip.
DEVICE_ATTRIBUTES, VT220_ANSWER = b"\x1b[c", b"\x1b[?62;22c"
SLOW_LINK_MS = 50
# The first frame follows the start's last code, the cursor hidden, and holds the clear.
CURSOR_HIDDEN, CLEAR = b"\x1b[?25l", b"\x1b[H\x1b[2J"
# Words to find: one the Jargon File holds 24 times, across its chapters, and one it does
# not hold, which both programs look for through the whole text.
FIND_WORDS = ("zork", "lighthouse")

# Seconds to wait for output to go quiet after a key, and for anything at all.
NATIVE = {"quiet": 0.05, "timeout": 10}
TRACED = {"quiet": 0.4, "timeout": 120}


def log(*parts):
    print("bench:", *parts, file=sys.stderr, flush=True)


def run(argv, stderr=subprocess.PIPE, **kwargs):
    done = subprocess.run(argv, text=True, stdout=subprocess.PIPE, stderr=stderr, **kwargs)
    if done.returncode != 0:
        raise RuntimeError(f"{argv[0]} failed ({done.returncode}): {done.stdout}{done.stderr}")
    return done.stdout


def screen_until(*texts):
    """The first complete screen: every text has come, each after the one before."""
    def holds(out):
        at = 0
        for text in texts:
            at = out.find(text, at)
            if at < 0:
                return False
            at += len(text)
        return True
    return {"first_screen": holds, "until": texts}


def quit_keys(*keys):
    """Quits with `keys`: each but the last waits for its answer, as the user would."""
    def quit(session, pace):
        for key in keys[:-1]:
            session.answer(key, **pace)
        session.write(keys[-1])
    return {"quit": quit if keys else lambda session, pace: None, "quit_keys": keys}


class Programs:
    """How to start and stop each program, and what its first complete screen is."""

    def __init__(self, work):
        self.work = work
        home = work / "home"
        home.mkdir(exist_ok=True)
        self.env = {"PATH": "/usr/bin:/bin", "HOME": str(home), "TERM": "xterm-256color",
                    "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "LESSHISTFILE": "-"}

    def lumeno(self, book_dir="jargon"):
        return {"argv": ["./pagoruna.EXE"], "cwd": self.work / book_dir, "env": self.env,
                "turn": DOWN,
                # The form is painted top to bottom: the status line, then the bottom row
                # ending in the frame's corner, the last cell of the screen.
                **screen_until(STATUS_LINE, BOTTOM_RIGHT),
                # The find box, then the match list or the no-match box: either closes on Esc.
                "find": F7, "found_quit": lambda s, pace: s.answer(ESC, **pace),
                "asks": (DEVICE_ATTRIBUTES, VT220_ANSWER),
                # The exit box, then confirmed: the report, then the end.
                **quit_keys(ESC, ENTER)}

    def less(self):
        name = LESS_TEXT.encode()
        return {"argv": [shutil.which("less"), LESS_TEXT], "cwd": self.work / "less",
                "env": self.env, "turn": SPACE,
                # The first screen's prompt, the file's name, follows its 24 lines.
                **screen_until(name),
                # "/" asks for the pattern; after "Pattern not found" Enter goes on.
                "find": b"/", "found_quit": lambda s, pace: s.answer(ENTER, **pace),
                **quit_keys(b"q")}

    def echo(self):
        return {"argv": ["/bin/echo", "ready"], "cwd": self.work, "env": self.env, "turn": b"",
                **screen_until(b"ready"), **quit_keys()}


def answer_start(program, session, pace):
    """Answers what the program asks the terminal as it starts, as a terminal would, from
    a thread of its own, so that the first screen is seen when it comes; returns the
    thread, to be joined."""
    def answer():
        request, reply = program["asks"]
        session.wait_for(request, pace["timeout"])
        session.write(reply)

    thread = threading.Thread(target=answer if "asks" in program else lambda: None)
    thread.start()
    return thread


def session_run(program, turns, keys_before=(), wrapper=(), pace=NATIVE, peak_memory=None):
    """Starts, waits for the first complete screen, turns `turns` pages, quits.

    Returns the time to the first screen, everything written until the first key, the bytes
    of each turn and, when `peak_memory` names the launcher that reports it, the peak memory
    in KiB."""
    rss_file = program["cwd"] / "peak-memory.txt"
    if peak_memory:
        wrapper = [str(peak_memory), str(rss_file)] + list(wrapper)
    argv = list(wrapper) + program["argv"]
    with PtyProgram(argv, program["cwd"], env=program["env"]) as session:
        answering = answer_start(program, session, pace)
        first = session.wait_for(program["first_screen"], pace["timeout"])
        answering.join()
        session.settle(pace["quiet"], pace["timeout"])
        start = session.output
        for key in keys_before:
            session.answer(key, **pace)
        turned = [len(session.answer(program["turn"], **pace)) for _ in range(turns)]
        program["quit"](session, pace)
        code = session.wait_exit(pace["timeout"])
    if code != 0:
        raise RuntimeError(f"{' '.join(argv)} ended with {code}")
    rss = int(rss_file.read_text()) if peak_memory else None
    return {"first": first, "start": start, "turns": turned, "rss": rss}


def first_screen(build, program, delay_ms=0, pace=NATIVE):
    """Seconds from the start to the first complete screen as lumeno-first-screen takes
    them: one native process polling the terminal, which answers the start's question
    `delay_ms` after it came, then quits the program as session_run does."""
    argv = [build / "lumeno-first-screen", "--cwd", program["cwd"], "--answer-ms", str(delay_ms),
            "--timeout-ms", str(pace["timeout"] * 1000)]
    argv += [x for name, value in program["env"].items() for x in ("--env", f"{name}={value}")]
    argv += [x for text in program["until"] for x in ("--until", text)]
    argv += [x for key in program["quit_keys"] for x in ("--key", key)]
    done = subprocess.run(argv + ["--"] + program["argv"], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=3 * pace["timeout"])
    if done.returncode != 0:
        raise RuntimeError(f"lumeno-first-screen failed ({done.returncode}): "
                           f"{done.stderr.decode(errors='replace')}")
    return json.loads(done.stdout)["screen_ms"] / 1000


def first_frame_bytes(start):
    """The bytes of Lumeno's first frame in what it wrote before the first key: after the
    start's last code, the cursor hidden, and the questions that go out with the frame."""
    clear = start.find(CLEAR)
    if clear < 0:
        raise RuntimeError("no clear in the first frame")
    begin = start.rfind(CURSOR_HIDDEN, 0, clear) + len(CURSOR_HIDDEN)
    asked = start.rfind(DEVICE_ATTRIBUTES, begin, clear)
    if asked >= 0:
        begin = asked + len(DEVICE_ATTRIBUTES)
    return len(start) - begin


def find_run(program, word, pace=NATIVE, peak_memory=None):
    """Starts, asks to find `word` and times Enter: from the key to the last byte of the
    answer, the match list or the first match on screen. Returns the seconds and, with
    `peak_memory`, the peak memory in KiB."""
    rss_file = program["cwd"] / "peak-memory.txt"
    argv = ([str(peak_memory), str(rss_file)] if peak_memory else []) + program["argv"]
    with PtyProgram(argv, program["cwd"], env=program["env"]) as session:
        answer_start(program, session, pace).join()
        session.wait_for(program["first_screen"], pace["timeout"])
        session.settle(pace["quiet"], pace["timeout"])
        session.answer(program["find"], **pace)
        for ch in word.encode():
            session.answer(bytes([ch]), **pace)
        start = len(session.output)
        sent = time.perf_counter() - session.started
        session.write(ENTER)
        session.wait_for(lambda out: len(out) > start, pace["timeout"])
        session.settle(pace["quiet"], pace["timeout"])
        last = session.wait_for(lambda out: True, pace["timeout"])  # the last byte's time
        program["found_quit"](session, pace)
        program["quit"](session, pace)
        code = session.wait_exit(pace["timeout"])
    if code != 0:
        raise RuntimeError(f"{' '.join(argv)} ended with {code}")
    return {"seconds": last - sent, "rss": int(rss_file.read_text()) if peak_memory else None}


def interleaved(rounds, a, b):
    """Runs a() and b() `rounds` times each, alternating which goes first."""
    results_a, results_b = [], []
    for i in range(rounds):
        if i % 2 == 0:
            results_a.append(a())
            results_b.append(b())
        else:
            results_b.append(b())
            results_a.append(a())
    return results_a, results_b


def callgrind(program, turns, out_file):
    wrapper = ["/usr/bin/valgrind", "--tool=callgrind", "--log-file=/dev/null",
               f"--callgrind-out-file={out_file}"]
    session_run(program, turns, wrapper=wrapper, pace=TRACED)
    return callgrind_total(out_file)


def callgrind_total(out_file):
    text = Path(out_file).read_text(errors="replace")
    m = re.search(r"^(?:totals|summary): (\d+)", text, re.M)
    if not m:
        raise RuntimeError(f"no instruction count in {out_file}")
    return int(m.group(1))


def strace_reads(program, turns, out_file, data_file):
    """Per turn, the reads of `data_file`: (size requested, bytes read) of each."""
    wrapper = ["/usr/bin/strace", "-f", "-qq", "-y", "-e", "trace=read,pread64", "-o", out_file]
    session_run(program, turns, wrapper=wrapper, pace=TRACED)
    key = re.escape(program["turn"].decode().replace("\x1b", "\\33"))
    syscall = re.compile(r"(pread64|read)\(\d+<([^>]*)>, \"(.*?)\"(?:\.\.\.)?, (\d+)(?:, \d+)?\)"
                      r" += (-?\d+)")
    per_turn, current = [], None
    for line in Path(out_file).read_text(errors="replace").splitlines():
        m = syscall.search(line)
        if not m:
            continue
        _, path, data, size, got = m.groups()
        if path.startswith("/dev/pts/") and re.fullmatch(key, data):
            current = []
            per_turn.append(current)
        elif path.endswith(data_file) and current is not None:
            current.append((int(size), int(got)))
    return per_turn[:turns]


def median(values):
    return statistics.median(values)


def prepare(args, work):
    """Text, books and the pager's copy of the text."""
    build = args.build
    publish, viewer, tool = build / "lumeno-publish", build / "lumeno", build / "lumeno-bench-tool"
    text_dir = work / "text"
    log(run([sys.executable, str(HERE / "prepare_text.py"), str(text_dir)]).strip())
    chapters = sorted(text_dir.glob("*.txt"))
    for d in ("jargon", "less", "small", "largest", "lists"):
        (work / d).mkdir(parents=True, exist_ok=True)
    book = work / "jargon" / "pagoruna.EXE"
    run([str(publish), "--replace", "--enable", "find", "--viewer", str(viewer),
                   "--title", "The Jargon File, version 4.4.7",
                   "--copyright", "Public domain; edited by Eric S. Raymond", "--id", "JARG",
                   "-o", str(book)] + [str(c) for c in chapters])
    inspect = run([str(publish), "--inspect", str(book)])
    first_chapter_pages = int(re.search(r"^  01 +\d+ +\d+ +(\d+)", inspect, re.M).group(1))
    run([str(tool), "text", str(work / "less" / LESS_TEXT)], cwd=work / "jargon")
    # What --replace did: every '?' in the book that the chapter texts do not have.
    source_marks = sum(line.count("?") for f in chapters
                       for line in f.read_text(encoding="utf-8").splitlines()[1:])
    replaced = (work / "less" / LESS_TEXT).read_text(encoding="utf-8").count("?") - source_marks
    sizes = run([str(tool), "books", str(args.memory_pages), str(viewer),
                 str(work / "small" / "pagoruna.EXE"), str(work / "largest" / "pagoruna.EXE"),
                 "find"], cwd=work / "jargon")
    books = {name: (int(total), int(records)) for name, total, records in
             (line.split() for line in sizes.splitlines())}
    return {"chapters": len(chapters), "replaced": replaced, "book_bytes": book.stat().st_size,
            "pages": int(re.search(r"^  totalPages +(\d+)", inspect, re.M).group(1)),
            "first_chapter_pages": first_chapter_pages,
            "text_bytes": (work / "less" / LESS_TEXT).stat().st_size, "books": books}


def machine():
    def first(pattern, text, default="?"):
        m = re.search(pattern, text, re.M)
        return m.group(1).strip() if m else default

    cpuinfo = Path("/proc/cpuinfo").read_text()
    meminfo = Path("/proc/meminfo").read_text()
    compiler = run(["c++", "--version"]).splitlines()[0]
    less_version = run([shutil.which("less"), "--version"]).splitlines()[0]
    try:
        commit = run(["git", "-C", str(HERE.parent), "rev-parse", "--short", "HEAD"]).strip()
    except (OSError, RuntimeError):
        commit = "unknown"
    mem_kib = int(first(r"^MemTotal:\s*(\d+)", meminfo, "0"))
    return {
        "cpu": first(r"^model name\s*:\s*(.*)$", cpuinfo),
        "cores": os.cpu_count(),
        "memory": f"{mem_kib / 1024 / 1024:.1f} GiB",
        "kernel": platform.release(),
        "compiler": compiler,
        "less": less_version,
        "commit": commit,
    }


def measure(args, work, facts, programs):
    turns = min(args.turns, facts["first_chapter_pages"] - 1)
    cg = work / "callgrind"
    cg.mkdir(exist_ok=True)
    # As every book carries it: stripped, static, for this machine.
    r = {"turns": turns, "viewer_bytes": (args.build / "lumeno").stat().st_size}

    log(f"start-up wall time, {args.wall_rounds} rounds each")
    a, b = interleaved(args.wall_rounds, lambda: first_screen(args.build, programs.lumeno()),
                       lambda: first_screen(args.build, programs.less()))
    r["start_ms"] = (median(a) * 1000, median(b) * 1000)
    log(f"start-up over a slow link ({SLOW_LINK_MS} ms answers), {args.wall_rounds} rounds each")
    a, b = interleaved(args.wall_rounds,
                       lambda: first_screen(args.build, programs.lumeno(), SLOW_LINK_MS),
                       lambda: first_screen(args.build, programs.less(), SLOW_LINK_MS))
    r["slow_start_ms"] = (median(a) * 1000, median(b) * 1000)
    # What starting any program this way costs, for scale.
    r["spawn_ms"] = median(first_screen(args.build, programs.echo())
                           for _ in range(args.wall_rounds)) * 1000
    # For the record: the same start-ups through the Python runner, whose own threads and
    # fork made most of the figure before; its output also gives the first frame's bytes.
    log(f"start-up wall time through the Python runner, {args.wall_rounds} rounds each")
    a, b = interleaved(args.wall_rounds, lambda: session_run(programs.lumeno(), 0),
                       lambda: session_run(programs.less(), 0))
    r["python_start_ms"] = (median(x["first"] for x in a) * 1000,
                            median(x["first"] for x in b) * 1000)
    r["first_frame"] = median(first_frame_bytes(x["start"]) for x in a)
    r["python_spawn_ms"] = median(session_run(programs.echo(), 0)["first"]
                                  for _ in range(args.wall_rounds)) * 1000

    log(f"page turns and peak memory, {turns} turns, {args.rounds} rounds each")
    peak = args.build / "lumeno-peak-memory"
    a, b = interleaved(args.rounds,
                       lambda: session_run(programs.lumeno(), turns, peak_memory=peak),
                       lambda: session_run(programs.less(), turns, peak_memory=peak))
    r["turn_bytes"] = (median(sum(x["turns"]) for x in a) / turns,
                       median(sum(x["turns"]) for x in b) / turns)
    r["rss"] = (median(x["rss"] for x in a), median(x["rss"] for x in b))

    log("repaint floor of the same turns")
    floors = [int(x) for x in run([str(args.build / "lumeno-bench-tool"), "floor", str(turns)],
                                  cwd=work / "jargon").split()]
    r["floor"] = sum(floors) / turns
    r["first_frame_floor"] = int(run([str(args.build / "lumeno-bench-tool"), "first-frame-floor"],
                                     cwd=work / "jargon"))

    log(f"instructions under callgrind, {args.cg_rounds} rounds each")
    counts = {name: {0: [], turns: []} for name in ("lumeno", "less")}
    for i in range(args.cg_rounds):
        order = ["lumeno", "less"] if i % 2 == 0 else ["less", "lumeno"]
        for name in order:
            program = programs.lumeno() if name == "lumeno" else programs.less()
            for n in (0, turns):
                counts[name][n].append(callgrind(program, n, cg / f"{name}-{n}-{i}.out"))
    start_instr = {k: median(v[0]) for k, v in counts.items()}
    turn_instr = {k: (median(v[turns]) - median(v[0])) / turns for k, v in counts.items()}
    r["start_instr"] = (start_instr["lumeno"], start_instr["less"])
    r["turn_instr"] = (turn_instr["lumeno"], turn_instr["less"])

    log("reads per turn under strace")
    lumeno_reads = strace_reads(programs.lumeno(), turns, work / "strace-lumeno.out",
                                "/jargon/pagoruna.EXE")
    less_reads = strace_reads(programs.less(), turns, work / "strace-less.out", "/" + LESS_TEXT)
    r["reads"] = (lumeno_reads, less_reads)

    log("peak memory: the 100 KB book and the largest one")
    a, b = interleaved(args.rounds,
                       lambda: session_run(programs.lumeno("small"), turns, peak_memory=peak),
                       lambda: session_run(programs.lumeno("largest"), turns, peak_memory=peak))
    r["rss_books"] = (median(x["rss"] for x in a), median(x["rss"] for x in b))
    # For the record, not a target: the largest book with a chapter of 32767 pages open.
    opened = [session_run(programs.lumeno("largest"), 0, keys_before=(ENTER, ENTER),
                          peak_memory=peak)["rss"] for _ in range(3)]
    r["rss_long_chapter"] = median(opened)

    log(f"finding a word, {args.rounds} rounds each")
    r["find_ms"] = {}
    for word in FIND_WORDS:
        a, b = interleaved(args.rounds, lambda: find_run(programs.lumeno(), word),
                           lambda: find_run(programs.less(), word))
        r["find_ms"][word] = (median(x["seconds"] for x in a) * 1000,
                              median(x["seconds"] for x in b) * 1000)
    absent = FIND_WORDS[-1]
    a, b = interleaved(args.rounds,
                       lambda: find_run(programs.lumeno("small"), absent, peak_memory=peak),
                       lambda: find_run(programs.lumeno(), absent, peak_memory=peak))
    r["rss_find"] = (median(x["rss"] for x in a), median(x["rss"] for x in b))

    log("list fillings in process")
    lists_dir = work / "lists"
    tool = str(args.build / "lumeno-bench-tool")
    times = {}
    for line in run([tool, "lists-time", str(lists_dir), "9", "1000", "32767"]).splitlines():
        name, n, ms = line.split()
        times[(name, int(n))] = float(ms)
    instr = {}
    for name in ("open-chapter", "chapter-list"):
        for n in (1000, 32767):
            out = cg / f"{name}-{n}.out"
            run(["/usr/bin/valgrind", "--tool=callgrind", "--collect-atstart=no",
                 "--log-file=/dev/null", f"--callgrind-out-file={out}",
                 tool, "lists-instr", str(lists_dir), name, str(n)])
            instr[(name, n)] = callgrind_total(out)
    r["lists"] = {"times": times, "instr": instr}
    return r


def verdict(ok):
    return "PASS" if ok else "FAIL"


def table(r):
    rows = []

    def row(figure, lumeno, less="", ratio="", floor="", target="", ok=None):
        rows.append([figure, lumeno, less, ratio, floor, target, "" if ok is None else verdict(ok)])

    a, b = r["start_ms"]
    row("start-up to first screen, answers at once, wall (ms)", f"{a:.2f}", f"{b:.2f}",
        f"{a / b:.2f}x", "", "<= 0.8x less", a <= 0.8 * b)
    a, b = r["python_start_ms"]
    row("  (the same through the Python runner)", f"{a:.1f}", f"{b:.1f}", f"{a / b:.2f}x", "",
        "no target")
    a, b = r["slow_start_ms"]
    row(f"start-up to first screen, answers after {SLOW_LINK_MS} ms, wall (ms)", f"{a:.2f}",
        f"{b:.2f}", f"{a - b:+.2f} ms", "", "<= less + 2 ms", a <= b + 2)
    a, b = r["start_instr"]
    row("start-up and quit, instructions", f"{a:,.0f}", f"{b:,.0f}", f"{a / b:.2f}x", "",
        "<= 0.5x less", a <= 0.5 * b)
    a, floor = r["first_frame"], r["first_frame_floor"]
    row("first frame, terminal bytes", f"{a:,}", "", "", f"{floor:,}",
        f"<= 1.1x floor ({a / floor:.2f}x)", a <= 1.1 * floor)
    lumeno_reads, less_reads = r["reads"]
    one_each = len(lumeno_reads) == r["turns"] and all(
        reads == [(1242, 1242)] for reads in lumeno_reads)
    counts = sorted({len(x) for x in lumeno_reads})
    sizes = sorted({s for x in lumeno_reads for s, _ in x})
    less_per = sum(len(x) for x in less_reads) / max(1, len(less_reads))
    row("page turn, reads of the book", f"{'/'.join(map(str, counts))} of "
        f"{'/'.join(map(str, sizes))} B", f"{less_per:.2f} per screen", "", "",
        "exactly 1 of 1242 B", one_each)
    a, b = r["turn_bytes"]
    row("page turn, terminal bytes", f"{a:.0f}", f"{b:.0f}", f"{a / b:.2f}x", f"{r['floor']:.0f}",
        f"<= 1.05x floor ({a / r['floor']:.2f}x)", a <= 1.05 * r["floor"])
    a, b = r["turn_instr"]
    row("page turn, instructions", f"{a:,.0f}", f"{b:,.0f}", f"{a / b:.2f}x", "",
        "<= 0.25x less", a <= 0.25 * b)
    t, i = r["lists"]["times"], r["lists"]["instr"]
    for name, label in (("open-chapter", "open a chapter of 32767 pages"),
                        ("chapter-list", "fill a chapter list of 32767 entries")):
        ms = t[(name, 32767)]
        row(f"{label} (ms)", f"{ms:.2f}", "", "", "", "< 30 ms", ms < 30)
        growth = i[(name, 32767)] / i[(name, 1000)]
        row(f"  instructions at 32767 / at 1000", f"{growth:.1f}x "
            f"({i[(name, 32767)]:,} / {i[(name, 1000)]:,})", "", "", "", "<= 40x (32.8x linear)",
            growth <= 40)
    small, largest = r["rss_books"]
    spread = abs(largest - small) / small * 100
    row("peak memory, 100 KB / 2.2 GB book (KiB)", f"{small:,} / {largest:,}", "",
        f"{spread:.1f}% apart", "", "within 5%", spread <= 5)
    a, b = r["rss"]
    row("peak memory, same text (KiB)", f"{a:,}", f"{b:,}", f"{a / b:.2f}x", "", "<= 0.4x less",
        a <= 0.4 * b)
    row("  (largest book, 32767-page chapter open)", f"{r['rss_long_chapter']:,}", "", "", "",
        "no target")
    for word, label in zip(FIND_WORDS, ("in 24 places", "in none")):
        a, b = r["find_ms"][word]
        row(f'find "{word}", {label}: Enter to the answer (ms)', f"{a:.1f}", f"{b:.1f}",
            f"{a / b:.2f}x", "", "< 50 ms", a < 50)
    small, jargon = r["rss_find"]
    spread = abs(jargon - small) / small * 100
    row("peak memory after a find, 100 KB / 4.4 MB book (KiB)", f"{small:,} / {jargon:,}", "",
        f"{spread:.1f}% apart", "", "within 5%", spread <= 5)
    size = r["viewer_bytes"]
    row(f"the viewer, stripped, {platform.machine()} (bytes)", f"{size:,}", "", "", "",
        "<= 900,000", size <= 900_000)
    return rows


def render(rows):
    head = ["figure", "Lumeno", "less", "ratio", "floor", "target", "result"]
    widths = [max(len(str(x[i])) for x in rows + [head]) for i in range(len(head))]
    plain = "\n".join("  ".join(str(c).ljust(w) for c, w in zip(line, widths)).rstrip()
                      for line in [head, ["-" * w for w in widths]] + rows)
    markdown = "\n".join("| " + " | ".join(str(c) for c in line) + " |"
                         for line in [head, ["---"] * len(head)] + rows)
    return plain, markdown


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", type=Path, required=True)
    parser.add_argument("--work", type=Path, required=True)
    parser.add_argument("--wall-rounds", type=int, default=25,
                        help="start-up runs of each program for the wall time")
    parser.add_argument("--rounds", type=int, default=11,
                        help="native page-turn and memory runs of each program")
    parser.add_argument("--cg-rounds", type=int, default=3, help="callgrind runs of each")
    parser.add_argument("--turns", type=int, default=20, help="page turns per session, at most")
    parser.add_argument("--memory-pages", type=int, default=80,
                        help="pages of the small book (80 make 100 KB of records)")
    args = parser.parse_args()
    args.build = args.build.resolve()
    work = args.work.resolve()
    work.mkdir(parents=True, exist_ok=True)

    programs = Programs(work)
    started = datetime.datetime.now()
    facts = prepare(args, work)
    results = measure(args, work, facts, programs)
    rows = table(results)
    plain, markdown = render(rows)
    m = machine()
    lines = [
        f"Run of {started:%Y-%m-%d %H:%M}, {(datetime.datetime.now() - started).seconds} s",
        f"Machine: {m['cpu']}, {m['cores']} cores, {m['memory']}, Linux {m['kernel']}",
        f"Compiler: {m['compiler']}; {m['less']}; sources at {m['commit']}",
        f"Text: the Jargon File 4.4.7, {facts['chapters']} chapters, {facts['pages']} pages, "
        f"a book of {facts['book_bytes']:,} bytes; "
        f"{facts['replaced']} characters without a code page 437 glyph shown as '?'; "
        f"for less {facts['text_bytes']:,} bytes of UTF-8 at 60 columns",
        f"Books for memory: {facts['books']['small'][1]:,} and {facts['books']['largest'][1]:,}"
        f" bytes of records behind the viewer",
        f"Page turns per session: {results['turns']}; medians of {args.wall_rounds} start-ups, "
        f"{args.rounds} native sessions and {args.cg_rounds} callgrind sessions of each program",
        f"Starting /bin/echo on a pseudo-terminal takes {results['spawn_ms']:.2f} ms through "
        f"lumeno-first-screen, {results['python_spawn_ms']:.1f} ms through the Python runner",
    ]
    print("\n".join(lines) + "\n\n" + plain)
    (work / "results.md").write_text("\n".join(f"- {x}" for x in lines) + "\n\n" + markdown + "\n")
    log(f"table also in {work / 'results.md'}")
    return 0 if all(row[-1] != "FAIL" for row in rows) else 1


if __name__ == "__main__":
    sys.exit(main())
