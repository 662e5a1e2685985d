/*
 * Builds book images for random runs, each with a text telling what was made. RandomValid draws
 * the content, BuildImage turns it into bytes, and for a damaged book Damage then alters those
 * bytes in place, guided by the layout of the intact book. Every draw comes from the caller's
 * generator, so adding, removing or reordering one changes what the same seed gives from there on.
 */
#include "random_books.h"

#include <array>
#include <limits>

#include "book/record_layout.h"
#include "book_writer/book.h"
#include "book_writer/book_image.h"
#include "book_writer/book_layout.h"
#include "book_writer/record_encoding.h"

namespace lumeno::stress {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Both ends can come up, and low must not exceed high: the distribution has no meaning for an
// empty range.
int Uniform(std::mt19937_64& rng, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(rng);
}

bool Chance(std::mt19937_64& rng, double p) {
  return std::bernoulli_distribution(p)(rng);
}

template <typename T, std::size_t N>
const T& Pick(std::mt19937_64& rng, const std::array<T, N>& items) {
  return items[static_cast<std::size_t>(Uniform(rng, 0, static_cast<int>(N) - 1))];
}

// Drawn as an int and then narrowed, because the standard distribution is not defined for 8-bit
// types.
std::uint8_t AnyByte(std::mt19937_64& rng) {
  return static_cast<std::uint8_t>(Uniform(rng, 0, 255));
}

// Up to `width` characters: mostly printable, now and then any byte, sometimes all blanks.
std::string Text(std::mt19937_64& rng, int width) {
  if (Chance(rng, 0.1)) return std::string(static_cast<std::size_t>(Uniform(rng, 0, width)), ' ');
  std::string text(static_cast<std::size_t>(Uniform(rng, 0, width)), ' ');
  for (char& c : text) {
    c = static_cast<char>(Chance(rng, 0.9) ? Uniform(rng, 32, 126) : AnyByte(rng));
  }
  return text;
}

int PageCount(std::mt19937_64& rng) {
  if (Chance(rng, 0.08)) return Uniform(rng, 95, 130);  // across the 99/100 width change
  if (Chance(rng, 0.3)) return 1;
  return Uniform(rng, 1, 24);
}

book_writer::Book RandomValid(std::mt19937_64& rng, int maxChapters) {
  static constexpr std::array<const char*, 8> kCodes{"-C", "-A", "*", "IX", "?", "ZZ", "0", "~!"};
  book_writer::Book book;
  book.viewer.resize(static_cast<std::size_t>(Uniform(rng, 0, 2500)));
  for (char& c : book.viewer) c = static_cast<char>(AnyByte(rng));
  book.bookTitle = Text(rng, 46);
  book.copyrightLine = Text(rng, 54);
  book.bookId = "RAND";
  // One book in twenty ignores maxChapters and gets 30 to 150 chapters.
  const int chapters = Chance(rng, 0.05) ? Uniform(rng, 30, 150) : Uniform(rng, 1, maxChapters);
  // No more codes than chapters: a book of 2 chapters gets 0 to 2 of them. The same code may be
  // picked twice.
  const int specials = Uniform(rng, 0, std::min(6, chapters));
  for (int i = 0; i < specials; ++i) book.specialCodes.emplace_back(Pick(rng, kCodes));
  for (int k = 1; k <= chapters; ++k) {
    book_writer::Chapter chapter;
    chapter.title = Text(rng, 54);
    const int pages = PageCount(rng);
    for (int p = 1; p <= pages; ++p) {
      book_writer::Page page;
      // The first line tells the page apart; the others hold anything.
      page.lines.push_back("chapter " + std::to_string(k) + " page " + std::to_string(p));
      // One less than kLineCount, since the line naming the page already takes a place.
      const int lines = Uniform(rng, 0, book::page_layout::kLineCount - 1);
      for (int l = 0; l < lines; ++l)
        page.lines.push_back(Text(rng, book::page_layout::kLineWidth));
      chapter.pages.push_back(std::move(page));
    }
    book.chapters.push_back(std::move(chapter));
  }
  return book;
}

// Drops a write that would not fit whole: with 10 bytes, offset 6 is written and offset 7 is not.
// Damage relies on this, as an earlier cut may have removed the field that the layout still points
// to.
void PutInt(std::vector<std::uint8_t>& bytes, std::int64_t offset, std::int32_t value) {
  if (offset < 0 || offset + 4 > static_cast<std::int64_t>(bytes.size())) return;
  book_writer::PutInt32(bytes, static_cast<std::size_t>(offset), value);
}

std::int32_t EdgeValue(std::mt19937_64& rng, std::int32_t near) {
  static constexpr std::array<std::int32_t, 16> kEdges{
      0,     -1,    -2,    1,     kMax,  kMin, kMax - 1, 16'777'216,
      32767, 32768, 65535, 65536, 65537, 100,  99,       -32768};
  // Values within 3 of the right one catch limits that are off by one; near itself must stay 3
  // away from both int32 ends, or the sum overflows.
  if (Chance(rng, 0.25)) return near + Uniform(rng, -3, 3);
  // The generator gives 64 bits and the cast keeps the low 32, so negative values come up too.
  if (Chance(rng, 0.15)) return static_cast<std::int32_t>(rng());
  return Pick(rng, kEdges);
}

std::string Damage(std::mt19937_64& rng, std::vector<std::uint8_t>& bytes,
                   const book_writer::Layout& layout, int chapters) {
  // Taken before any change, so the cases below measure against the bytes as the previous damage
  // left them.
  const auto size = static_cast<int>(bytes.size());
  switch (Uniform(rng, 0, 6)) {
    case 0: {
      // About 20% of cuts fall in the first 140 bytes, 32% take 1 to 300 bytes off the end, and
      // 48% fall anywhere. A 200-byte image losing 250 is held at 0.
      const int cut = Chance(rng, 0.2)   ? Uniform(rng, 0, std::min(size, 140))
                      : Chance(rng, 0.4) ? std::max(0, size - Uniform(rng, 1, 300))
                                         : Uniform(rng, 0, size);
      bytes.resize(static_cast<std::size_t>(cut));
      return "cut to " + std::to_string(cut) + " bytes";
    }
    case 1: {
      const int extra = Uniform(rng, 1, 300);
      for (int i = 0; i < extra; ++i) bytes.push_back(AnyByte(rng));
      return std::to_string(extra) + " bytes appended";
    }
    case 2:
    // Two case labels share this branch, so chapter records are hit in 2 of 7 draws.
    case 3: {
      // Takes in 0 and chapters + 1, one position to either side of 1 to chapters.
      const int position = Uniform(rng, 0, chapters + 1);
      const std::int64_t record = layout.ChapterRecordOffset(position);
      const bool count = Chance(rng, 0.5);
      const std::int32_t value = EdgeValue(rng, count ? 1 : layout.firstPageBase);
      PutInt(bytes, record + (count ? 8 : 0), value);
      return std::string(count ? "pageCount" : "pageBase") + " of position " +
             std::to_string(position) + " set to " + std::to_string(value);
    }
    case 4: {
      const int field = Uniform(rng, 0, 2);
      if (field == 2) {
        for (int i = 0; i < 12; ++i) {
          // The 12 code bytes start 80 past the trailer offset; after a cut, those beyond the end
          // are skipped.
          const std::int64_t at = layout.trailerOffset + 80 + i;
          if (at < size)
            bytes[static_cast<std::size_t>(at)] = Chance(rng, 0.3) ? ' ' : AnyByte(rng);
        }
        return "specialCodes replaced";
      }
      const std::int32_t value = EdgeValue(rng, field == 0 ? layout.directoryBase : chapters);
      PutInt(bytes, layout.trailerOffset + (field == 0 ? 0 : 68), value);
      return std::string(field == 0 ? "directoryBase" : "chapterRecordCount") + " set to " +
             std::to_string(value);
    }
    case 5: {
      const int flips = Uniform(rng, 1, 20);
      // The size check keeps an image already cut to nothing from asking for an index between 0
      // and -1.
      for (int i = 0; i < flips && size > 0; ++i) {
        bytes[static_cast<std::size_t>(Uniform(rng, 0, size - 1))] = AnyByte(rng);
      }
      return std::to_string(flips) + " bytes changed";
    }
    default: {
      bytes.resize(static_cast<std::size_t>(Uniform(rng, 0, 4000)));
      for (auto& b : bytes) b = AnyByte(rng);
      return "random bytes only";
    }
  }
}

}  // namespace

RandomBook ValidBook(std::mt19937_64& rng) {
  const book_writer::Book book = RandomValid(rng, 12);
  // The image comes first because the description gives its size.
  RandomBook made{book_writer::BuildImage(book), {}};
  made.description = "valid book of " + std::to_string(book.chapters.size()) + " chapters (" +
                     std::to_string(book.specialCodes.size()) + " special), " +
                     std::to_string(made.bytes.size()) + " bytes";
  return made;
}

RandomBook DamagedBook(std::mt19937_64& rng) {
  const book_writer::Book book = RandomValid(rng, 6);
  // Computed once from the intact book and not updated: later damages still aim at the original
  // offsets, even after a cut or a refill with random bytes.
  const book_writer::Layout layout = book_writer::ComputeLayout(book);
  RandomBook made{book_writer::BuildImage(book), "damaged book:"};
  const int damages = Uniform(rng, 1, 3);
  for (int i = 0; i < damages; ++i) {
    made.description += ' ';
    made.description += Damage(rng, made.bytes, layout, static_cast<int>(book.chapters.size()));
    made.description += ';';
  }
  return made;
}

}  // namespace lumeno::stress
