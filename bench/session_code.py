#!/usr/bin/env python3
"""Writes src/viewer/session_code.ld: the code a reader's session runs, placed together.

The kernel maps a program's pages around each one it faults in (64 KB at a time), so code
that a session runs, spread over the whole text, makes all of the text resident. This runs
the benchmark's sessions under valgrind's lackey, looks up every instruction's input section
in the viewer's link map (build/lumeno.map) and lists those sections, in the order they first
ran, for the linker to place ahead of the rest.

Usage: session_code.py --build BUILD [--work DIR] [--out FILE]
BUILD is a Release tree with lumeno and lumeno-publish built. A section that the list no
longer names (code renamed or added since) is placed with the rest, as without the list:
run this again after changing what a session runs.
"""

import argparse
import bisect
import re
import struct
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import run as bench  # noqa: E402

# What valgrind's machine does not run and a reader's does: the static C library gives the
# kernel's vDSO a link map of its own at start, which a program under valgrind has no vDSO for.
NATIVE_ONLY = ["dl-object.o", "dl-setup_hash.o", "dl-lookup.o", "dl-lookup-direct.o",
               "pthread_mutex_lock.o", "pthread_mutex_unlock.o"]
# The C library picks each string function's variant for the processor it runs on; valgrind's
# takes the AVX2 one. The AVX2 and AVX-512 variants of every function run are listed, as most
# readers' machines pick one of those.
VARIANT = re.compile(r"-(avx2?|evex|avx512|sse2|sse4|sse4_1|sse4_2|ssse3)\b")
LISTED_VARIANT = re.compile(r"-(avx2?|evex|avx512)\b(?!.*-rtm)")
FIND_KEYS = (bench.F7, *(bytes([c]) for c in bench.FIND_WORDS[0].encode()), bench.ENTER,
             bench.ESC)
# Sections the compiler names for their kind rather than for their function.
KIND_NAMED = re.compile(r"\.text(\.(unlikely|startup|hot|exit))?")


def text_sections(map_file):
    """(address, size, section, object) of every input section in the map's text."""
    sections, inside, pending = [], False, None
    for line in Path(map_file).read_text().splitlines():
        if re.match(r"^\S", line):
            inside = re.match(r"^\.text(\.session)?\b", line) is not None
            pending = None
            continue
        if not inside:
            continue
        alone = re.match(r"^ (\.text\S*)$", line)
        if alone:
            pending = alone.group(1)
            continue
        m = re.match(r"^ (\.text\S*)?\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$", line)
        if m and (m.group(1) or pending) and int(m.group(3), 16) > 0:
            sections.append((int(m.group(2), 16), int(m.group(3), 16), m.group(1) or pending,
                             m.group(4).strip()))
        pending = None
    return sorted(sections)


def entry_point(elf):
    with open(elf, "rb") as f:
        return struct.unpack("<Q", f.read(32)[24:32])[0]


def executed(trace, entry):
    """Instruction addresses in the order they first ran, as the link map numbers them:
    valgrind starts the program at its entry point wherever it loaded it."""
    base, seen = None, set()
    with open(trace) as f:
        for line in f:
            if not line.startswith("I "):
                continue
            address = int(line[3:].split(",")[0], 16)
            if base is None:
                base = address - entry
            if address not in seen:
                seen.add(address)
                yield address - base


def member(obj):
    """(archive, member) of an archive's object; (None, file name) of a plain object."""
    m = re.search(r"([^/]+\.a)\(([^)]+)\)$", obj)
    return (m.group(1), m.group(2)) if m else (None, obj.split("/")[-1])


def pattern(section, obj):
    """The linker's name for the section: by its own name where the compiler named it for
    its function (ours and the C++ library's), by its object otherwise."""
    archive, name = member(obj)
    ours = archive is None or archive.startswith("liblumeno") or archive == "libstdc++.a"
    if ours and not KIND_NAMED.fullmatch(section):
        return f"*({section})"
    return f"*{archive}:{name}({section})" if archive else f"*{name}({section})"


def ordered_patterns(sections, traces, entry):
    starts = [s[0] for s in sections]
    # Run at start, first.
    patterns = [f"*libc.a:{name}(.text)" for name in NATIVE_ONLY]
    taken = set(patterns)

    def take(i):
        p = pattern(sections[i][2], sections[i][3])
        if p not in taken:
            taken.add(p)
            patterns.append(p)

    for trace in traces:
        for address in executed(trace, entry):
            i = bisect.bisect_right(starts, address) - 1
            if i < 0 or address >= sections[i][0] + sections[i][1]:
                continue
            take(i)
            archive, name = member(sections[i][3])
            if archive == "libc.a" and VARIANT.search(name):
                family = VARIANT.split(name)[0]
                for j, (_, _, _, other) in enumerate(sections):
                    a, n = member(other)
                    if a == archive and VARIANT.split(n)[0] == family and LISTED_VARIANT.search(n):
                        take(j)
    return patterns


SCRIPT = """\
/* Made by bench/session_code.py: the code that the benchmark's sessions run (start-up, page
   turns, a chapter opened, a find, the exit), in the order it first ran, placed at the start
   of the text, so that the pages the kernel maps around each one a session runs hold code
   it runs too. Sections not named here follow, as they would without this list. _fini runs
   at the exit: its two halves, kept together, come first, beside the start's own code,
   rather than at the end of the text. */
SECTIONS
{{
  .text.session :
  {{
    KEEP (*crti.o(.fini))
    KEEP (*crtn.o(.fini))
{lines}
  }}
}}
INSERT BEFORE .text;
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", type=Path, required=True)
    parser.add_argument("--work", type=Path, help="where the books and traces go")
    parser.add_argument("--out", type=Path, default=HERE.parent / "src/viewer/session_code.ld")
    args = parser.parse_args()
    build = args.build.resolve()
    work = (args.work or Path(tempfile.mkdtemp(prefix="session-code-"))).resolve()
    (work / "jargon").mkdir(parents=True, exist_ok=True)
    text = work / "text"
    bench.run([sys.executable, str(HERE / "prepare_text.py"), str(text)])
    bench.run([str(build / "lumeno-publish"), "--replace", "--enable", "find", "--viewer",
               str(build / "lumeno"), "--title", "The Jargon File, version 4.4.7",
               "--copyright", "Public domain; edited by Eric S. Raymond", "--id", "JARG",
               "-o", str(work / "jargon" / "pagoruna.EXE")]
              + [str(c) for c in sorted(text.glob("*.txt"))])
    programs = bench.Programs(work)
    sessions = {"turns": ((), 15), "chapter": ((bench.ENTER, bench.ENTER), 3),
                "find": (FIND_KEYS, 0)}
    traces = []
    for name, (keys, turns) in sessions.items():
        trace = work / f"lackey-{name}.out"
        lackey = ["/usr/bin/valgrind", "--tool=lackey", "--trace-mem=yes",
                  f"--log-file={trace}"]
        bench.session_run(programs.lumeno(), turns, keys_before=keys, wrapper=lackey,
                          pace=bench.TRACED)
        traces.append(trace)
    patterns = ordered_patterns(text_sections(build / "lumeno.map"), traces,
                                entry_point(build / "lumeno"))
    args.out.write_text(SCRIPT.format(lines="\n".join("    " + p for p in patterns)))
    print(f"{args.out}: {len(patterns)} sections", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
