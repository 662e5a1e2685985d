#!/usr/bin/env python3
"""Splits the Jargon File into chapter files in the publisher's text format.

The source is the plain-text rendering in Debian's jargon-text package. Its body text is
indented by three columns; that indent is taken off so that paragraphs reflow at 60
columns. Lines indented further (examples, tables, drawings) stay preformatted; those
wider than 60 columns are wrapped with their indent kept, since the page holds 60.

Chapters: the front matter, the twelve chapters of the introduction, the glossary's list
of entries, its entries by initial (digits and symbols first, then A to Z), the three
appendices and the bibliography.
"""

import gzip
import re
import sys
import textwrap
from pathlib import Path

SOURCE = Path("/usr/share/doc/jargon-text/jargon.txt.gz")
BASE_INDENT = 3
WIDTH = 60

# Typographic marks that code page 437 lacks, written the way plain ASCII text writes them.
# Anything else without a glyph is left to the publisher's --replace.
FOLD = str.maketrans({
    "\u201c": '"', "\u201d": '"', "\u2018": "'", "\u2019": "'", "\u00b4": "'",
    "\u2014": "--", "\u2013": "-", "\u2212": "-", "\u00a0": " ",
})


def read_source(path):
    with gzip.open(path, "rt", encoding="utf-8") as f:
        return f.read().translate(FOLD).split("\n")


def chapter_starts(lines):
    """(line index, title) of every chapter, in order."""
    starts = [(0, "Welcome to the Jargon File")]
    glossary = None
    for i, line in enumerate(lines):
        m = re.match(r"^Chapter (\d+)\. (.*)$", line)
        if m:
            starts.append((i, f"{m.group(1)}. {m.group(2)}"))
        elif line == "Glossary" and glossary is None:
            glossary = i
            starts.append((i, "Glossary: the list of entries"))
        elif glossary is not None and re.match(r"^  ([0A-Z])$", line):
            letter = line.strip()
            title = "Glossary: 0-9 and symbols" if letter == "0" else f"Glossary: {letter}"
            if all(t != title for _, t in starts):
                starts.append((i, title))
        elif m := re.match(r"^Appendix ([A-C])\. (.*)$", line):
            starts.append((i, f"Appendix {m.group(1)}. {m.group(2)}"))
        elif line == "Bibliography":
            starts.append((i, "Bibliography"))
    return starts


def convert(line):
    """One source line as the publisher's input: a list of lines."""
    if not line.strip():
        return [""]
    indent = len(line) - len(line.lstrip(" "))
    text = line.strip(" ")
    if indent == BASE_INDENT or indent == 0:
        return [text]  # paragraph text: the publisher joins and wraps it
    keep = " " * max(1, indent - BASE_INDENT)  # preformatted: starts with a blank
    if len(keep) + len(text) <= WIDTH:
        return [keep + text]
    return textwrap.wrap(text, width=WIDTH, initial_indent=keep, subsequent_indent=keep,
                         break_on_hyphens=False, drop_whitespace=True)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: prepare_text.py OUTDIR")
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for old in out.glob("*.txt"):
        old.unlink()
    lines = read_source(SOURCE)
    starts = chapter_starts(lines)
    bounds = [s for s, _ in starts] + [len(lines)]
    for n, (start, title) in enumerate(starts, 1):
        body = []
        for line in lines[start + 1:bounds[n]]:
            body.extend(convert(line))
        text = f"Title: {title[:54]}\n" + "\n".join(body).strip("\n") + "\n"
        (out / f"{n:02d}.txt").write_text(text, encoding="utf-8")
    print(f"{len(starts)} chapters from {SOURCE}")


if __name__ == "__main__":
    main()
