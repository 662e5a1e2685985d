/*
 * Turns the text of one source file into titled chapters of laid-out pages. Markdown goes to its
 * own reader; plain text has its title, layout line and blank lines taken off first, and what
 * follows is either copied line by line as a fixed layout or reflowed. Reflowing reads the body
 * several times: counting passes gather facts about margins and indents, and a last pass feeds the
 * lines to a layout that writes into the current page flow. Form feeds end a page or, when
 * splitting, a chapter. Both ways end in the same check of page counts.
 */
#include "publish/chapter_text.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "book/record_layout.h"
#include "publish/char_warnings.h"
#include "publish/cp437_text.h"
#include "publish/line_cells.h"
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

// Tab stops are counted in cells already put out, not in source bytes: after "ab" a tab adds 8 - 2
// = 6 blanks, and at a stop it adds a full 8. The blanks carry the tab's own line and column.
// Trailing blanks go last, so those made from a tab at the line's end vanish too.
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

// A piece of a line between form feeds, or a form feed.
struct Piece {
  // A view into the body, valid only as long as the caller's contents are.
  std::string_view text;
  std::uint32_t line = 0;
  std::uint32_t firstColumn = 1;  // in characters
  bool pageBreak = false;
  bool endsLine = false;  // the line's last piece
};

// Every piece of `body` in order, its first line numbered `firstLine`; empty pieces are no
// lines.
template <typename Visit>
void ForEachPiece(std::string_view body, std::uint32_t firstLine, Visit&& visit) {
  std::uint32_t line = firstLine;
  // An empty body has no lines at all, while a body that ends in a newline has one more, empty
  // line; Parse takes off the file's last newline beforehand so that it does not count as one.
  for (std::size_t start = 0; start <= body.size() && !body.empty(); ++line) {
    const std::size_t newline = std::min(body.find('\n', start), body.size());
    std::string_view raw = body.substr(start, newline - start);
    start = newline + 1;
    if (raw.ends_with('\r')) raw.remove_suffix(1);
    std::size_t from = 0;
    std::uint32_t column = 1;
    for (;;) {
      const std::size_t feed = raw.find('\f', from);
      const bool hasFeed = feed != std::string_view::npos;
      const std::string_view piece = raw.substr(from, hasFeed ? feed - from : raw.npos);
      // A wholly empty line is still visited, as it is a blank line of the text. Nothing is
      // visited for the emptiness before or after a feed, so a line holding just a feed gives a
      // page break and no text.
      if (!piece.empty() || (!hasFeed && from == 0))
        visit(Piece{piece, line, column, false, !hasFeed});
      if (!hasFeed) break;
      visit(Piece{{}, line, 0, true, false});
      // Columns count characters, and the feed takes one itself: in "ab\fcd" the second piece
      // starts at column 1 + 2 + 1 = 4.
      column += static_cast<std::uint32_t>(DecodeUtf8Leniently(piece).size()) + 1;
      from = feed + 1;
    }
  }
}

LineShape ShapeOf(const Piece& piece) {
  return piece.pageBreak ? LineShape{} : MeasureLine(piece.text);
}

// The text's chapters: one page flow, or with --split one for each part between form feeds
// that holds text, the first titled as the file, the others by their first line where it
// fits.
class Parts : public LayoutTarget {
 public:
  // The source, the diagnostics and the chapter list are held by reference and must outlive this
  // object; finished chapters go straight into the caller's list.
  Parts(const ChapterSource& source, Diagnostics& diagnostics, std::string title,
        std::vector<ChapterText>& chapters)
      : source_(source),
        diagnostics_(diagnostics),
        title_(std::move(title)),
        chapters_(chapters),
        flow_(std::make_unique<PageFlow>(source.name, diagnostics)) {}

  PageFlow& Flow() override { return *flow_; }
  void PageBreak() override {
    // Without splitting, a feed is an ordinary page break in the one flow. With it, the flow is
    // closed as a chapter and a fresh one begins, and part_ advances even when the part held
    // nothing, so that it keeps matching the part numbers used as title keys.
    if (source_.splitLevel == 0) {
      flow_->PageBreak();
      return;
    }
    Finish();
    ++part_;
    flow_ = std::make_unique<PageFlow>(source_.name, diagnostics_);
  }

  // The first lines of the parts to come, seen before their lines are laid out.
  std::map<std::size_t, std::string>& titles() { return titles_; }

  void Finish() {
    ChapterText chapter = Chapter(std::string(), *flow_);
    const bool first = part_ == 0 || source_.splitLevel == 0;
    // Parts without pages are dropped, but the first is kept while the list is empty. An empty
    // text therefore still yields one chapter, which CheckPages and ParseChapter rely on.
    if (chapter.pageCount == 0 && !(first && chapters_.empty())) return;
    if (chapters_.empty()) {
      chapter.title = title_;
    } else {
      const auto named = titles_.find(part_);
      // The number is the chapter's place among those kept, not the part's: if the second part is
      // empty and the third has no title that fits, a file titled "Guide" gives "Guide (2)".
      chapter.title =
          named != titles_.end() && named->second.size() <= kTitleWidth
              ? named->second
              : (title_ + " (" + std::to_string(chapters_.size() + 1) + ")").substr(0, kTitleWidth);
    }
    titles_.erase(part_);
    if (chapters_.size() >= static_cast<std::size_t>(book_writer::kMaxNumberedChapters)) {
      throw InputError(source_.name + ": makes more than 32767 chapters");
    }
    chapters_.push_back(std::move(chapter));
  }

 private:
  const ChapterSource& source_;
  Diagnostics& diagnostics_;
  std::string title_;
  std::vector<ChapterText>& chapters_;
  std::unique_ptr<PageFlow> flow_;
  std::size_t part_ = 0;
  std::map<std::size_t, std::string> titles_;  // the first lines of parts to come
};

class ChapterParser {
 public:
  // A parser serves one Parse call: the line count, the fixed flag and the fixed flow carry on
  // from where the last line left them.
  ChapterParser(const ChapterSource& source, Diagnostics& diagnostics)
      : source_(source), diagnostics_(diagnostics) {}

  std::vector<ChapterText> Parse(std::string_view contents) {
    // The byte order mark goes first, or it would hide a title on the first line.
    if (contents.starts_with("\xEF\xBB\xBF")) contents.remove_prefix(3);
    if (contents.ends_with('\n')) contents.remove_suffix(1);

    // The title line, the layout line and the blank lines after them; the body follows.
    bool titled = false;
    std::string title;
    std::size_t start = 0;
    while (start <= contents.size() && !contents.empty()) {
      const std::size_t newline = std::min(contents.find('\n', start), contents.size());
      std::string_view raw = contents.substr(start, newline - start);
      if (raw.ends_with('\r')) raw.remove_suffix(1);
      const bool titleLine = line_ == 0 && raw.starts_with(kTitlePrefix);
      const bool layoutLine = line_ == 1 && titled && raw == kFixedLayoutLine;
      // Blank lines are skipped only after a title and only in reflowed text; in a fixed layout
      // they are part of the page. A file without a title leaves the loop at its first line, so
      // its body is the whole text.
      if (!titleLine && !layoutLine && (!titled || fixed_ || !IsBlankText(raw))) break;
      // Counted before the title is converted, because its warnings take their line number from
      // here.
      ++line_;
      if (titleLine) {
        title_ = Title(raw.substr(kTitlePrefix.size()));
        titled = true;
      }
      if (layoutLine) {
        fixed_ = true;
        fixedFlow_.LayOut();
      }
      start = newline + 1;
    }
    title = titled ? title_ : UntitledTitle();
    const std::string_view body = start <= contents.size() ? contents.substr(start) : "";
    const auto firstLine = static_cast<std::uint32_t>(line_ + 1);

    std::vector<ChapterText> chapters;
    if (fixed_) {
      // Fixed text does not go through ForEachPiece, since here a feed breaks the page only when
      // it stands alone on its line. The split level plays no part: the result is one chapter.
      for (std::size_t at = 0; at <= body.size() && !body.empty();) {
        const std::size_t newline = std::min(body.find('\n', at), body.size());
        std::string_view raw = body.substr(at, newline - at);
        if (raw.ends_with('\r')) raw.remove_suffix(1);
        ++line_;
        FixedLine(raw);
        at = newline + 1;
      }
      chapters.push_back(Chapter(std::move(title), fixedFlow_));
      return chapters;
    }

    // Two passes that count, then the one that lays the text out.
    MarginCount margin;
    ForEachPiece(body, firstLine, [&](const Piece& piece) { margin.Add(ShapeOf(piece)); });
    TextFacts facts = margin.Facts();
    if (facts.hardWrapped) {
      IndentCount indents;
      // Settling a line needs the one after it, so each shape waits here for one step and is
      // counted when its successor is known; the last is settled with no successor. Page breaks
      // take part as empty shapes.
      std::optional<LineShape> previous;
      ForEachPiece(body, firstLine, [&](const Piece& piece) {
        LineShape shape = ShapeOf(piece);
        if (previous) {
          Settle(*previous, &shape, facts);
          indents.Add(*previous);
        }
        previous = shape;
      });
      if (previous) {
        Settle(*previous, nullptr, facts);
        indents.Add(*previous);
      }
      // The facts must be complete here, as the layout below is built from them.
      facts.commonIndent = indents.CommonIndent();
    }

    Parts parts(source_, diagnostics_, std::move(title), chapters);
    PlainTextLayout layout(facts, parts, {diagnostics_, source_.name, source_.encoding});
    // Counts feeds as they are read, while Parts counts them as they reach it from the layout,
    // which may be later; the number is what ties a title to its part.
    std::size_t part = 0;
    bool titleOwed = false;  // with --split, the part's first line titles it
    ForEachPiece(body, firstLine, [&](const Piece& piece) {
      if (piece.pageBreak) {
        layout.PageBreak();
        ++part;
        titleOwed = true;
        return;
      }
      TextLine line = Read(piece);
      // The title stays owed over blank lines until a line with text comes. The first part never
      // owes one, since it bears the file's title.
      if (titleOwed && source_.splitLevel > 0) {
        std::string text = PartTitle(line.text);
        if (!text.empty()) {
          parts.titles()[part] = std::move(text);
          titleOwed = false;
        }
      }
      layout.Add(std::move(line));
    });
    // The layout has to hand over the lines it still holds before the last chapter is closed.
    layout.Finish();
    parts.Finish();
    return chapters;
  }

  // The title of a chapter that names none.
  std::string UntitledTitle() {
    std::string title =
        ConvertName(diagnostics_, source_.name, source_.untitledName).substr(0, kTitleWidth);
    // Line and column 0 because the warning concerns the file as a whole.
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

  // Warnings take their line from line_, so the caller must have moved it to the line being
  // converted.
  Cells Convert(std::string_view raw, std::uint32_t firstColumn) {
    std::vector<CharIssue> issues;
    Cells cells = ConvertLine(raw, Line(), firstColumn, issues);
    WarnIssues(diagnostics_, source_.name, source_.encoding, issues);
    return cells;
  }

  std::uint32_t Line() const { return static_cast<std::uint32_t>(line_); }

  std::string Title(std::string_view raw) {
    // Columns count from the start of the line: the prefix has six characters, so what follows it
    // begins at column 7. Blanks at both ends are trimmed before the length is checked.
    Cells cells = Trimmed(Convert(raw, static_cast<std::uint32_t>(kTitlePrefix.size() + 1)));
    for (Cell& cell : cells) cell.tab = false;  // a tab in a title is one blank
    if (cells.size() > kTitleWidth) {
      // Points at the first character that is cut off.
      Warn(Line(), cells[kTitleWidth].column, WarningKind::kOther,
           "the title has " + std::to_string(cells.size()) + " characters; cut to the " +
               std::to_string(kTitleWidth) + " that fit");
      cells.resize(kTitleWidth);
    }
    return CellBytes(cells);
  }

  // A piece measured as written, its line-end hyphen left off; it is converted when it is
  // laid out.
  TextLine Read(const Piece& piece) {
    line_ = piece.line;
    std::string_view text = piece.text;
    TextLine line;
    // Measured before anything is taken off, so the shape still includes the hyphen and the
    // trailing blanks.
    line.shape = MeasureLine(text);
    if (piece.endsLine) {
      const std::size_t end = text.find_last_not_of(" \t");
      if (end != std::string_view::npos) text = text.substr(0, end + 1);
      // A hyphen that is all the line holds stays as text. With a word before it, it is removed
      // and the flag remembers it; an ordinary "-" is not touched.
      line.hyphenated = text.ends_with(kLineEndHyphen) && text.size() > kLineEndHyphen.size();
      if (line.hyphenated) text.remove_suffix(kLineEndHyphen.size());
    }
    line.text = {text, piece.line, piece.firstColumn};
    return line;
  }

  // A part's first line as its title, trimmed; longer than a title, one character too
  // many is enough to say so. Its warnings come when it is laid out.
  std::string PartTitle(const LineText& text) {
    // This reads characters that will be converted again for the page, so its warnings go into a
    // throwaway object; otherwise each would be reported twice.
    Diagnostics unsaid;
    LineCells cells(text, {unsaid, source_.name, source_.encoding});
    std::string title;
    std::size_t blanks = 0;
    Cells piece;
    while (title.size() <= kTitleWidth && cells.Next(piece)) {
      for (const Cell& cell : piece) {
        if (IsBlank(cell)) {
          // Blanks are held back until another character follows, so leading and trailing ones
          // never get in, while inner ones are kept and a tab counts as one: "  a\tb " gives "a
          // b".
          if (!title.empty()) ++blanks;
          continue;
        }
        title.append(blanks, ' ');
        blanks = 0;
        title += static_cast<char>(cell.byte);
        if (title.size() > kTitleWidth) break;
      }
      piece.clear();
    }
    return title;
  }

  void FixedLine(std::string_view raw) {
    if (raw == "\f") {
      fixedFlow_.PageBreak();
      return;
    }
    fixedFlow_.LaidOut(ExpandTabs(Convert(raw, 1)));
  }

  const ChapterSource& source_;
  Diagnostics& diagnostics_;
  std::string title_;
  // Its initialiser uses source_ and diagnostics_, so it must stay declared after them.
  PageFlow fixedFlow_{source_.name, diagnostics_};
  std::size_t line_ = 0;
  bool fixed_ = false;
};

// Every chapter has a page, and no more than a chapter can hold.
void CheckPages(const ChapterSource& source, std::vector<ChapterText>& chapters,
                Diagnostics& diagnostics) {
  for (ChapterText& chapter : chapters) {
    // Too many pages stop the run with an error, as the chapter cannot be stored; no pages is only
    // worth a warning, and a blank page is added so that pages and pageCount agree.
    if (chapter.pageCount > static_cast<std::size_t>(book_writer::kMaxPagesPerChapter)) {
      throw InputError(source.name + ": has " + std::to_string(chapter.pageCount) +
                       " pages; a chapter holds at most 32767");
    }
    if (chapter.pages.empty()) {
      diagnostics.Warn(SingleWarning(source.name, chapter.line, 0, WarningKind::kOther,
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
  // Splitting is turned off in a copy, leaving the caller's source as it was, so that form feeds
  // in plain text only break pages.
  one.splitLevel = 0;
  // front() needs a list that is not empty; the chapter is moved out before the temporary list is
  // gone.
  return std::move(ParseChapters(one, contents, diagnostics).front());
}

}  // namespace lumeno::publish
