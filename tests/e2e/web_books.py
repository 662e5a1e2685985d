"""Books for the web edition's tests: the records a web book carries, put back into its
page after a change, and the same records behind other programs than a viewer (a DOS
program, as the books of the format's first system carried)."""

import base64
import os
import re
import struct

from viewer_books import DIRECTORY_RECORD, PAGE_RECORD

READER_PAGE = os.environ.get("LUMENO_READER_PAGE", "")
SAMPLE_WEB = os.environ.get("LUMENO_SAMPLE_BOOK_WEB", "")

_BOOK_SCRIPT = re.compile(
    rb'<script type="application/octet-stream" id="lumeno-book"[^>]*>([A-Za-z0-9+/=\s]*)'
    rb'</script>\s*(?=</body>(?![\s\S]*</body>))')


def web_records(path) -> bytes:
    """The book file image inside a web book: its records from byte 0, the trailer last."""
    with open(path, "rb") as f:
        page = f.read()
    found = _BOOK_SCRIPT.search(page)
    assert found, "%s carries no book before its last </body>" % path
    return base64.b64decode(b"".join(found.group(1).split()), validate=True)


def replace_web_records(path, records: bytes):
    """Puts other records into the web book at `path`."""
    replace_web_text(path, b"\n" + base64.encodebytes(records))


def replace_web_text(path, text: bytes):
    """Puts `text` into the web book at `path` where its base64 stands."""
    with open(path, "rb") as f:
        page = f.read()
    found = _BOOK_SCRIPT.search(page)
    assert found, "%s carries no book" % path
    with open(path, "wb") as f:
        f.write(page[:found.start(1)] + text + page[found.end(1):])


def uneven_lines(text: bytes) -> bytes:
    """Base64 `text` in lines of many lengths, as no publisher writes it."""
    lines, at = [], 0
    for n in range(len(text)):
        width = 5 + n * 37 % 101
        lines.append(text[at:at + width])
        at += width
        if at >= len(text):
            break
    return b"\n  ".join(lines) + b"\n"


def patch_record(records: bytes, position: int, offset: int, value: int) -> bytes:
    """Sets a 32-bit field of the chapter record at list position `position` (from 1)."""
    directory_base = struct.unpack_from("<i", records, len(records) - DIRECTORY_RECORD)[0]
    at = (directory_base + position - 1) * DIRECTORY_RECORD + offset
    return records[:at] + struct.pack("<i", value) + records[at + 4:]


# A DOS program that says what the file is and ends: push cs, pop ds, mov dx to the text,
# print it (int 21h, ah 9) and end (int 21h, ax 4C00h).
_DOS_CODE = bytes.fromhex("0e1fba0e00b409cd21b8004ccd21")
_DOS_TEXT = b"This is a Lumeno book: open it on the reader page.\r\n$"


def dos_stub() -> bytes:
    """An MZ executable of exactly one page record, so that records behind it stay on
    their boundaries."""
    header = struct.pack("<2s13H", b"MZ", PAGE_RECORD % 512, (PAGE_RECORD + 511) // 512,
                         0, 2, 0, 0xFFFF, 0, 0x100, 0, 0, 0, 0x1C, 0)
    stub = header.ljust(32, b"\0") + _DOS_CODE + _DOS_TEXT
    assert len(stub) <= PAGE_RECORD
    return stub.ljust(PAGE_RECORD, b"\0")


def behind_program(records: bytes, program: bytes) -> bytes:
    """The records of a web book (from byte 0) behind `program`, whose length is a whole
    number of page records: every record number moves on by as many records."""
    assert len(program) % PAGE_RECORD == 0
    pages = len(program) // PAGE_RECORD
    directories = len(program) // DIRECTORY_RECORD
    data = bytearray(records)
    trailer = len(data) - DIRECTORY_RECORD
    directory_base, total, first_page_base = struct.unpack_from("<iii", data, trailer)
    count = struct.unpack_from("<i", data, trailer + 68)[0]
    for k in range(1, count + 1):
        at = (directory_base + k - 1) * DIRECTORY_RECORD
        page_base, next_page_base = struct.unpack_from("<ii", data, at)
        struct.pack_into("<ii", data, at, page_base + pages, next_page_base + pages)
    struct.pack_into("<iii", data, trailer, directory_base + directories, total,
                     first_page_base + pages)
    return program + bytes(data)
