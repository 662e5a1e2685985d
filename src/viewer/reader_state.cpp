/*
 * Converts a book's kept mark and colours to text and back, and derives the file name from the
 * book's id and title. StateText writes the heading, id and title first, and ParseState compares
 * those three lines with the given book before it accepts a state. Two books that hashed to the
 * same name would therefore still not read each other's state.
 */
#include "viewer/reader_state.h"

#include <charconv>
#include <cstdint>
#include <vector>

#include "core/cp437.h"
#include "core/text_join.h"

namespace lumeno::viewer {
namespace {

constexpr std::string_view kHeading = "Lumeno reader state";
constexpr int kPlaceLimit = 32767 + 6;  // chapters (and pages) a list can hold

// Cuts at each single blank, so two in a row yield an empty word, which Number refuses. The words
// are views into `text` and last only as long as its characters.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    words.push_back(text.substr(0, space));
    if (space == std::string_view::npos) break;
    text.remove_prefix(space + 1);
  }
  return words;
}

// The conversion must use up the whole word: "12x" stops at the x and is refused, as are an empty
// word and a value too large for int.
std::optional<int> Number(std::string_view word, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc{} || end != word.data() + word.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

std::optional<book::BookPlace> ParseMark(std::string_view value) {
  const std::vector<std::string_view> words = Words(value);
  if (words.size() != 2) return std::nullopt;
  const auto chapter = Number(words[0], 1, kPlaceLimit);
  const auto page = Number(words[1], 1, kPlaceLimit);
  if (!chapter || !page) return std::nullopt;
  return book::BookPlace{*chapter, *page};
}

// "3 0 7 0 color" gives frame 3 on back and 0 on fore, text 7 and 0, and colorMode true. A single
// 16 among the numbers refuses the whole line.
std::optional<ColorScheme> ParseColors(std::string_view value) {
  const std::vector<std::string_view> words = Words(value);
  if (words.size() != 5 || (words[4] != "color" && words[4] != "mono")) return std::nullopt;
  int colors[4];
  for (int i = 0; i < 4; ++i) {
    const auto color = Number(words[static_cast<std::size_t>(i)], 0, 15);
    if (!color) return std::nullopt;
    colors[i] = *color;
  }
  return ColorScheme{.frameBack = colors[0],
                     .frameFore = colors[1],
                     .textBack = colors[2],
                     .textFore = colors[3],
                     .colorMode = words[4] == "color"};
}

}  // namespace

std::string StateFileName(const BookKey& book) {
  // FNV-1a, 64 bits, over the id, a separator no text holds, and the title.
  std::uint64_t hash = 0xcbf29ce484222325u;
  const auto add = [&hash](std::string_view bytes) {
    for (const char c : bytes) {
      // Without the cast, bytes above 127 would be sign-extended where char is signed, and the
      // name would differ between platforms.
      hash ^= static_cast<std::uint8_t>(c);
      hash *= 0x100000001b3u;
    }
  };
  add(book.id);
  // Keeps id "AB" with title "C" apart from id "A" with title "BC". The length is given because
  // the view would otherwise end at the NUL and be empty.
  add(std::string_view("\0", 1));
  add(book.title);
  constexpr char kDigits[] = "0123456789abcdef";
  std::string name = "book-";
  // Takes four bits a step from the top, shift 60 down to 0, which gives 16 digits with leading
  // zeros kept.
  for (int shift = 60; shift >= 0; shift -= 4) name += kDigits[(hash >> shift) & 0xF];
  return name + ".state";
}

std::string StateText(const BookKey& book, const ReaderState& state) {
  std::string text = Joined(
      {kHeading, "\nid: ", Cp437ToUtf8(book.id), "\ntitle: ", Cp437ToUtf8(book.title), "\n"});
  if (state.mark) {
    text += Joined({"mark: ", Decimal(state.mark->chapter), " ", Decimal(state.mark->page), "\n"});
  }
  if (state.colors) {
    const ColorScheme& c = *state.colors;
    text += "colors:";
    for (const int color : {c.frameBack, c.frameFore, c.textBack, c.textFore}) {
      text += Joined({" ", Decimal(color)});
    }
    text += c.colorMode ? " color\n" : " mono\n";
  }
  return text;
}

std::optional<ReaderState> ParseState(std::string_view text, const BookKey& book) {
  // A text cut off inside its last line has no final newline and is refused. Removing the newline
  // lets the loop end on the last line instead of meeting an empty one that fits nothing.
  if (!text.ends_with('\n')) return std::nullopt;
  text.remove_suffix(1);
  const std::string id = Joined({"id: ", Cp437ToUtf8(book.id)});
  const std::string title = Joined({"title: ", Cp437ToUtf8(book.title)});
  ReaderState state;
  int lineNumber = 0;
  while (true) {
    const std::size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    ++lineNumber;
    bool fits = true;
    if (lineNumber == 1) {
      fits = line == kHeading;
    } else if (lineNumber == 2) {
      fits = line == id;
    } else if (lineNumber == 3) {
      fits = line == title;
    } else if (line.starts_with("mark: ") && !state.mark) {
      // Mark and colours may come in either order, but a second line of either kind falls through
      // to the last branch and is refused.
      state.mark = ParseMark(line.substr(6));
      fits = state.mark.has_value();
    } else if (line.starts_with("colors: ") && !state.colors) {
      state.colors = ParseColors(line.substr(8));
      fits = state.colors.has_value();
    } else {
      fits = false;
    }
    if (!fits) return std::nullopt;
    if (newline == std::string_view::npos) break;
    text.remove_prefix(newline + 1);
  }
  // A text that ends after the heading or the id passes each line's test, so it is refused here.
  if (lineNumber < 3) return std::nullopt;
  return state;
}

}  // namespace lumeno::viewer
