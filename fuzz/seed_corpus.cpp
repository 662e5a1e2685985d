// Writes the seed corpora of the fuzzers into a directory: <dir>/book, <dir>/keys,
// <dir>/viewer, <dir>/terminal, <dir>/terminfo_keys, <dir>/publish, <dir>/encodings and
// <dir>/warnings. Books come from the tests' book builder, as published and damaged in the ways
// that matter: cut short, fields at their edges, special codes with blanks. Terminfo entries come
// from this machine's database and
// chapter texts from the sample book's sources (the optional second argument), where there are any.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <optional>
#include <string>
#include <vector>

#include "book/record_layout.h"
#include "book_writer/book.h"
#include "book_writer/book_image.h"
#include "book_writer/book_layout.h"
#include "book_writer/record_encoding.h"
#include "common/test_book.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
namespace bw = lumeno::book_writer;
namespace directory = lumeno::book::directory_layout;
using Bytes = std::vector<std::uint8_t>;

using lumeno::testing::ChapterPlace;

// A small viewer stand-in, and on every page a line of bytes that are no plain text.
lumeno::testing::BookLook SeedLook() {
  return {
      .viewer = std::string(40, 'V'),
      .title = "Seed Book",
      .copyright = "(c) Seeds",
      .id = "SEED",
      .chapterTitle =
          [](const ChapterPlace& at) { return "Chapter " + std::to_string(at.position); },
      .pageLines =
          [](const ChapterPlace&, int page) {
            return std::vector<std::string>{"page " + std::to_string(page), "\x01\x02\x7f\xff\xb0"};
          },
  };
}

void Write(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The byte offset of `field` in the record that starts at `record`.
std::int64_t At(std::int64_t record, lumeno::book::Field field) {
  return record + static_cast<std::int64_t>(field.offset);
}

Bytes Patched(const bw::Book& book, std::int64_t offset, std::int32_t value) {
  Bytes bytes = bw::BuildImage(book);
  bw::PutInt32(bytes, static_cast<std::size_t>(offset), value);
  return bytes;
}

std::vector<Bytes> Books() {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const lumeno::testing::BookLook look = SeedLook();
  const bw::Book plain = lumeno::testing::BuildBook(look, {{"", 2}, {"", 1}, {"", 3}});
  const bw::Book special =
      lumeno::testing::BuildBook(look, {{"-C", 1}, {"X", 2}, {"ZZ", 1}, {"", 1}});
  const bw::Layout layout = bw::ComputeLayout(plain);
  const std::int64_t chapter1 = layout.ChapterRecordOffset(1);
  const std::int64_t trailer = layout.trailerOffset;

  std::vector<Bytes> books{Bytes{},
                           Bytes(69, 0),
                           Bytes(70, 0),
                           Bytes(directory::kLength, ' '),
                           bw::BuildImage(plain),
                           bw::BuildImage(special)};
  for (const std::int32_t count : {0, -1, 100, 32767, 65536 + 2}) {
    books.push_back(Patched(plain, At(chapter1, directory::kPageCount), count));
  }
  for (const std::int32_t base : {-1, -2, kMax - 1, kMax}) {
    books.push_back(Patched(plain, chapter1, base));
  }
  for (const std::int32_t base : {-3, 0, 1'000'000, kMax}) {
    books.push_back(Patched(plain, trailer, base));
  }
  for (const std::int32_t count : {0, -5, 32767, 40000, kMax}) {
    books.push_back(Patched(plain, At(trailer, directory::kChapterRecordCount), count));
  }
  Bytes codes = bw::BuildImage(plain);
  bw::PutText(codes, static_cast<std::size_t>(trailer) + directory::kSpecialCodes.offset,
              directory::kSpecialCodes.width, " A B  C");
  books.push_back(codes);
  Bytes cut = bw::BuildImage(plain);
  cut.resize(cut.size() - 200);
  books.push_back(cut);
  return books;
}

std::vector<std::string> KeySequences() {
  return {
      "\x1b[A\x1b[B\x1b[C\x1b[D",
      "\x1b[1;5C\x1b[1;2A\x1b[3~\x1b[5~\x1b[6~",
      "\x1bOP\x1bOm\x1bOM",
      "\x1b[[A\x1b[[E",
      "\x1b[<0;10;5M\x1b[<0;10;5m\x1b[<2;80;25M",
      "\x1b[M !!\x1b[M#!!",
      "\x1bm\x1b\x1b\x1b",
      "\xc3\xa9\xe2\x94\x80\xf0\x9f\x98\x80",
      "\t\r\x7f\x08\x01\x1a\x1c\x1f",
      "\x1b[",
      "\x1b[<64;1;1M\x1b[<35;3;3M",
      "\x1b[200~text\x1b[201~",
      "\x1b[?1;2c\x1b]0;t\x07",
  };
}

std::vector<std::string> Scripts() {
  // Three bytes per event: a key (first byte below 0x80: key number, modifiers, character)
  // or a mouse report (0x80 | release | right << 1, row, column).
  auto key = [](int kind, int mods = 0, int ch = 0) {
    return std::string{static_cast<char>(kind), static_cast<char>(mods << 5),
                       static_cast<char>(ch)};
  };
  auto mouse = [](int flags, int row, int col) {
    return std::string{static_cast<char>(0x80 | flags), static_cast<char>(row),
                       static_cast<char>(col)};
  };
  const int kChar = 0, kEnter = 1, kEsc = 2, kTab = 3, kDown = 7, kLeft = 8, kF1 = 16;
  return {
      key(kDown) + key(kDown) + key(kLeft) + key(kEnter) + key(kEsc) + key(kEnter),
      key(kTab) + key(kDown) + key(kEnter) + key(kChar, 0, '-') + key(kChar, 0, '\''),
      mouse(0, 5, 10) + mouse(1, 5, 10) + mouse(2, 6, 4) + mouse(3, 6, 4) + mouse(0, 3, 10) +
          mouse(1, 3, 10),
      key(kChar, 4, 'm') + key(kDown) + key(kEnter) + key(kF1) + key(kEsc) + mouse(0, 0, 2),
  };
}

// The terminal fuzzer's inputs: the kind in the first byte's low bits, how it is drawn in
// the others.
// A compiled terminfo entry ("x/xterm") from the first of this machine's databases that holds
// it; nothing where none does.
std::optional<std::string> InstalledEntry(const char* entry) {
  for (const char* database : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    std::ifstream in(fs::path(database) / entry, std::ios::binary);
    if (!in) continue;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  return std::nullopt;
}

std::vector<std::string> TerminalInputs() {
  enum : char { kTerminfo = 0, kName = 1, kAnswers = 2, kLineDrawing = 3 };
  std::vector<std::string> inputs;
  // Legacy and 32-bit numbers, with and without extended capabilities.
  const char* entries[] = {"x/xterm",           "x/xterm-256color", "x/xterm-direct", "l/linux",
                           "v/vt100",           "v/vt220",          "s/screen",       "d/dumb",
                           "s/screen-256color", "t/tmux-256color"};
  char drawing = 0;
  for (const char* entry : entries) {
    if (const std::optional<std::string> bytes = InstalledEntry(entry)) {
      inputs.push_back(std::string(1, static_cast<char>(kTerminfo | (drawing++ % 16) << 2)) +
                       *bytes);
    }
  }
  for (const char* name : {"xterm", "xterm-256color", "xterm-direct", "screen.xterm-256color",
                           "tmux-256color", "linux", "vt100", "vt220", "rxvt-unicode-256color",
                           "xterm-kitty", "foot", "dumb", "", "ansi", "screen-16color"}) {
    inputs.push_back(std::string(1, static_cast<char>(kName | (drawing++ % 16) << 2)) + name);
  }
  for (const char* answers :
       {"\033[5;1R\033[5;2R", "\033[5;1R\033[5;3R", "x\033[1;1R\033[[A\033[1;1R",
        "\033[12;80R\033[13;1R", "\033[1;79R\033[1;80R\033[2;1R", "\033[;1R\033[1;2R",
        "\033]4;255;rgb:eeee/eeee/eeee\033\\\033P>|XTerm(379)\033\\\033[?64;1;2c",
        "\033P1+r636F6C6F7273=323536;524742=382F382F38\033\\\033P0+r\033\\\033[?1;2c"}) {
    inputs.push_back(std::string(1, kAnswers) + answers);
  }
  std::string text;
  for (int byte = 0; byte < 256; ++byte) text += static_cast<char>(byte);
  const std::string vt100 = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  for (const int charset : {0, 1, 2}) {
    inputs.push_back(std::string(1, static_cast<char>(kLineDrawing | charset << 2)) +
                     static_cast<char>(vt100.size()) + vt100 + text);
    inputs.push_back(std::string(1, static_cast<char>(kLineDrawing | charset << 2)) + "\x06" +
                     "q\x1bx\x00l"s + text);
  }
  return inputs;
}

// The terminfo keys fuzzer's inputs: the installed entries of terminals whose keys send
// control bytes, and of a few others, under a name of the xterm family and one of none,
// in UTF-8 and in Latin-1.
std::vector<std::string> TerminfoKeyInputs() {
  std::vector<std::string> inputs;
  const char* entries[] = {"a/adm3a", "w/wy50",  "t/tvi925", "v/vt52",   "h/hp2621",
                           "x/xterm", "l/linux", "v/vt100",  "m/mlterm", "s/screen"};
  char flags = 0;
  for (const char* entry : entries) {
    if (const std::optional<std::string> bytes = InstalledEntry(entry)) {
      inputs.push_back(std::string(1, static_cast<char>(flags++ % 4)) + *bytes);
    }
  }
  return inputs;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The publisher fuzzer's inputs: the kind in the first byte's low bits (one chapter, a set
// of chapters, a project, a book to extract), options in the others; parts apart by RS RS.
std::vector<std::string> PublishInputs(const std::vector<Bytes>& books, const fs::path& sample) {
  enum : char { kChapter = 0, kChapters = 1, kProject = 2, kExtract = 3 };
  const std::string rs = "\x1e\x1e";
  std::vector<std::string> texts{
      "Title: Arrival\n\nThe train came in at dawn, and the platform was empty except for a "
      "porter asleep on his cart.\n\nShe waited.\n\f\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97 "
      "Caf\xc3\xa9\n",
      "Title: Fixed\nLayout: fixed\n  a table\n\tcolumn\n\f\n\f\nlast page\n",
      "\xef\xbb\xbfTitle: A title that is far longer than the fifty-four characters that fit\r\n"
      "\r\nwordwordwordwordwordwordwordwordwordwordwordwordwordwordwordwordwordword\r\n",
      "Title:\n\n\n\xff\xfe bad \xc3 bytes \x01\x7f\x00 and \xf0\x9f\x98\x80 e\xcc\x81\n"s,
      std::string(40, '\n') + std::string(30, '\f'),
  };
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(sample, ignored)) {
    if (entry.path().extension() == ".txt") texts.push_back(ReadText(entry.path()));
  }
  std::vector<std::string> inputs;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Options: --strict, a title, --contents, standard input.
    inputs.push_back(std::string(1, static_cast<char>(kChapter | (i % 32) << 2)) + texts[i]);
  }
  // Markdown: lists of links, nesting, code, tables, HTML, entities, each level of heading.
  const char* markdown[] = {
      "Para\n\n- [ab](x)\n",
      "# Tool\n\n[![badge](b.svg)](ci)\n\n## Contents\n\n* [Install](#install)\n"
      "  * [From *source*](#source)\n* <https://a.org>\n\n### Install\n\n    make && make "
      "install\n\n#### Deep\n\n##### Deeper\n\n###### Deepest\n",
      "> quote\n> - [x] task [l](u)\n>   1. one\n>\n>      code\n\n| a | b |\n|:-|-:|\n"
      "| [c](d) | `e` |\n\n---\n<div>\nhtml &amp; &#x1F600; &bogus;\n</div>\n",
      "Setext\n======\n\ntext  \nbreak\\\nmore ~~gone~~ ![img](i.png \"t\")\n\n```sh\n"
      "a | b \\\n  --c\n```\n",
  };
  for (const char* text : markdown) {
    for (const unsigned flags : {32u, 32u | 2u, 32u | 16u | 4u}) {
      inputs.push_back(std::string(1, static_cast<char>(kChapter | flags << 2)) + text);
    }
  }
  inputs.push_back(std::string(1, kChapters) + texts[0] + rs + texts[1] + rs + texts[2]);
  inputs.push_back(std::string(1, static_cast<char>(kChapters | 0x3a << 2)) + texts[3] + rs +
                   texts[0] + rs + rs + texts[4]);
  const std::string manifest =
      "Lumeno book project\ntitle: Sample Book\ncopyright: (c) 2026 A. Writer\nid: SMPL\n"
      "special: \"-C\" -C.txt\nchapter: 01.txt\nchapter: 02.txt\nchapter: a.txt\n";
  const std::string files =
      rs + texts[0] + rs + texts[1] + rs + rs + "Title: Contents\n\n 1. Arrival\n" + rs + texts[2];
  inputs.push_back(std::string(1, kProject) + manifest + files);
  // The manifest a link out of the project, a FIFO; the empty parts links to a secret.
  for (const unsigned flags : {1u << 3, 2u << 3, 1u << 5}) {
    inputs.push_back(std::string(1, static_cast<char>(kProject | flags << 2)) + manifest + files);
  }
  // Manifests that name what the fuzzer plants beside the project's files, and ways out.
  for (const char* name : {"link.txt", "zero.txt", "fifo.txt", "dir.txt", "up.txt", "../secret.txt",
                           "notes/a.txt", "/etc/hostname", ".."}) {
    inputs.push_back(std::string(1, kProject) + "Lumeno book project\nchapter: 01.txt\nchapter: " +
                     name + "\n" + rs + texts[0]);
  }
  inputs.push_back(std::string(1, kProject) + "Lumeno book project\ntitle: \x1b]0;t\x07\x1b[2J" +
                   std::string(60, 'x') + "\n\x1b[2J: v\nchapter: 01.txt\n" + rs + texts[0]);
  inputs.push_back(std::string(1, kProject) +
                   "Lumeno book project\ntitle: \xc3\xa9\nspecial: \"\\\"\" b\nchapter: 03.txt\n"
                   "chapter: 03.txt\n" +
                   rs + rs + rs + texts[3] + rs + rs + rs + texts[1]);
  for (const Bytes& book : books) {
    inputs.push_back(std::string(1, kExtract) + std::string(book.begin(), book.end()));
  }
  // Into a folder holding links or FIFOs under the names to write, or that is a link itself;
  // with --force and without.
  for (const unsigned planted : {1u, 2u, 3u}) {
    for (const unsigned force : {0u, 1u}) {
      const unsigned flags = planted << 4 | force << 3;
      inputs.push_back(std::string(1, static_cast<char>(kExtract | flags << 2)) +
                       std::string(books.front().begin(), books.front().end()));
    }
  }
  return inputs;
}

// Texts whose characters the publisher changes: other scripts, signs, invisible and
// direction characters, marks, bytes that are no UTF-8, empty headings. For the warnings
// fuzzer the first byte picks Markdown and the split level.
const std::string kChangedText =
    "Title: \xd0\x9e\xd0\x9f\xd0\x98\xd0\xa1 \xe3\x83\xa6\xe3\x83\xbc\xe3\x82\xb6\xe3\x83\xbc\n"
    "pay\xe2\x80\xaelive\xe2\x80\xac.exe x\xe2\x80\x8by \xe2\x98\x83 \xf0\x9f\x98\x80 "
    "\xe5\x90\x8d\xe5\x89\x8d \xe0\xb7\x83 a\xcc\x81\xcc\xa3 \xcc\x81 \xff\xed\xa0\x80\n";

std::vector<std::string> WarningInputs() {
  std::string headings;
  for (int k = 0; k < 40; ++k) headings += "# H" + std::to_string(k) + "\n\n";
  return {std::string(1, '\0') + kChangedText, std::string(1, '\1') + kChangedText,
          std::string(1, '\3') + headings, std::string(1, '\2') + "#\n\n#\n\n##\n",
          std::string(1, '\0') + std::string(300, '\0')};
}

// The same text in each encoding the fuzzer names, UTF-16 with units that lack their pair.
std::vector<std::string> EncodingInputs() {
  const std::u16string text =
      u"Title: T\nA\xD800"
      u"B \U0001F600 \xDC00 caf\u00e9\n";
  std::string le = "\xff\xfe";
  std::string be;
  for (const char16_t unit : text) {
    le += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    be += {static_cast<char>(unit >> 8), static_cast<char>(unit & 0xFF)};
  }
  return {
      std::string(1, '\x0f') + le,  // no encoding named: the byte-order mark says
      std::string(1, '\0') + le,
      std::string(1, '\1') + le.substr(2) + "x",
      std::string(1, '\2') + be,
      std::string(1, '\0') + "plain ASCII, read as UTF-16\n",
      std::string(1, '\4') + "Title: Caf\xe9\n\xe9t\xe9\n",
      std::string(1, '\7') + "Title: \x82\x9f\x81\n\x82\x20\n",
      std::string(1, '\x0f') + kChangedText,
  };
}

void WriteAll(const fs::path& dir, const std::vector<std::string>& inputs) {
  fs::create_directories(dir);
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    Write(dir / ("seed-" + std::to_string(i)), Bytes(inputs[i].begin(), inputs[i].end()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s DIR [SAMPLE_DIR]\n", argv[0]);
    return 2;
  }
  const fs::path dir = argv[1];
  for (const char* kind : {"book", "keys", "viewer"}) fs::create_directories(dir / kind);

  const std::vector<Bytes> books = Books();
  for (std::size_t i = 0; i < books.size(); ++i) {
    Write(dir / "book" / ("seed-" + std::to_string(i)), books[i]);
  }
  const std::vector<std::string> keys = KeySequences();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    Bytes input{3, 1, 5, 2};  // how the reads are cut
    input.insert(input.end(), keys[i].begin(), keys[i].end());
    Write(dir / "keys" / ("seed-" + std::to_string(i)), input);
  }
  // With a table of the terminal's own keys (two: F1 and Home), Latin-1 and Meta.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    Bytes input{static_cast<std::uint8_t>(3 | 32 | (i % 4) << 3),
                1,
                5,
                2,
                2,
                2,
                15,
                0x1b,
                'O',
                'P',
                2,
                11,
                0x1b,
                '1',
                '~'};
    input.insert(input.end(), keys[i].begin(), keys[i].end());
    Write(dir / "keys" / ("seed-table-" + std::to_string(i)), input);
  }
  // A few books, each with each script.
  const std::vector<std::string> scripts = Scripts();
  for (const std::size_t b : {std::size_t{4}, std::size_t{5}, std::size_t{7}, std::size_t{11}}) {
    for (std::size_t s = 0; s < scripts.size(); ++s) {
      Bytes input{static_cast<std::uint8_t>(books[b].size() & 0xFF),
                  static_cast<std::uint8_t>(books[b].size() >> 8)};
      input.insert(input.end(), books[b].begin(), books[b].end());
      input.insert(input.end(), scripts[s].begin(), scripts[s].end());
      Write(dir / "viewer" / ("seed-" + std::to_string(b) + "-" + std::to_string(s)), input);
    }
  }
  const std::vector<std::string> terminal = TerminalInputs();
  WriteAll(dir / "terminal", terminal);
  WriteAll(dir / "terminfo_keys", TerminfoKeyInputs());
  const std::vector<std::string> publish = PublishInputs(books, argc == 3 ? argv[2] : "");
  WriteAll(dir / "publish", publish);
  WriteAll(dir / "encodings", EncodingInputs());
  WriteAll(dir / "warnings", WarningInputs());
  std::printf(
      "seeds: %zu books, %zu key inputs, %zu viewer inputs, %zu terminal inputs, %zu publisher "
      "inputs\n",
      books.size(), 2 * keys.size(), 4 * scripts.size(), terminal.size(), publish.size());
  return 0;
}
