#include "publish/chapter_text.h"

#include <algorithm>
#include <utility>

#include "book/record_layout.h"
#include "publish/cp437_text.h"

namespace lumeno::publish {
namespace {

using book::page_layout::kLineCount;

constexpr std::size_t kWidth = book::page_layout::kLineWidth;
constexpr std::size_t kTabWidth = 8;
constexpr std::size_t kTitleWidth = book::directory_layout::kChapterTitle.width;
// Continuation lines keep the indent up to this, so that some text still fits beside it.
constexpr std::size_t kMaxContinuationIndent = 40;
constexpr std::string_view kTitlePrefix = "Title:";

bool IsBlank(const Cell& cell) {
  return cell.tab || cell.byte == ' ';
}

Cells Trimmed(Cells cells) {
  const auto first = std::find_if_not(cells.begin(), cells.end(), IsBlank);
  cells.erase(cells.begin(), first);
  while (!cells.empty() && IsBlank(cells.back())) cells.pop_back();
  return cells;
}

bool AllBlank(const Cells& cells) {
  return std::all_of(cells.begin(), cells.end(), IsBlank);
}

Cells ExpandTabs(const Cells& cells) {
  Cells out;
  out.reserve(cells.size());
  for (const Cell& cell : cells) {
    if (cell.tab) {
      const std::size_t stop = kTabWidth - out.size() % kTabWidth;
      for (std::size_t k = 0; k < stop; ++k) out.push_back({' ', false, cell.column});
    } else {
      out.push_back(cell);
    }
  }
  while (!out.empty() && out.back().byte == ' ') out.pop_back();
  return out;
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

  // `keepEmptyPages`: laid-out text, where every page break closes a page.
  std::vector<Item> Finish(bool keepEmptyPages) {
    EndParagraph();
    if (!keepEmptyPages) {
      while (!items_.empty() && (items_.back().pageBreak || items_.back().line.empty())) {
        items_.pop_back();
      }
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

class ChapterParser {
 public:
  ChapterParser(const ChapterSource& source, Diagnostics& diagnostics)
      : source_(source), diagnostics_(diagnostics) {}

  ChapterText Parse(std::string_view contents) {
    if (contents.starts_with("\xEF\xBB\xBF")) contents.remove_prefix(3);
    if (contents.ends_with('\n')) contents.remove_suffix(1);

    ChapterText chapter;
    bool titled = false;
    bool afterTitle = false;
    std::size_t start = 0;
    while (start <= contents.size() && !contents.empty()) {
      const std::size_t newline = std::min(contents.find('\n', start), contents.size());
      std::string_view raw = contents.substr(start, newline - start);
      start = newline + 1;
      ++line_;
      if (raw.ends_with('\r')) raw.remove_suffix(1);

      if (line_ == 1 && raw.starts_with(kTitlePrefix)) {
        chapter.title = Title(raw.substr(kTitlePrefix.size()));
        titled = true;
        afterTitle = true;
        continue;
      }
      if (line_ == 2 && titled && raw == kFixedLayoutLine) {
        fixed_ = true;
        continue;
      }
      if (fixed_) {
        FixedLine(raw);
        continue;
      }
      if (afterTitle && Trimmed(Convert(raw, 1)).empty()) continue;
      afterTitle = false;
      AddLine(raw);
    }

    if (!titled) {
      std::vector<CharIssue> ignored;
      chapter.title = ConvertText(source_.untitledName, ignored).substr(0, kTitleWidth);
      Warn(0, 0, WarningKind::kOther,
           "no \"Title:\" line; the chapter is titled \"" + source_.untitledName + "\"");
    }
    chapter.pages = Paginate(flow_.Finish(fixed_));
    if (chapter.pages.empty()) {
      Warn(0, 0, WarningKind::kOther, "has no text; the chapter is one blank page");
      chapter.pages.emplace_back();
    }
    if (chapter.pages.size() > static_cast<std::size_t>(book_writer::kMaxPagesPerChapter)) {
      throw InputError(source_.name + ": has " + std::to_string(chapter.pages.size()) +
                       " pages; a chapter holds at most 32767");
    }
    return chapter;
  }

 private:
  void Warn(std::uint32_t line, std::uint32_t column, WarningKind kind, std::string text) {
    diagnostics_.Warn({source_.name, line, column, kind, std::move(text)});
  }

  Cells Convert(std::string_view raw, std::uint32_t firstColumn) {
    std::vector<CharIssue> issues;
    Cells cells = ConvertLine(raw, firstColumn, issues);
    for (const CharIssue& issue : issues) {
      Warn(
          Line(), issue.column,
          issue.loss == Loss::kMarkDropped ? WarningKind::kMarkDropped : WarningKind::kQuestionMark,
          DescribeIssue(issue));
    }
    return cells;
  }

  std::uint32_t Line() const { return static_cast<std::uint32_t>(line_); }

  std::string Title(std::string_view raw) {
    Cells cells = Trimmed(Convert(raw, static_cast<std::uint32_t>(kTitlePrefix.size() + 1)));
    for (Cell& cell : cells) cell.tab = false;  // a tab in a title is one blank
    if (cells.size() > kTitleWidth) {
      Warn(Line(), cells[kTitleWidth].column, WarningKind::kOther,
           "the title has " + std::to_string(cells.size()) + " characters; cut to the " +
               std::to_string(kTitleWidth) + " that fit");
      cells.resize(kTitleWidth);
    }
    return CellBytes(cells);
  }

  // A line wider than the page goes on in continuation lines indented like it.
  void Preformatted(const Cells& expanded) {
    if (expanded.size() <= kWidth) {
      flow_.Line(CellBytes(expanded));
      return;
    }
    const std::size_t indent = static_cast<std::size_t>(
        std::find_if_not(expanded.begin(), expanded.end(), IsBlank) - expanded.begin());
    const std::size_t continuation = std::min(indent, kMaxContinuationIndent);
    Cells rest = expanded;
    bool first = true;
    while (true) {
      const std::size_t lead = first ? 0 : continuation;
      const std::size_t room = kWidth - lead;
      if (rest.size() <= room) {
        flow_.Line(std::string(lead, ' ') + CellBytes(rest));
        break;
      }
      // The last blank within the room, past the indent, is the break.
      std::size_t cut = room;
      const std::size_t floor = first ? indent : 0;
      while (cut > floor && !IsBlank(rest[cut])) --cut;
      if (cut == floor) cut = room;
      Cells piece(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(cut));
      while (!piece.empty() && IsBlank(piece.back())) piece.pop_back();
      Cells next(rest.begin() + static_cast<std::ptrdiff_t>(cut), rest.end());
      next.erase(next.begin(), std::find_if_not(next.begin(), next.end(), IsBlank));
      if (first) {
        Warn(Line(), next.front().column, WarningKind::kWrapped,
             "preformatted line is " + std::to_string(expanded.size()) +
                 " columns wide; wrapped at " + std::to_string(kWidth));
      }
      flow_.Line(std::string(lead, ' ') + CellBytes(piece));
      rest = std::move(next);
      first = false;
    }
  }

  void AddSegment(const Cells& segment) {
    if (AllBlank(segment)) {
      flow_.EndParagraph();
      flow_.Line({});
    } else if (IsBlank(segment.front())) {
      flow_.EndParagraph();
      Preformatted(ExpandTabs(segment));
    } else {
      std::size_t start = 0;
      while (start < segment.size()) {
        while (start < segment.size() && IsBlank(segment[start])) ++start;
        std::size_t end = start;
        while (end < segment.size() && !IsBlank(segment[end])) ++end;
        if (end > start) {
          flow_.Word(CellBytes(Cells(segment.begin() + static_cast<std::ptrdiff_t>(start),
                                     segment.begin() + static_cast<std::ptrdiff_t>(end))));
        }
        start = end;
      }
    }
  }

  // A line that holds form feeds: the pieces between them are lines of their own, and
  // empty pieces are no blank lines.
  void AddLine(std::string_view raw) {
    std::size_t start = 0;
    for (;;) {
      const std::size_t feed = raw.find('\f', start);
      const std::string_view piece = raw.substr(start, feed - start);
      const bool hasFeed = feed != std::string_view::npos;
      if (!piece.empty() || (!hasFeed && start == 0)) {
        AddSegment(Convert(piece, static_cast<std::uint32_t>(start + 1)));
      }
      if (!hasFeed) break;
      flow_.EndParagraph();
      flow_.PageBreak();
      start = feed + 1;
    }
  }

  void FixedLine(std::string_view raw) {
    if (raw == "\f") {
      flow_.PageBreak();
      return;
    }
    Preformatted(ExpandTabs(Convert(raw, 1)));
  }

  std::vector<book_writer::Page> Paginate(const std::vector<Flow::Item>& items) const {
    std::vector<book_writer::Page> pages;
    book_writer::Page page;
    // Between two page breaks of laid-out text there is always a page, if an empty one.
    bool owed = fixed_;
    const auto close = [&] {
      if (owed || !page.lines.empty()) pages.push_back(std::exchange(page, {}));
      owed = false;
    };
    for (const auto& item : items) {
      if (item.pageBreak) {
        close();
        owed = fixed_;
        continue;
      }
      page.lines.push_back(item.line);
      owed = false;
      if (page.lines.size() == static_cast<std::size_t>(kLineCount)) close();
    }
    close();
    return pages;
  }

  const ChapterSource& source_;
  Diagnostics& diagnostics_;
  Flow flow_;
  std::size_t line_ = 0;
  bool fixed_ = false;
};

}  // namespace

ChapterText ParseChapter(const ChapterSource& source, std::string_view contents,
                         Diagnostics& diagnostics) {
  return ChapterParser(source, diagnostics).Parse(contents);
}

}  // namespace lumeno::publish
