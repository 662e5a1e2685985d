#include "publish/chapter_text.h"

#include <algorithm>
#include <utility>

#include "book/record_layout.h"
#include "publish/char_warnings.h"
#include "publish/cp437_text.h"
#include "publish/markdown_text.h"
#include "publish/page_flow.h"
#include "publish/plain_text.h"
#include "publish/utf8.h"

namespace lumeno::publish {
namespace {

constexpr std::size_t kTabWidth = 8;
constexpr std::size_t kTitleWidth = book::directory_layout::kChapterTitle.width;
constexpr std::string_view kTitlePrefix = "Title:";
constexpr std::string_view kLineEndHyphen = "\xE2\x80\x90";  // U+2010, as man puts it

bool IsBlank(const Cell& cell) {
  return cell.tab || cell.byte == ' ';
}

Cells Trimmed(Cells cells) {
  const auto first = std::find_if_not(cells.begin(), cells.end(), IsBlank);
  cells.erase(cells.begin(), first);
  while (!cells.empty() && IsBlank(cells.back())) cells.pop_back();
  return cells;
}

bool IsBlankText(std::string_view raw) {
  return raw.find_first_not_of(" \t") == std::string_view::npos;
}

Cells ExpandTabs(const Cells& cells) {
  Cells out;
  out.reserve(cells.size());
  for (const Cell& cell : cells) {
    if (cell.tab) {
      const std::size_t stop = kTabWidth - out.size() % kTabWidth;
      for (std::size_t k = 0; k < stop; ++k) out.push_back({' ', false, cell.column, cell.line});
    } else {
      out.push_back(cell);
    }
  }
  while (!out.empty() && out.back().byte == ' ') out.pop_back();
  return out;
}

ChapterText Chapter(std::string title, PageFlow& flow) {
  ChapterPages::Result pages = flow.Finish();
  return {std::move(title), std::move(pages.pages), pages.count};
}

class ChapterParser {
 public:
  ChapterParser(const ChapterSource& source, Diagnostics& diagnostics)
      : source_(source), diagnostics_(diagnostics) {}

  std::vector<ChapterText> Parse(std::string_view contents) {
    if (contents.starts_with("\xEF\xBB\xBF")) contents.remove_prefix(3);
    if (contents.ends_with('\n')) contents.remove_suffix(1);

    bool titled = false;
    bool afterTitle = false;
    std::string title;
    std::size_t start = 0;
    while (start <= contents.size() && !contents.empty()) {
      const std::size_t newline = std::min(contents.find('\n', start), contents.size());
      std::string_view raw = contents.substr(start, newline - start);
      start = newline + 1;
      ++line_;
      if (raw.ends_with('\r')) raw.remove_suffix(1);

      if (line_ == 1 && raw.starts_with(kTitlePrefix)) {
        title = Title(raw.substr(kTitlePrefix.size()));
        titled = true;
        afterTitle = true;
        continue;
      }
      if (line_ == 2 && titled && raw == kFixedLayoutLine) {
        fixed_ = true;
        fixedFlow_.LayOut();
        continue;
      }
      if (fixed_) {
        FixedLine(raw);
        continue;
      }
      if (afterTitle && IsBlankText(raw)) continue;
      afterTitle = false;
      AddLine(raw);
    }

    if (!titled) title = UntitledTitle();
    std::vector<ChapterText> chapters;
    if (fixed_) {
      chapters.push_back(Chapter(std::move(title), fixedFlow_));
    } else if (source_.splitLevel > 0) {
      Split(std::move(title), chapters);
    } else {
      const PlainText text(lines_);
      PageFlow flow(source_.name, diagnostics_);
      text.Flow(0, lines_.size(), flow);
      chapters.push_back(Chapter(std::move(title), flow));
    }
    return chapters;
  }

  // The title of a chapter that names none.
  std::string UntitledTitle() {
    std::vector<CharIssue> ignored;
    std::string title = ConvertText(source_.untitledName, ignored).substr(0, kTitleWidth);
    if (source_.warnUntitled) {
      Warn(0, 0, WarningKind::kOther,
           "no \"Title:\" line; the chapter is titled \"" + source_.untitledName + "\"");
    }
    return title;
  }

 private:
  void Warn(std::uint32_t line, std::uint32_t column, WarningKind kind, std::string text) {
    diagnostics_.Warn(SingleWarning(source_.name, line, column, kind, std::move(text)));
  }

  Cells Convert(std::string_view raw, std::uint32_t firstColumn) {
    std::vector<CharIssue> issues;
    Cells cells = ConvertLine(raw, Line(), firstColumn, issues);
    WarnIssues(diagnostics_, source_.name, source_.encoding, issues);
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

  // A line that holds form feeds: the pieces between them are lines of their own, and
  // empty pieces are no blank lines.
  void AddLine(std::string_view raw) {
    std::size_t start = 0;
    std::uint32_t firstColumn = 1;  // of the piece, in characters
    for (;;) {
      const std::size_t feed = raw.find('\f', start);
      std::string_view piece = raw.substr(start, feed - start);
      const bool hasFeed = feed != std::string_view::npos;
      if (!piece.empty() || (!hasFeed && start == 0)) {
        TextLine line;
        const std::u32string text = DecodeUtf8Leniently(piece);
        line.shape = MeasureLine(text);
        if (!hasFeed) {
          const std::size_t end = piece.find_last_not_of(" \t");
          if (end != std::string_view::npos) piece = piece.substr(0, end + 1);
          line.hyphenated = piece.ends_with(kLineEndHyphen) && piece.size() > kLineEndHyphen.size();
          if (line.hyphenated) piece.remove_suffix(kLineEndHyphen.size());
        }
        line.cells = Aligned(Convert(piece, firstColumn), VisualColumns(text), firstColumn);
        lines_.push_back(std::move(line));
        firstColumn += static_cast<std::uint32_t>(text.size());
      }
      if (!hasFeed) break;
      ++firstColumn;
      TextLine pageBreak;
      pageBreak.pageBreak = true;
      lines_.push_back(std::move(pageBreak));
      start = feed + 1;
    }
  }

  void FixedLine(std::string_view raw) {
    if (raw == "\f") {
      fixedFlow_.PageBreak();
      return;
    }
    fixedFlow_.LaidOut(ExpandTabs(Convert(raw, 1)));
  }

  // A chapter for each part between form feeds that holds any text; the first is titled as
  // the file, the others by their first line where it fits.
  void Split(std::string title, std::vector<ChapterText>& chapters) {
    const PlainText text(lines_);
    std::size_t first = 0;
    while (first < lines_.size()) {
      std::size_t last = first;
      while (last < lines_.size() && !lines_[last].pageBreak) ++last;
      const auto filled =
          std::find_if(lines_.begin() + static_cast<std::ptrdiff_t>(first),
                       lines_.begin() + static_cast<std::ptrdiff_t>(last),
                       [](const TextLine& line) { return !Trimmed(line.cells).empty(); });
      if (filled != lines_.begin() + static_cast<std::ptrdiff_t>(last)) {
        PageFlow flow(source_.name, diagnostics_);
        text.Flow(first, last, flow);
        std::string partTitle = title;
        if (!chapters.empty()) {
          const std::string firstLine = CellBytes(Trimmed(filled->cells));
          partTitle = firstLine.size() <= kTitleWidth
                          ? firstLine
                          : (title + " (" + std::to_string(chapters.size() + 1) + ")")
                                .substr(0, kTitleWidth);
        }
        chapters.push_back(Chapter(std::move(partTitle), flow));
      }
      first = last + 1;
    }
    if (chapters.empty()) chapters.push_back({std::move(title), {}, 0});
  }

  const ChapterSource& source_;
  Diagnostics& diagnostics_;
  std::vector<TextLine> lines_;
  PageFlow fixedFlow_{source_.name, diagnostics_};
  std::size_t line_ = 0;
  bool fixed_ = false;
};

// Every chapter has a page, and no more than a chapter can hold.
void CheckPages(const ChapterSource& source, std::vector<ChapterText>& chapters,
                Diagnostics& diagnostics) {
  for (ChapterText& chapter : chapters) {
    if (chapter.pageCount > static_cast<std::size_t>(book_writer::kMaxPagesPerChapter)) {
      throw InputError(source.name + ": has " + std::to_string(chapter.pageCount) +
                       " pages; a chapter holds at most 32767");
    }
    if (chapter.pages.empty()) {
      diagnostics.Warn(SingleWarning(source.name, 0, 0, WarningKind::kOther,
                                     "has no text; the chapter is one blank page"));
      chapter.pages.emplace_back();
      chapter.pageCount = 1;
    }
  }
}

}  // namespace

std::vector<ChapterText> ParseChapters(const ChapterSource& source, std::string_view contents,
                                       Diagnostics& diagnostics) {
  std::vector<ChapterText> chapters = source.format == TextFormat::kMarkdown
                                          ? ReadMarkdown(source, contents, diagnostics)
                                          : ChapterParser(source, diagnostics).Parse(contents);
  CheckPages(source, chapters, diagnostics);
  return chapters;
}

ChapterText ParseChapter(const ChapterSource& source, std::string_view contents,
                         Diagnostics& diagnostics) {
  ChapterSource one = source;
  one.splitLevel = 0;
  return std::move(ParseChapters(one, contents, diagnostics).front());
}

}  // namespace lumeno::publish
