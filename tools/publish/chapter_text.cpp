#include "publish/chapter_text.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "publish/cp437_text.h"
#include "publish/utf8.h"

namespace lumeno::publish {
namespace {

using book_writer::kLineWidth;
using book_writer::kPageLines;

constexpr char32_t kFormFeed = 0x0C;
constexpr std::size_t kWidth = kLineWidth;
constexpr std::size_t kTabWidth = 8;
constexpr std::u32string_view kTitlePrefix = U"Title:";

bool IsBlank(char32_t ch) {
  return ch == U' ' || ch == U'\t';
}

std::u32string_view TrimBlanks(std::u32string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The text in file order: lines of at most 60 characters and page breaks.
class Flow {
 public:
  struct Item {
    bool pageBreak = false;
    std::string line;
  };

  void Word(std::string word) {
    if (word.size() > kWidth) {
      FlushLine();
      while (word.size() > kWidth) {
        Line(word.substr(0, kWidth));
        word.erase(0, kWidth);
      }
    } else if (!current_.empty() && current_.size() + 1 + word.size() > kWidth) {
      FlushLine();
    }
    if (!current_.empty()) current_ += ' ';
    current_ += word;
  }

  void EndParagraph() { FlushLine(); }

  void Line(std::string text) { items_.push_back({false, std::move(text)}); }
  void PageBreak() { items_.push_back({true, {}}); }

  std::vector<Item> Finish() {
    EndParagraph();
    while (!items_.empty() && (items_.back().pageBreak || items_.back().line.empty())) {
      items_.pop_back();
    }
    return std::move(items_);
  }

 private:
  // The line being filled goes out as it is.
  void FlushLine() {
    if (!current_.empty()) Line(std::exchange(current_, {}));
  }

  std::string current_;
  std::vector<Item> items_;
};

std::u32string ExpandTabs(std::u32string_view text) {
  std::u32string out;
  for (const char32_t ch : text) {
    if (ch == U'\t') {
      out.append(kTabWidth - out.size() % kTabWidth, U' ');
    } else {
      out += ch;
    }
  }
  while (!out.empty() && out.back() == U' ') out.pop_back();
  return out;
}

void AddSegment(Flow& flow, std::u32string_view segment, bool replace, const std::string& where) {
  if (TrimBlanks(segment).empty()) {
    flow.EndParagraph();
    flow.Line({});
  } else if (IsBlank(segment.front())) {
    flow.EndParagraph();
    std::string line = ToCp437(ExpandTabs(segment), replace, where);
    if (line.size() > kWidth) {
      throw InputError(where + ": preformatted line is " + std::to_string(line.size()) +
                       " columns wide; at most 60 fit");
    }
    flow.Line(std::move(line));
  } else {
    std::size_t start = 0;
    while (start < segment.size()) {
      while (start < segment.size() && IsBlank(segment[start])) ++start;
      std::size_t end = start;
      while (end < segment.size() && !IsBlank(segment[end])) ++end;
      if (end > start) flow.Word(ToCp437(segment.substr(start, end - start), replace, where));
      start = end;
    }
  }
}

// A line that holds form feeds: the pieces between them are lines of their own, and
// empty pieces are no blank lines.
void AddLine(Flow& flow, std::u32string_view line, bool replace, const std::string& where) {
  if (line.find(kFormFeed) == std::u32string_view::npos) {
    AddSegment(flow, line, replace, where);
    return;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t feed = line.find(kFormFeed, start);
    const std::u32string_view piece = line.substr(start, feed - start);
    if (!piece.empty()) AddSegment(flow, piece, replace, where);
    if (feed == std::u32string_view::npos) break;
    flow.EndParagraph();
    flow.PageBreak();
    start = feed + 1;
  }
}

std::vector<book_writer::Page> Paginate(const std::vector<Flow::Item>& items) {
  std::vector<book_writer::Page> pages;
  book_writer::Page page;
  const auto close = [&] {
    if (!page.lines.empty()) pages.push_back(std::exchange(page, {}));
  };
  for (const auto& item : items) {
    if (item.pageBreak) {
      close();
      continue;
    }
    page.lines.push_back(item.line);
    if (page.lines.size() == static_cast<std::size_t>(kPageLines)) close();
  }
  close();
  return pages;
}

}  // namespace

ChapterText ParseChapter(const std::string& fileName, std::string_view contents, bool replace) {
  if (contents.starts_with("\xEF\xBB\xBF")) contents.remove_prefix(3);
  if (contents.ends_with('\n')) contents.remove_suffix(1);

  ChapterText chapter;
  Flow flow;
  bool afterTitle = false;
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  while (start <= contents.size() && !contents.empty()) {
    const std::size_t newline = std::min(contents.find('\n', start), contents.size());
    std::string_view raw = contents.substr(start, newline - start);
    start = newline + 1;
    ++lineNumber;
    if (raw.ends_with('\r')) raw.remove_suffix(1);

    const std::string where = fileName + ":" + std::to_string(lineNumber);
    const std::optional<std::u32string> line = DecodeUtf8(raw);
    if (!line) throw InputError(where + ": not valid UTF-8");

    if (lineNumber == 1 && std::u32string_view(*line).starts_with(kTitlePrefix)) {
      std::u32string title(TrimBlanks(std::u32string_view(*line).substr(kTitlePrefix.size())));
      for (char32_t& ch : title) {
        if (ch == U'\t') ch = U' ';
      }
      chapter.title = ToCp437(title, replace, where);
      if (chapter.title.size() > 54) {
        throw InputError(where + ": the title has " + std::to_string(chapter.title.size()) +
                         " characters; at most 54 fit");
      }
      afterTitle = true;
      continue;
    }
    if (afterTitle && TrimBlanks(*line).empty()) continue;
    afterTitle = false;
    AddLine(flow, *line, replace, where);
  }

  const std::vector<Flow::Item> items = flow.Finish();
  if (items.empty()) throw InputError(fileName + ": has no text");
  chapter.pages = Paginate(items);
  if (chapter.pages.size() > static_cast<std::size_t>(book_writer::kMaxPagesPerChapter)) {
    throw InputError(fileName + ": has " + std::to_string(chapter.pages.size()) +
                     " pages; a chapter holds at most 32767");
  }
  return chapter;
}

}  // namespace lumeno::publish
