#include "publish/chapter_text.h"

#include <algorithm>
#include <utility>

#include "book/record_layout.h"
#include "publish/chapter_pages.h"
#include "publish/cp437_text.h"
#include "publish/line_wrap.h"

namespace lumeno::publish {
namespace {

constexpr std::size_t kTitleWidth = book::directory_layout::kChapterTitle.width;
constexpr std::string_view kTitlePrefix = "Title:";

// Whether a line holds anything but blanks; what it cannot keep is reported where the line
// is read for its text.
class TextCheck : public CellSink {
 public:
  void Put(const Cell& cell) override { text_ = text_ || !IsBlank(cell); }
  void Lost(const CharIssue&) override {}
  bool text() const { return text_; }

 private:
  bool text_ = false;
};

// A title without the blanks around it, a tab being one blank; its first cells are kept,
// the rest only counted.
class TitleCells : public CellSink {
 public:
  explicit TitleCells(std::vector<CharIssue>& issues) : issues_(issues) {}
  void Put(const Cell& cell) override {
    if (IsBlank(cell)) {
      if (length_ == 0) return;
      if (kept_.size() + blanks_.size() <= kTitleWidth)
        blanks_.push_back({' ', false, cell.column});
      ++blankCount_;
      return;
    }
    for (const Cell& blank : blanks_) Keep(blank);
    length_ += blankCount_ + 1;
    blanks_.clear();
    blankCount_ = 0;
    Keep(cell);
  }
  void Lost(const CharIssue& issue) override { issues_.push_back(issue); }

  std::size_t length() const { return length_; }
  const Cells& kept() const { return kept_; }  // one more than fit, to tell where the cut is

 private:
  void Keep(const Cell& cell) {
    if (kept_.size() <= kTitleWidth) kept_.push_back(cell);
  }

  std::vector<CharIssue>& issues_;
  Cells kept_;
  Cells blanks_;  // after the last character so far
  std::size_t blankCount_ = 0;
  std::size_t length_ = 0;
};

class ChapterParser;

// One piece of a line between form feeds: a paragraph's words, a preformatted line (it
// begins with a blank), or a blank line.
class Segment : public CellSink {
 public:
  Segment(ChapterParser& parser, ChapterPages& pages, ParagraphLines& paragraph)
      : parser_(parser), pages_(pages), paragraph_(paragraph), preformatted_(pages) {}

  void Put(const Cell& cell) override {
    if (kind_ == Kind::kUnknown) {
      kind_ = IsBlank(cell) ? Kind::kPreformatted : Kind::kParagraph;
      if (kind_ == Kind::kPreformatted) paragraph_.End();
    }
    if (kind_ == Kind::kPreformatted) {
      preformatted_.Put(cell);
    } else if (IsBlank(cell)) {
      paragraph_.EndWord();
    } else {
      paragraph_.Put(cell.byte);
    }
  }
  void Lost(const CharIssue& issue) override;
  void End();

 private:
  enum class Kind { kUnknown, kParagraph, kPreformatted };

  ChapterParser& parser_;
  ChapterPages& pages_;
  ParagraphLines& paragraph_;
  PreformattedLine preformatted_;
  Kind kind_ = Kind::kUnknown;
};

class ChapterParser {
 public:
  ChapterParser(const ChapterSource& source, Diagnostics& diagnostics)
      : source_(source), diagnostics_(diagnostics) {}

  ChapterText Parse(std::string_view contents) {
    if (contents.starts_with("\xEF\xBB\xBF")) contents.remove_prefix(3);
    if (contents.ends_with('\n')) contents.remove_suffix(1);

    ChapterText chapter;
    const bool titled = contents.starts_with(kTitlePrefix);
    bool afterTitle = false;
    if (!titled) {
      std::vector<CharIssue> ignored;
      chapter.title = ConvertText(source_.untitledName, ignored).substr(0, kTitleWidth);
      Warn(0, 0, WarningKind::kOther,
           "no \"Title:\" line; the chapter is titled \"" + source_.untitledName + "\"");
    }
    std::size_t start = 0;
    while (start <= contents.size() && !contents.empty()) {
      const std::size_t newline = std::min(contents.find('\n', start), contents.size());
      std::string_view raw = contents.substr(start, newline - start);
      start = newline + 1;
      ++line_;
      if (raw.ends_with('\r')) raw.remove_suffix(1);

      if (line_ == 1 && titled) {
        chapter.title = Title(raw.substr(kTitlePrefix.size()));
        afterTitle = true;
        continue;
      }
      if (line_ == 2 && titled && raw == kFixedLayoutLine) {
        StartLaidOut();
        continue;
      }
      if (laidOut_) {
        LaidOutLine(raw);
        continue;
      }
      if (afterTitle && !HasText(raw)) continue;
      afterTitle = false;
      AddLine(raw);
    }

    paragraph_.End();
    ChapterPages::Result pages = pages_.Finish();
    if (pages.count > static_cast<std::size_t>(book_writer::kMaxPagesPerChapter)) {
      throw InputError(source_.name + ": has " + std::to_string(pages.count) +
                       " pages; a chapter holds at most 32767");
    }
    chapter.pages = std::move(pages.pages);
    if (chapter.pages.empty()) {
      Warn(0, 0, WarningKind::kOther, "has no text; the chapter is one blank page");
      chapter.pages.emplace_back();
    }
    return chapter;
  }

  void Warn(std::uint32_t line, std::uint32_t column, WarningKind kind, std::string text) {
    diagnostics_.Warn({source_.name, line, column, kind, std::move(text)});
  }

  void WarnLost(const CharIssue& issue) {
    diagnostics_.Warn(
        source_.name, Line(), issue.column,
        issue.loss == Loss::kMarkDropped ? WarningKind::kMarkDropped : WarningKind::kQuestionMark,
        [&] { return DescribeIssue(issue); });
  }

  void WarnWrapped(const PreformattedLine::Wrapped& wrapped) {
    diagnostics_.Warn(source_.name, Line(), wrapped.column, WarningKind::kWrapped, [&] {
      return "preformatted line is " + std::to_string(wrapped.width) +
             " columns wide; wrapped at " + std::to_string(book::page_layout::kLineWidth);
    });
  }

 private:
  std::uint32_t Line() const { return static_cast<std::uint32_t>(line_); }

  static bool HasText(std::string_view raw) {
    TextCheck check;
    ConvertLine(raw, 1, check);
    return check.text();
  }

  std::string Title(std::string_view raw) {
    std::vector<CharIssue> issues;
    TitleCells title(issues);
    ConvertLine(raw, static_cast<std::uint32_t>(kTitlePrefix.size() + 1), title);
    for (const CharIssue& issue : issues) WarnLost(issue);
    Cells cells = title.kept();
    if (title.length() > kTitleWidth) {
      Warn(Line(), cells[kTitleWidth].column, WarningKind::kOther,
           "the title has " + std::to_string(title.length()) + " characters; cut to the " +
               std::to_string(kTitleWidth) + " that fit");
      cells.resize(kTitleWidth);
    }
    return CellBytes(cells);
  }

  void StartLaidOut() {
    laidOut_ = true;
    pages_.LayOut();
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
        Segment segment(*this, pages_, paragraph_);
        ConvertLine(piece, static_cast<std::uint32_t>(start + 1), segment);
        segment.End();
      }
      if (!hasFeed) break;
      paragraph_.End();
      pages_.PageBreak();
      start = feed + 1;
    }
  }

  // Laid-out text: every line as it stands, a form feed alone on its line ending a page.
  void LaidOutLine(std::string_view raw) {
    if (raw == "\f") {
      pages_.PageBreak();
      return;
    }
    LineOfItsOwn line(*this, pages_);
    ConvertLine(raw, 1, line);
    line.End();
  }

  class LineOfItsOwn : public CellSink {
   public:
    LineOfItsOwn(ChapterParser& parser, ChapterPages& pages)
        : parser_(parser), pages_(pages), line_(pages) {}
    void Put(const Cell& cell) override { line_.Put(cell); }
    void Lost(const CharIssue& issue) override { parser_.WarnLost(issue); }
    void End() {
      if (!line_.Finish()) pages_.Line({});
      if (line_.wrapped()) parser_.WarnWrapped(*line_.wrapped());
    }

   private:
    ChapterParser& parser_;
    ChapterPages& pages_;
    PreformattedLine line_;
  };

  const ChapterSource& source_;
  Diagnostics& diagnostics_;
  ChapterPages pages_;
  ParagraphLines paragraph_{pages_};
  std::size_t line_ = 0;
  bool laidOut_ = false;
};

void Segment::Lost(const CharIssue& issue) {
  parser_.WarnLost(issue);
}

void Segment::End() {
  switch (kind_) {
    case Kind::kUnknown:  // nothing at all: a blank line
      paragraph_.End();
      pages_.Line({});
      break;
    case Kind::kParagraph:
      paragraph_.EndWord();
      break;
    case Kind::kPreformatted:
      if (!preformatted_.Finish()) pages_.Line({});
      if (preformatted_.wrapped()) parser_.WarnWrapped(*preformatted_.wrapped());
      break;
  }
}

}  // namespace

ChapterText ParseChapter(const ChapterSource& source, std::string_view contents,
                         Diagnostics& diagnostics) {
  return ChapterParser(source, diagnostics).Parse(contents);
}

}  // namespace lumeno::publish
