// The page around the viewer: the book it shows (embedded in the page as #lumeno-book, or a
// file the reader picks), the form's rows, keys and clicks, the browser's storage, and each
// start of the book as a fresh run of the viewer's program.
"use strict";
(() => {
  const ROWS = 25;
  const COLS = 80;
  const SLICE = 64 * 1024;
  const body = document.body;
  const screen = document.getElementById("screen");
  const rows = Array.from(screen.children);
  const cursor = document.getElementById("cursor");
  const reason = document.getElementById("reason");
  const reader = document.getElementById("reader");
  const end = document.getElementById("end");
  const report = document.getElementById("report");
  const logBox = document.getElementById("log");
  const logText = document.getElementById("log-text");
  const probe = document.getElementById("probe");
  const HEX = "0123456789abcdef";

  // Keys by KeyboardEvent.key, named as the viewer names them.
  const KEYS = {
    ArrowUp: "Up", ArrowDown: "Down", ArrowLeft: "Left", ArrowRight: "Right",
    PageUp: "PgUp", PageDown: "PgDn", Home: "Home", End: "End", Tab: "Tab",
    Enter: "Enter", Escape: "Esc", Backspace: "BSpace", Insert: "Ins", Delete: "Del",
    F1: "F1", F2: "F2", F3: "F3", F4: "F4", F5: "F5", F6: "F6",
    F7: "F7", F8: "F8", F9: "F9", F10: "F10", F11: "F11", F12: "F12",
  };

  // The book: {length, bytes} held whole, {length, file, slices} read a slice at a time, or
  // {length, decode, slices} a web book's base64 decoded a slice at a time;
  // features: the publisher's feature bits where a web book says them, -1 for any other
  // book, whose viewer notes hold them.
  let book = null;
  let refused = null;
  let features = -1;
  let run = null;  // this start of the book: its queue of input and the one waiting on it
  let logKey = "lumeno-log/";
  let embedded = false;  // the page holds its book, rather than being the reader page
  let pressed = false;  // a button went down on the form and has not come up yet

  function bytesText(module, ptr, size) {
    let text = "";
    for (let i = 0; i < size; i += 8192) {
      text += String.fromCharCode.apply(null, module.HEAPU8.subarray(ptr + i, ptr + Math.min(size, i + 8192)));
    }
    return text;
  }

  const ALT = 4;
  function modifiers(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
  }

  function queue(event) {
    if (!run) return;
    run.events.push(event);
    if (run.wake) {
      const wake = run.wake;
      run.wake = null;
      wake();
    }
  }

  // The viewer's side of the page, for one run.
  function makeHost(module) {
    return {
      hasBook: () => book !== null && refused === null,
      bookLength: () => (book ? book.length : 0),
      bookPicked: () => Boolean(book && book.picked),
      bookFeatures: () => features,
      // The error log is kept for the book by its trailer's name, as the viewer reads it.
      setBookKey(key) {
        logKey = "lumeno-log/" + key;
      },
      refuseBook(why) {
        refused = why;
        reason.textContent = why;
        reason.hidden = false;
        fit();
      },
      readHeld(offset, out) {
        const stop = Math.min(book.length, offset + out.length);
        if (stop <= offset) return 0;
        if (book.bytes) {
          out.set(book.bytes.subarray(offset, stop));
          return stop - offset;
        }
        const first = Math.floor(offset / SLICE);
        const last = Math.floor((stop - 1) / SLICE);
        for (let s = first; s <= last; ++s) {
          if (book.slices.has(s)) continue;
          // A page's own book is decoded as it is first read; a file's slices are read first.
          const decoded = book.decode && !book.picked ? book.decode(s) : null;
          if (!decoded) return -1;
          keepSlice(s, decoded, first, last);
        }
        for (let at = offset; at < stop;) {
          const s = Math.floor(at / SLICE);
          const slice = book.slices.get(s);
          const from = at - s * SLICE;
          const n = Math.min(slice.length - from, stop - at);
          out.set(slice.subarray(from, from + n), at - offset);
          at += n;
        }
        return stop - offset;
      },
      async readSlices(offset, size) {
        // A page's own slice that did not decode is damaged: nothing more to read.
        if (!book.file && !(book.decode && book.picked)) return -1;
        const stop = Math.min(book.length, offset + size);
        const first = Math.floor(offset / SLICE);
        const last = Math.floor((stop - 1) / SLICE);
        try {
          for (let s = first; s <= last; ++s) {
            if (book.slices.has(s)) continue;
            let bytes;
            if (book.decode) {
              bytes = await book.decode(s);
              if (!bytes) return -1;
            } else {
              const part = book.file.slice(s * SLICE, Math.min(book.length, (s + 1) * SLICE));
              bytes = new Uint8Array(await part.arrayBuffer());
            }
            keepSlice(s, bytes, first, last);
          }
          return 0;
        } catch (e) {
          return -1;
        }
      },
      bytesText: (ptr, size) => bytesText(module, ptr, size),
      storedText(key) {
        try {
          return window.localStorage.getItem(key);
        } catch (e) {
          return null;
        }
      },
      // 0 kept, 1 the storage is full, 2 the page has none.
      storeText(key, text) {
        try {
          window.localStorage.setItem(key, text);
          return 0;
        } catch (e) {
          return e && e.name === "QuotaExceededError" ? 1 : 2;
        }
      },
      appendLog(text) {
        const kept = this.storedText(logKey) || "";
        // The newest entries, within what any browser's storage holds for a page.
        const all = (kept + text).slice(-65536);
        const answer = this.storeText(logKey, all);
        if (answer === 0) run.logged = true;
        return answer;
      },
      download(name, bytes) {
        const url = URL.createObjectURL(new Blob([bytes], { type: "text/plain;charset=utf-8" }));
        const link = document.createElement("a");
        link.href = url;
        link.download = name;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(url), 10000);
      },
      showRow(row, text, runs) {
        const glyphs = Array.from(text);
        const spans = [];
        for (let i = 0, col = 0; i < runs.length; i += 2) {
          const span = document.createElement("span");
          span.className = "f" + HEX[runs[i + 1] >> 4] + " b" + HEX[runs[i + 1] & 15];
          span.textContent = glyphs.slice(col, col + runs[i]).join("");
          col += runs[i];
          spans.push(span);
        }
        rows[row].replaceChildren(...spans);
      },
      frameShown(row, col) {
        screen.dataset.frames = String(Number(screen.dataset.frames) + 1);
        cursorAt = row >= 0 && col >= 0 ? { row, col } : null;
        placeCursor();
        if (body.dataset.lumeno !== "running") {
          body.dataset.lumeno = "running";
          reader.hidden = true;
          if (!firstScreenMarked) {
            firstScreenMarked = true;
            performance.mark("lumeno-first-screen");
          }
        }
      },
      takeEvent(out, namePtr, nameSize) {
        const event = run.events.shift();
        if (!event) return 0;
        out[4] = event.mods;
        if (event.key) {
          module.stringToUTF8(event.key, namePtr, nameSize);
          return 1;
        }
        if (event.ch !== undefined) {
          out[0] = event.ch;
          return 2;
        }
        if (event.turn !== undefined) {
          out[0] = event.turn;
          out[2] = event.row;
          out[3] = event.col;
          return 4;
        }
        out[0] = event.action;
        out[1] = event.button;
        out[2] = event.row;
        out[3] = event.col;
        return 3;
      },
      eventQueued: () => new Promise((wake) => { run.wake = wake; }),
      leaveForm() {
        document.getElementById("frame").hidden = true;
        cursorAt = null;
        placeCursor();
      },
      clearPlain() {
        report.textContent = "";
      },
      addPlain(text) {
        report.textContent += text;
      },
      programEnded(exitCode) {
        const log = this.storedText(logKey);
        logBox.hidden = !(run.logged && log);
        logText.value = log || "";
        ended(exitCode);
      },
    };
  }
  let firstScreenMarked = false;
  let cursorAt = null;  // the cell the screen wants the cursor in, if any

  // An underline in the cell, blinking, over the form.
  function placeCursor() {
    cursor.hidden = cursorAt === null;
    if (!cursorAt) return;
    cursor.style.left = cursorAt.col * cell.width + "px";
    cursor.style.top = (cursorAt.row + 0.85) * cell.height + "px";
    cursor.style.width = cell.width + "px";
    cursor.style.height = Math.max(1, cell.height * 0.15) + "px";
  }

  // The run is over: the report below where the form was, and the ways on from it.
  function ended(exitCode) {
    document.getElementById("frame").hidden = true;
    cursorAt = null;
    placeCursor();
    end.hidden = false;
    end.dataset.exitCode = String(exitCode);
    body.dataset.lumeno = "report";
    // The reader page offers another book too.
    reader.hidden = embedded;
    run = null;
    document.getElementById("again").focus();
  }

  // One start of the book: a fresh run of the viewer's program with the form in the page.
  function start() {
    // Keys are the form's now: none may reach the file input or the button on the way.
    if (document.activeElement && document.activeElement !== body) document.activeElement.blur();
    end.hidden = true;
    report.textContent = "";
    for (const row of rows) row.replaceChildren();
    document.getElementById("frame").hidden = false;
    logKey = "lumeno-log/";
    run = { events: [], wake: null, logged: false };
    const module = {};
    module.host = makeHost(module);
    module.print = () => {};
    module.printErr = (text) => console.error(text);
    // What the other systems' viewers say on an exception that nobody caught.
    module.onAbort = () => {
      report.textContent = "lumeno: ended by an exception that was not handled\n";
      logBox.hidden = true;
      ended(255);
    };
    fit();
    LumenoViewer(module);
  }

  // Keys: those the viewer knows, kept from the browser; everything else (copying with
  // Ctrl+C among them) left to it.
  function onKey(event) {
    if (!run || event.isComposing || event.metaKey) return;
    const mods = modifiers(event);
    // AltGr (Ctrl+Alt to the browser on some systems) types the characters it is for.
    const altGraph = event.getModifierState && event.getModifierState("AltGraph");
    let named = KEYS[event.key];
    if (named === "Tab" && event.shiftKey) named = "BTab";
    let queued = null;
    if (named) {
      queued = { key: named, mods };
    } else if (altGraph && Array.from(event.key).length === 1) {
      queued = { ch: event.key.codePointAt(0), mods: 0 };
    } else if (event.altKey && !event.ctrlKey && /^Key[A-Z]$/.test(event.code)) {
      // By the key's place, so that Option+M on a Mac (which types a letter of its own)
      // is Alt+M as on a PC.
      const letter = event.code.charCodeAt(3);
      queued = { ch: event.shiftKey ? letter : letter + 32, mods: ALT };
    } else if (event.altKey && !event.ctrlKey && /^Digit[0-9]$/.test(event.code)) {
      queued = { ch: event.code.charCodeAt(5), mods: ALT };
    } else if (!event.ctrlKey && Array.from(event.key).length === 1) {
      // A character says its Shift itself, as a terminal's do.
      queued = { ch: event.key.codePointAt(0), mods: 0 };
    }
    if (!queued) return;
    event.preventDefault();
    queue(queued);
  }

  function cellOf(event) {
    const box = screen.getBoundingClientRect();
    const col = Math.floor(((event.clientX - box.left) / box.width) * COLS);
    const row = Math.floor(((event.clientY - box.top) / box.height) * ROWS);
    return { row: Math.min(ROWS - 1, Math.max(0, row)), col: Math.min(COLS - 1, Math.max(0, col)) };
  }

  // Left and right buttons on cells; a tap comes as the left button.
  function onPointer(event, action) {
    if (!run || (event.button !== 0 && event.button !== 2)) return;
    if (action === 1 && !pressed) return;
    pressed = action === 0;
    const at = cellOf(event);
    queue({ action, button: event.button === 2 ? 2 : 1, row: at.row, col: at.col, mods: modifiers(event) });
  }

  // The wheel by notches: a mouse's notch is about 100 pixels (more or less by browser and
  // zoom), 3 lines or a page, each at least one turn; a touch pad's small steps add up.
  const NOTCH = [100, 3, 1];
  let wheelRest = 0;
  function onWheel(event) {
    if (!run) return;
    event.preventDefault();
    const steps = event.deltaY / NOTCH[event.deltaMode];
    let turns = 0;
    if (Math.abs(steps) >= 0.5) {
      turns = Math.sign(steps) * Math.max(1, Math.round(Math.abs(steps)));
      wheelRest = 0;
    } else {
      wheelRest += steps;
      turns = Math.trunc(wheelRest);
      wheelRest -= turns;
    }
    const at = cellOf(event);
    for (let i = 0; i < Math.abs(turns); ++i) {
      queue({ turn: turns > 0 ? 1 : 0, row: at.row, col: at.col, mods: modifiers(event) });
    }
  }

  // Where the box glyphs' ink stands, per pixel of font size: its top above the baseline
  // and its whole height, measured unrounded by a canvas in the form's font; null where no
  // canvas measures it.
  function boxInk() {
    const context = document.createElement("canvas").getContext("2d");
    if (!context) return null;
    context.font = "100px " + getComputedStyle(screen).fontFamily;
    const ink = context.measureText("\u2502\u2588");
    const height = ink.actualBoundingBoxAscent + ink.actualBoundingBoxDescent;
    return height > 0 ? { ascent: ink.actualBoundingBoxAscent / 100, height: height / 100 } : null;
  }

  // The cell's size for the font as fitted; the screen fills the window keeping its
  // 80x25 shape, and the rows meet, so that box glyphs join up.
  const cell = { width: 8, height: 16 };
  function fit() {
    probe.style.fontSize = "100px";
    probe.style.letterSpacing = "0px";
    probe.style.lineHeight = "";
    // A letter's advance: every glyph of a monospace font has it, the box glyphs too.
    probe.textContent = "M".repeat(COLS);
    const natural = probe.getBoundingClientRect();
    const width = natural.width / COLS;
    const height = natural.height;
    const free = {
      width: window.innerWidth,
      // Room for the line below the form that says why a file is no book.
      height: window.innerHeight - (reason.hidden ? 0 : reason.offsetHeight + 16),
    };
    const scale = Math.min(free.width / (COLS * width), free.height / (ROWS * height));
    // A row is a whole number of pixels, and the font's own line as high as a row: the
    // browser puts text on whole pixels, so that in rows of a fraction's height the glyphs
    // would stand a pixel higher in some rows than in others.
    const pixel = 1 / (window.devicePixelRatio || 1);
    cell.height = Math.max(1, Math.floor(height * scale));
    let size = (100 * cell.height) / height;
    cell.width = (width * size) / 100;
    let lineHeight = cell.height;
    // The browser rounds the font's ascent and descent, so that at some sizes a box glyph
    // falls short of its row by a pixel and lines show gaps: the glyphs' ink is made a
    // device pixel taller than the row instead, half a pixel over each edge, where the
    // rows cut it, and the baseline moved to put it there.
    const ink = boxInk();
    const margin = Math.max(pixel, cell.height / 32);
    if (ink) {
      size = (cell.height + 2 * margin) / ink.height;
      probe.style.fontSize = size + "px";
      probe.style.lineHeight = cell.height + "px";
      const mark = document.createElement("span");
      mark.style.display = "inline-block";
      mark.style.height = "0px";
      probe.replaceChildren("M", mark);
      const baseline = mark.getBoundingClientRect().bottom - probe.getBoundingClientRect().top;
      lineHeight = cell.height + 2 * (ink.ascent * size - margin - baseline);
      probe.style.lineHeight = "";
      probe.textContent = "M".repeat(COLS);
    }
    // The glyphs' advance at this size, whatever the font's hinting makes of it, spaced out
    // to the cell's width.
    probe.style.fontSize = size + "px";
    const advance = probe.getBoundingClientRect().width / COLS;
    screen.style.fontSize = size + "px";
    screen.style.lineHeight = lineHeight + "px";
    screen.style.letterSpacing = cell.width - advance + "px";
    for (const row of rows) {
      row.style.height = cell.height + "px";
      row.style.width = cell.width * COLS + "px";
    }
    // In the middle of the window's height too, on a whole device pixel.
    const spare = free.height - ROWS * cell.height;
    document.getElementById("frame").style.marginTop = Math.floor(spare / 2) + "px";
    placeCursor();
  }

  // The slices read last stay, so that a book of any size takes little memory; the slices
  // of the read at hand (first to last) are never the ones let go.
  const KEPT_SLICES = 256;
  function keepSlice(s, bytes, first, last) {
    book.slices.set(s, bytes);
    if (book.slices.size <= KEPT_SLICES) return;
    for (const old of book.slices.keys()) {
      if (old < first || old > last) {
        book.slices.delete(old);
        return;
      }
    }
  }

  function isSpace(code) {
    return code === 32 || (code >= 9 && code <= 13);
  }

  // A web book's base64 as its page holds it, decoded a slice at a time as the viewer reads
  // it, so that a large book opens as fast as a small one. The publisher writes lines of one
  // length, a multiple of 4, so that where any byte's characters stand is known without
  // reading those before. `head` and `tail` are the text's first and last characters (the
  // whole text for a page's own book), `size` its length, and `read(from, to)` any part of
  // it, at once or as a promise. Null where the lines are not of one length as far as head
  // and tail show, or the text is no base64. A slice that does not decode is damaged, and
  // gives null.
  function base64Book(head, tail, size, read) {
    let lead = 0;
    while (lead < head.length && isSpace(head.charCodeAt(lead))) ++lead;
    let end = size;
    const inTail = (at) => tail.charCodeAt(at - size + tail.length);
    while (end > size - tail.length && isSpace(inTail(end - 1))) --end;
    if (lead === head.length && head.length < size) return null;
    if (end <= lead) return { length: 0, bytes: new Uint8Array(0) };
    let width = lead;
    while (width < head.length && !isSpace(head.charCodeAt(width))) ++width;
    width -= lead;
    let gap = lead + width;
    while (gap < head.length && isSpace(head.charCodeAt(gap))) ++gap;
    gap -= lead + width;
    if (lead + width + gap >= head.length && end > head.length) return null;
    if (width % 4 !== 0) return null;
    const step = width + gap;
    // Each line as long as the first, whitespace after each, where head and tail show it.
    const lineEnds = (text, from, to) => {
      const first = Math.max(0, Math.ceil((from - lead - width) / step));
      for (let at = lead + width + first * step; at < Math.min(to, end); at += step) {
        if (at - 1 >= from && isSpace(text.charCodeAt(at - 1 - from))) return false;
        if (!isSpace(text.charCodeAt(at - from))) return false;
      }
      return true;
    };
    if (gap > 0 && !(lineEnds(head, 0, head.length) && lineEnds(tail, size - tail.length, size))) {
      return null;
    }
    const spread = end - lead;
    const chars = gap === 0 ? spread : Math.floor(spread / step) * width + (spread % step);
    if (chars % 4 !== 0) return null;
    const padding = inTail(end - 1) !== 61 ? 0 : inTail(end - 2) === 61 ? 2 : 1;  // "="
    const length = (chars / 4) * 3 - padding;
    const place = (c) => (gap === 0 ? lead + c : lead + Math.floor(c / width) * step + (c % width));
    function bytesOf(plain, skip, size) {
      const bytes = new Uint8Array(size);
      for (let i = 0; i < size; ++i) bytes[i] = plain.charCodeAt(skip + i);
      return bytes;
    }
    function decode(s) {
      const from = s * SLICE;
      const stop = Math.min(length, from + SLICE);
      const group = Math.floor(from / 3);
      const c0 = group * 4;
      const c1 = Math.ceil(stop / 3) * 4;
      const piece = read(place(c0), place(c1 - 1) + 1);
      const decoded = (text) => {
        const plain = gap > 0 ? text.replace(/\s+/g, "") : text;
        if (plain.length !== c1 - c0) return null;
        try {
          return bytesOf(atob(plain), from - group * 3, stop - from);
        } catch (e) {
          return null;
        }
      };
      return typeof piece === "string" ? decoded(piece) : piece.then(decoded, () => null);
    }
    return { length, decode, slices: new Map() };
  }

  // A page's own book: its lines checked whole; other lines lose their whitespace first.
  function embeddedBook(text) {
    const read = (from, to) => text.slice(from, to);
    const book = base64Book(text, text, text.length, read);
    if (book) return book;
    const plain = text.replace(/\s+/g, "");
    const taken = base64Book(plain, plain, plain.length, (from, to) => plain.slice(from, to));
    if (!taken) throw new Error("not base64");
    return taken;
  }

  // The book in a picked web page, as the publisher writes it: its base64 right before the
  // last </body>, read from the file a slice at a time. Null where the page is laid out
  // otherwise (the whole page is read then).
  const BOOK_TAG = '<script type="application/octet-stream" id="lumeno-book"';
  async function pickedWebBook(file) {
    // A character for each byte, so that places in the text are places in the file.
    const bytewise = new TextDecoder("windows-1252");
    const textAt = async (from, to) => bytewise.decode(await file.slice(from, to).arrayBuffer());
    const ending = await textAt(Math.max(0, file.size - SLICE), file.size);
    const closing = ending.search(/<\/script>\s*<\/body>\s*<\/html>\s*$/i);
    if (closing < 0) return null;
    const stop = file.size - ending.length + closing;
    // The tag comes after the viewer's program, within the reader page's size.
    const opening = await textAt(0, Math.min(stop, 2 << 20));
    const at = opening.lastIndexOf(BOOK_TAG);
    if (at < 0) return null;
    const tagEnd = opening.indexOf(">", at);
    if (tagEnd < 0) return null;
    const element = new DOMParser().parseFromString(opening.slice(at, tagEnd + 1), "text/html")
      .getElementById("lumeno-book");
    const start = tagEnd + 1;
    const size = stop - start;
    const head = await textAt(start, start + Math.min(size, SLICE));
    const tail = await textAt(stop - Math.min(size, SLICE), stop);
    const book = base64Book(head, tail, size, (from, to) => textAt(start + from, start + to));
    if (book) book.features = element ? featuresOf(element) : 0;
    return book;
  }

  // A web book's features as its script element says them (decimal bits); none where it
  // says nothing, its program part being empty.
  function featuresOf(element) {
    const said = element.getAttribute("data-features");
    return said !== null && /^[0-9]{1,10}$/.test(said) ? Number(said) >>> 0 : 0;
  }

  // A book file as picked: a web book is an HTML page holding its image; any other file is
  // read as it is, records counted from its first byte, whatever program part it carries.
  async function openPicked(file) {
    refused = null;
    features = -1;
    reason.hidden = true;
    const head = new Uint8Array(await file.slice(0, 512).arrayBuffer());
    const lead = String.fromCharCode.apply(null, head).replace(/^(\xEF\xBB\xBF)?\s*/, "").slice(0, 15).toLowerCase();
    if (lead.startsWith("<!doctype html") || lead.startsWith("<html") || /\.html?$/i.test(file.name)) {
      let why = null;
      try {
        book = await pickedWebBook(file);
        if (book) {
          features = book.features;
        } else {
          const page = new DOMParser().parseFromString(await file.text(), "text/html");
          const element = page.getElementById("lumeno-book");
          if (!element) {
            why = "The web page holds no book.";
          } else {
            book = embeddedBook(element.textContent);
            features = featuresOf(element);
          }
        }
        if (book) book.picked = true;
      } catch (e) {
        why = "The web page's book is not readable base64.";
      }
      if (why) {
        book = { length: 0, bytes: new Uint8Array(0), picked: true };
        refused = why;
        reason.textContent = why;
        reason.hidden = false;
      }
    } else {
      book = { length: file.size, file, slices: new Map(), picked: true };
    }
    start();
  }

  function pickPage() {
    body.dataset.lumeno = "reader";
    reader.hidden = false;
    document.getElementById("frame").hidden = true;
    const input = document.getElementById("book-file");
    input.addEventListener("change", () => {
      if (input.files.length > 0 && !run) openPicked(input.files[0]);
      input.value = "";  // the same file picked again is a change too
    });
    body.addEventListener("dragover", (event) => event.preventDefault());
    body.addEventListener("drop", (event) => {
      event.preventDefault();
      const files = event.dataTransfer && event.dataTransfer.files;
      if (files && files.length > 0 && !run) openPicked(files[0]);
    });
  }

  function begin() {
    window.addEventListener("keydown", onKey);
    screen.addEventListener("pointerdown", (event) => onPointer(event, 0));
    // A button let go outside the form still comes up, on the nearest cell.
    window.addEventListener("pointerup", (event) => onPointer(event, 1));
    screen.addEventListener("contextmenu", (event) => event.preventDefault());
    screen.addEventListener("wheel", onWheel, { passive: false });
    window.addEventListener("resize", fit);
    document.getElementById("again").addEventListener("click", start);
    document.getElementById("copy-log").addEventListener("click", () => {
      logText.select();
      if (navigator.clipboard) navigator.clipboard.writeText(logText.value).catch(() => {});
    });
    const element = document.getElementById("lumeno-book");
    embedded = element !== null;
    if (!embedded) {
      pickPage();
      return;
    }
    try {
      book = embeddedBook(element.textContent);
      features = featuresOf(element);
    } catch (e) {
      book = { length: 0, bytes: new Uint8Array(0) };
      refused = "The page's book is not readable base64.";
      reason.textContent = refused;
      reason.hidden = false;
    }
    start();
  }

  if (document.readyState === "loading") {
    document.addEventListener("DOMContentLoaded", begin);
  } else {
    begin();
  }
})();
