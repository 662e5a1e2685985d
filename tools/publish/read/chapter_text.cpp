#include "publish/read/chapter_text.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "book/record_layout.h"
#include "publish/chars/char_warnings.h"
#include "publish/chars/cp437_text.h"
#include "publish/chars/utf8.h"
#include "publish/layout/line_cells.h"
#include "publish/layout/page_flow.h"
#include "publish/read/chapter_split.h"
#include "publish/read/markdown_text.h"
#include "publish/read/plain_text.h"
#include "publish/read/text_lines.h"

namespace lumeno::publish {
namespace {

constexpr std::size_t kTabWidth = 8;
constexpr std::size_t kTitleWidth = book::directory_layout::kChapterTitle.width;
constexpr std::string_view kTitlePrefix = "Title:";
constexpr std::string_view kLineEndHyphen = "\xE2\x80\x90";  // U+2010, as man puts it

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

// The length of the UTF-8 character that ends at `end` (1 for a stray byte).
std::size_t CharBefore(std::string_view text, std::size_t end) {
  std::size_t start = end - 1;
  while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
    --start;
  }
  return end - start;
}

// The length of the UTF-8 character that starts at `at`.
std::size_t CharAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return std::min(length, text.size() - at);
}

// Text as a terminal shows it where `man` struck characters over with a backspace: bold
// ("X\bX") and underlined ("_\bX") letters are the plain ones. A backspace at a line's
// start or end stays, to be shown as what it is.
std::string WithoutOverstrikes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const bool strikes = text[at] == '\b' && !out.empty() && out.back() != '\n' &&
                         at + 1 < text.size() && text[at + 1] != '\n' && text[at + 1] != '\b';
    if (!strikes) {
      out += text[at++];
      continue;
    }
    const std::size_t before = CharBefore(out, out.size());
    const std::size_t after = CharAt(text, at + 1);
    if (text.substr(at + 1, after) == "_" && out.substr(out.size() - before) != "_") {
      at += 1 + after;  // the letter underlined stays
    } else {
      out.resize(out.size() - before);  // the character struck over it stays
      ++at;
    }
  }
  return out;
}

ChapterText Chapter(std::string title, PageFlow& flow) {
  ChapterPages::Result pages = flow.Finish();
  return {std::move(title), std::move(pages.pages), pages.count};
}

// A piece of a line between form feeds, or a form feed.
struct Piece {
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
  ForEachLine(body, [&](std::string_view raw, std::size_t) {
    const std::uint32_t number = line++;
    std::size_t from = 0;
    std::uint32_t column = 1;
    for (;;) {
      const std::size_t feed = raw.find('\f', from);
      const bool hasFeed = feed != std::string_view::npos;
      const std::string_view piece = raw.substr(from, hasFeed ? feed - from : raw.npos);
      if (!piece.empty() || (!hasFeed && from == 0))
        visit(Piece{piece, number, column, false, !hasFeed});
      if (!hasFeed) break;
      visit(Piece{{}, number, 0, true, false});
      column += static_cast<std::uint32_t>(DecodeUtf8Leniently(piece).size()) + 1;
      from = feed + 1;
    }
    return true;
  });
}

LineShape ShapeOf(const Piece& piece) {
  return piece.pageBreak ? LineShape{} : MeasureLine(piece.text);
}

// The text's chapters: one page flow, or with --split one for each part between form feeds
// that holds text, the first titled as the file, the others by their first line where it
// fits.
class Parts : public LayoutTarget {
 public:
  Parts(const ChapterSource& source, Diagnostics& diagnostics, std::string title)
      : source_(source), title_(std::move(title)), split_(source.name, diagnostics) {}

  PageFlow& Flow() override { return split_.Flow(); }
  void PageBreak() override {
    if (source_.splitLevel == 0) {
      split_.Flow().PageBreak();
      return;
    }
    Finish();
    ++part_;
  }

  // The first lines of the parts to come, seen before their lines are laid out.
  std::map<std::size_t, std::string>& titles() { return titles_; }

  void Finish() {
    ChapterText chapter = split_.Take();
    const bool first = part_ == 0 || source_.splitLevel == 0;
    if (chapter.pageCount == 0 && !(first && split_.Count() == 0)) return;
    if (split_.Count() == 0) {
      chapter.title = title_;
    } else {
      const auto named = titles_.find(part_);
      chapter.title =
          named != titles_.end() && named->second.size() <= kTitleWidth
              ? named->second
              : (title_ + " (" + std::to_string(split_.Count() + 1) + ")").substr(0, kTitleWidth);
    }
    titles_.erase(part_);
    split_.Add(std::move(chapter));
  }

  std::vector<ChapterText> Chapters() && { return std::move(split_).Chapters(); }

 private:
  const ChapterSource& source_;
  std::string title_;
  ChapterSplit split_;
  std::size_t part_ = 0;
  std::map<std::size_t, std::string> titles_;  // the first lines of parts to come
};

class ChapterParser {
 public:
  ChapterParser(const ChapterSource& source, Diagnostics& diagnostics)
      : source_(source), diagnostics_(diagnostics) {}

  std::vector<ChapterText> Parse(std::string_view contents) {
    if (contents.find('\b') != std::string_view::npos) {
      plain_ = WithoutOverstrikes(contents);
      contents = plain_;
    }
    if (contents.starts_with("\xEF\xBB\xBF")) contents.remove_prefix(3);
    if (contents.ends_with('\n')) contents.remove_suffix(1);

    // The title line, the layout line and the blank lines after them; the body follows.
    bool titled = false;
    std::string title;
    std::size_t start = 0;
    ForEachLine(contents, [&](std::string_view raw, std::size_t next) {
      const bool titleLine = line_ == 0 && raw.starts_with(kTitlePrefix);
      const bool layoutLine = line_ == 1 && titled && raw == kFixedLayoutLine;
      if (!titleLine && !layoutLine && (!titled || fixed_ || !IsBlankText(raw))) return false;
      ++line_;
      if (titleLine) {
        title_ = Title(raw.substr(kTitlePrefix.size()));
        titled = true;
      }
      if (layoutLine) {
        fixed_ = true;
        fixedFlow_.LayOut();
      }
      start = next;
      return true;
    });
    title = titled ? title_ : UntitledTitle();
    const std::string_view body = start <= contents.size() ? contents.substr(start) : "";
    const auto firstLine = static_cast<std::uint32_t>(line_ + 1);

    std::vector<ChapterText> chapters;
    if (fixed_) {
      ForEachLine(body, [&](std::string_view raw, std::size_t) {
        ++line_;
        FixedLine(raw);
        return true;
      });
      chapters.push_back(Chapter(std::move(title), fixedFlow_));
      return chapters;
    }

    // Two passes that count, then the one that lays the text out.
    MarginCount margin;
    ForEachPiece(body, firstLine, [&](const Piece& piece) { margin.Add(ShapeOf(piece)); });
    TextFacts facts = margin.Facts();
    if (facts.hardWrapped) {
      IndentCount indents;
      BlockCount blocks;
      std::optional<LineShape> previous;
      ForEachPiece(body, firstLine, [&](const Piece& piece) {
        LineShape shape = ShapeOf(piece);
        if (previous) {
          Settle(*previous, &shape, facts);
          indents.Add(*previous);
          blocks.Add(*previous);
        }
        previous = shape;
      });
      if (previous) {
        Settle(*previous, nullptr, facts);
        indents.Add(*previous);
        blocks.Add(*previous);
      }
      facts.commonIndent = indents.CommonIndent();
      facts.wrappedBlocks = std::move(blocks).Wrapped();
    }

    Parts parts(source_, diagnostics_, std::move(title));
    PlainTextLayout layout(facts, parts, {diagnostics_, source_.name, source_.encoding});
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
      if (titleOwed && source_.splitLevel > 0) {
        std::string text = PartTitle(line.text);
        if (!text.empty()) {
          parts.titles()[part] = std::move(text);
          titleOwed = false;
        }
      }
      layout.Add(std::move(line));
    });
    layout.Finish();
    parts.Finish();
    return std::move(parts).Chapters();
  }

  // The line being read.
  std::uint32_t Line() const { return static_cast<std::uint32_t>(line_); }

  // The title of a chapter that names none.
  std::string UntitledTitle() {
    std::string title =
        ConvertName(diagnostics_, source_.name, source_.untitledName).substr(0, kTitleWidth);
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

  // A piece measured as written, its line-end hyphen left off; it is converted when it is
  // laid out.
  TextLine Read(const Piece& piece) {
    line_ = piece.line;
    std::string_view text = piece.text;
    TextLine line;
    line.shape = MeasureLine(text);
    if (piece.endsLine) {
      const std::size_t end = text.find_last_not_of(" \t");
      if (end != std::string_view::npos) text = text.substr(0, end + 1);
      line.hyphenated = text.ends_with(kLineEndHyphen) && text.size() > kLineEndHyphen.size();
      if (line.hyphenated) text.remove_suffix(kLineEndHyphen.size());
    }
    line.text = {text, piece.line, piece.firstColumn};
    return line;
  }

  // A part's first line as its title, trimmed; longer than a title, one character too
  // many is enough to say so. Its warnings come when it is laid out.
  std::string PartTitle(const LineText& text) {
    Diagnostics unsaid;
    LineCells cells(text, {unsaid, source_.name, source_.encoding});
    std::string title;
    std::size_t blanks = 0;
    Cells piece;
    while (title.size() <= kTitleWidth && cells.Next(piece)) {
      for (const Cell& cell : piece) {
        if (IsBlank(cell)) {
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
  std::string plain_;  // the text without overstrikes, where it has some
  std::string title_;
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
  std::vector<ChapterText> chapters;
  if (source.format == TextFormat::kMarkdown) {
    chapters = ReadMarkdown(source, contents, diagnostics);
  } else {
    // A fault of the layout's own names the file and the line it was at.
    ChapterParser parser(source, diagnostics);
    try {
      chapters = parser.Parse(contents);
    } catch (const InputError&) {
      throw;
    } catch (const std::exception& e) {
      throw InputError(source.name + ":" + std::to_string(parser.Line()) +
                       ": cannot be laid out: " + e.what());
    }
  }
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
