// Writes the seed corpora of the fuzzers into a directory: <dir>/book, <dir>/keys and
// <dir>/viewer. Books come from the writer, as published and damaged in the ways that
// matter: cut short, fields at their edges, special codes with blanks.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "book_writer/book.h"
#include "book_writer/book_image.h"
#include "book_writer/book_layout.h"
#include "book_writer/record_encoding.h"

namespace {

namespace fs = std::filesystem;
namespace bw = lumeno::book_writer;
using Bytes = std::vector<std::uint8_t>;

bw::Book SmallBook(const std::vector<int>& pages, const std::vector<std::string>& specials) {
  bw::Book book;
  book.viewer = std::string(40, 'V');
  book.bookTitle = "Seed Book";
  book.copyrightLine = "(c) Seeds";
  book.bookId = "SEED";
  book.specialCodes = specials;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    bw::Chapter chapter;
    chapter.title = "Chapter " + std::to_string(i + 1);
    for (int p = 1; p <= pages[i]; ++p) {
      chapter.pages.push_back(bw::Page{{"page " + std::to_string(p), "\x01\x02\x7f\xff\xb0"}});
    }
    book.chapters.push_back(std::move(chapter));
  }
  return book;
}

void Write(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

Bytes Patched(const bw::Book& book, std::int64_t offset, std::int32_t value) {
  Bytes bytes = bw::BuildImage(book);
  bw::PutInt32(bytes, static_cast<std::size_t>(offset), value);
  return bytes;
}

std::vector<Bytes> Books() {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const bw::Book plain = SmallBook({2, 1, 3}, {});
  const bw::Book special = SmallBook({1, 2, 1, 1}, {"-C", "X", "ZZ"});
  const bw::Layout layout = bw::ComputeLayout(plain);
  const std::int64_t chapter1 = layout.ChapterRecordOffset(1);
  const std::int64_t trailer = layout.trailerOffset;

  std::vector<Bytes> books{Bytes{},         Bytes(69, 0),          Bytes(70, 0),
                           Bytes(138, ' '), bw::BuildImage(plain), bw::BuildImage(special)};
  for (const std::int32_t count : {0, -1, 100, 32767, 65536 + 2}) {
    books.push_back(Patched(plain, chapter1 + 8, count));
  }
  for (const std::int32_t base : {-1, -2, kMax - 1, kMax}) {
    books.push_back(Patched(plain, chapter1, base));
  }
  for (const std::int32_t base : {-3, 0, 1'000'000, kMax}) {
    books.push_back(Patched(plain, trailer, base));
  }
  for (const std::int32_t count : {0, -5, 32767, 40000, kMax}) {
    books.push_back(Patched(plain, trailer + 68, count));
  }
  Bytes codes = bw::BuildImage(plain);
  bw::PutText(codes, static_cast<std::size_t>(trailer) + 80, 12, " A B  C");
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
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
  std::printf("seeds: %zu books, %zu key inputs, %zu viewer inputs\n", books.size(), keys.size(),
              4 * scripts.size());
  return 0;
}
