/*
 * Turns Markdown into chapters of laid-out pages. md4c parses the text and calls back at the start
 * and end of blocks and spans and for the text between them; the reader gathers converted
 * characters in `inline_` and lays them out when their block ends. The stack of open quotes, lists
 * and items supplies what stands before the lines. Headings down to the source's split level close
 * one chapter and open the next, while lesser ones are laid out within the text. Exceptions from
 * the callbacks are held until the parser has returned, and warnings and faults take their places
 * from offsets in the source.
 */
#include "publish/markdown_text.h"

#include <md4c.h>

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "book/record_layout.h"
#include "core/utf8.h"
#include "publish/chapter_split.h"
#include "publish/char_warnings.h"
#include "publish/cp437_text.h"
#include "publish/line_cells.h"
#include "publish/page_flow.h"

namespace lumeno::publish {
namespace {

constexpr std::size_t kWidth = book::page_layout::kLineWidth;
constexpr std::size_t kTitleWidth = book::directory_layout::kChapterTitle.width;
constexpr std::uint8_t kDoubleRule = 0xCD;  // ═
constexpr std::uint8_t kSingleRule = 0xC4;  // ─

// How a heading of each level shows: underlined by a rule, or after a sign.
struct HeadingLook {
  std::uint8_t rule = 0;
  std::uint8_t sign = 0;
};
// Indexed by heading level minus one. In each entry one of the two codes is 0, which EmitHeading
// reads as no rule or no sign.
constexpr HeadingLook kHeadingLooks[] = {
    {kDoubleRule, 0}, {kSingleRule, 0}, {0xF9, 0},  // ═ ─ ∙
    {0, 0xFE},        {0, 0x04},        {0, 0xF9},  // ■ ♦ ∙
};
constexpr std::string_view kCodeIndent = "  ";
constexpr std::size_t kColumnGap = 2;
constexpr std::size_t kNarrowestColumn = 3;

// Cells that are all blank give an empty result: the search from the back stops at `first`.
Cells Trimmed(const Cells& cells) {
  auto first = std::find_if_not(cells.begin(), cells.end(), IsBlank);
  auto last = cells.end();
  while (last != first && IsBlank(*(last - 1))) --last;
  return Cells(first, last);
}

std::string Bytes(const Cells& cells) {
  return CellBytes(cells);
}

// Line and column (in characters, from 1) of byte offsets, asked for mostly in order: each
// answer goes on from the last, so that a whole document costs time linear in its length,
// and nothing is kept per line (a file of blank lines would cost memory by the line).
class PlaceFinder {
 public:
  explicit PlaceFinder(std::string_view text) : text_(text) {}

  // The line of the last place found.
  std::uint32_t Line() const { return static_cast<std::uint32_t>(lineIndex_ + 1); }

  // Where `pointer` points, when it points into the text; else the last place found.
  std::pair<std::uint32_t, std::uint32_t> At(const char* pointer) {
    // md4c passes some texts, such as those of line breaks, from strings of its own; they have no
    // offset here, so the last place has to do.
    if (pointer < text_.data() || pointer > text_.data() + text_.size()) {
      return {Line(), column_};
    }
    const auto offset = static_cast<std::size_t>(pointer - text_.data());
    // Steps back a line at a time. In "ab\ncd\nef", going from offset 6 to offset 1 moves the line
    // start from 6 to 3 and then to 0, and the line index from 2 to 0. The loop below then counts
    // the column anew from that line start.
    if (offset < offset_) {
      // Back to the start of the line that holds `offset`, then on from there.
      while (lineStart_ > offset) {
        const std::size_t newline = lineStart_ - 1;
        // For a newline at offset 0, `newline - 1` would wrap round and the search would run over
        // the whole text.
        const std::size_t before =
            newline == 0 ? std::string_view::npos : text_.rfind('\n', newline - 1);
        lineStart_ = before == std::string_view::npos ? 0 : before + 1;
        --lineIndex_;
      }
      offset_ = lineStart_;
      column_ = 1;
    }
    for (; offset_ < offset; ++offset_) {
      // Bytes of the form 10xxxxxx continue a UTF-8 character and do not count: after "aé", three
      // bytes, the column is 3.
      const auto byte = static_cast<unsigned char>(text_[offset_]);
      if (byte == '\n') {
        ++lineIndex_;
        lineStart_ = offset_ + 1;
        column_ = 1;
      } else if ((byte & 0xC0) != 0x80) {
        ++column_;
      }
    }
    return {Line(), column_};
  }

 private:
  std::string_view text_;
  std::size_t lineStart_ = 0;  // where the line of the last place starts
  std::size_t lineIndex_ = 0;
  std::size_t offset_ = 0;  // the last place
  std::uint32_t column_ = 1;
};

// The character an entity stands for, as UTF-8; the entity itself when it is not known.
std::string DecodeEntity(std::string_view entity) {
  struct Named {
    std::string_view name;
    char32_t ch;
  };
  constexpr Named kNamed[] = {
      {"&amp;", U'&'},     {"&lt;", U'<'},      {"&gt;", U'>'},      {"&quot;", U'"'},
      {"&apos;", U'\''},   {"&nbsp;", 0xA0},    {"&copy;", 0xA9},    {"&reg;", 0xAE},
      {"&trade;", 0x2122}, {"&mdash;", 0x2014}, {"&ndash;", 0x2013}, {"&hellip;", 0x2026},
      {"&laquo;", 0xAB},   {"&raquo;", 0xBB},   {"&lsquo;", 0x2018}, {"&rsquo;", 0x2019},
      {"&ldquo;", 0x201C}, {"&rdquo;", 0x201D}, {"&times;", 0xD7},   {"&euro;", 0x20AC},
      {"&deg;", 0xB0},     {"&middot;", 0xB7},  {"&bull;", 0x2022},  {"&sect;", 0xA7},
  };
  // Stays 0 when nothing matches, which the range test below takes as unknown. Numbers are read up
  // to the closing semicolon, where strtoul stops: "&#65;" gives 65, the letter A.
  char32_t ch = 0;
  if (entity.starts_with("&#x") || entity.starts_with("&#X")) {
    ch = static_cast<char32_t>(std::strtoul(std::string(entity.substr(3)).c_str(), nullptr, 16));
  } else if (entity.starts_with("&#")) {
    ch = static_cast<char32_t>(std::strtoul(std::string(entity.substr(2)).c_str(), nullptr, 10));
  } else {
    for (const Named& named : kNamed) {
      if (named.name == entity) ch = named.ch;
    }
  }
  // Zero, surrogates and values past the last Unicode code point are no characters to encode, so
  // the reader sees the entity as it was written.
  if (ch == 0 || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return std::string(entity);
  std::string out;
  AppendUtf8(out, ch);
  return out;
}

// Joins the pieces md4c splits an attribute into, decoding the entities. The offsets end with one
// equal to `size`, which stops the loop and also closes the last piece, so reading entry `k + 1`
// stays within the array.
std::string AttributeText(const MD_ATTRIBUTE& attribute) {
  std::string out;
  if (attribute.text == nullptr) return out;
  for (unsigned k = 0;
       attribute.substr_offsets != nullptr && attribute.substr_offsets[k] < attribute.size; ++k) {
    const std::string_view part(attribute.text + attribute.substr_offsets[k],
                                attribute.substr_offsets[k + 1] - attribute.substr_offsets[k]);
    out += attribute.substr_types[k] == MD_TEXT_ENTITY ? DecodeEntity(part) : std::string(part);
  }
  return out;
}

// Words of inline text, a hard break before the word after it.
std::vector<Word> Words(const Cells& cells, const std::vector<std::size_t>& breaks) {
  std::vector<Word> words;
  std::size_t nextBreak = 0;
  bool breakOwed = false;
  std::size_t k = 0;
  while (k < cells.size()) {
    while (nextBreak < breaks.size() && breaks[nextBreak] <= k) {
      breakOwed = true;
      ++nextBreak;
    }
    if (IsBlank(cells[k])) {
      ++k;
      continue;
    }
    std::size_t end = k;
    while (end < cells.size() && !IsBlank(cells[end]) &&
           (nextBreak >= breaks.size() || end < breaks[nextBreak])) {
      ++end;
    }
    words.push_back({Cells(cells.begin() + static_cast<std::ptrdiff_t>(k),
                           cells.begin() + static_cast<std::ptrdiff_t>(end)),
                     breakOwed && !words.empty()});
    breakOwed = false;
    k = end;
  }
  return words;
}

// Cells in lines of at most `width`, by words; a longer word goes on in the next line.
std::vector<Cells> Fitted(const Cells& cells, std::size_t width) {
  std::vector<Cells> lines;
  Cells line;
  for (const Word& word : Words(cells, {})) {
    if (!line.empty() && line.size() + 1 + word.cells.size() > width) {
      lines.push_back(std::exchange(line, {}));
    }
    // The blank between words takes the place of the word after it, so that it too has a position
    // in the source.
    if (!line.empty())
      line.push_back({' ', false, word.cells.front().column, word.cells.front().line});
    for (const Cell& cell : word.cells) {
      if (line.size() == width) lines.push_back(std::exchange(line, {}));
      line.push_back(cell);
    }
  }
  // Empty input still gives one empty line, so a table cell without text takes part in its row
  // like the others.
  if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
  return lines;
}

// Reads one source, once: Read moves the finished chapters out. It keeps a reference to the source
// and a view of the text, so both must outlive it. The callbacks work on one set of fields, which
// relies on md4c calling them in document order.
class MarkdownReader {
 public:
  MarkdownReader(const ChapterSource& source, std::string_view text, Diagnostics& diagnostics)
      : source_(source),
        text_(text),
        places_(text),
        diagnostics_(diagnostics),
        chapters_(source.name, diagnostics) {}

  std::vector<ChapterText> Read() {
    StartChapter();
    MD_PARSER parser{};
    parser.abi_version = 0;
    parser.flags = MD_FLAG_TABLES | MD_FLAG_STRIKETHROUGH | MD_FLAG_TASKLISTS;
    parser.enter_block = [](MD_BLOCKTYPE type, void* detail, void* self) {
      auto* reader = static_cast<MarkdownReader*>(self);
      return reader->Guarded([&] { return reader->EnterBlock(type, detail); });
    };
    parser.leave_block = [](MD_BLOCKTYPE type, void* detail, void* self) {
      auto* reader = static_cast<MarkdownReader*>(self);
      return reader->Guarded([&] { return reader->LeaveBlock(type, detail); });
    };
    parser.enter_span = [](MD_SPANTYPE type, void* detail, void* self) {
      auto* reader = static_cast<MarkdownReader*>(self);
      return reader->Guarded([&] { return reader->EnterSpan(type, detail); });
    };
    parser.leave_span = [](MD_SPANTYPE type, void*, void* self) {
      auto* reader = static_cast<MarkdownReader*>(self);
      return reader->Guarded([&] { return reader->LeaveSpan(type); });
    };
    parser.text = [](MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* self) {
      auto* reader = static_cast<MarkdownReader*>(self);
      return reader->Guarded([&] {
        // Moves the finder on before the text is handled, so that Guarded can name the current
        // line if laying it out throws.
        reader->places_.At(text);
        return reader->Text(type, std::string_view(text, size));
      });
    };
    const int parsed = md_parse(text_.data(), static_cast<MD_SIZE>(text_.size()), &parser, this);
    // Must come before the test of `parsed`: a callback that stopped the parse makes md_parse fail
    // too, and the general message would hide the real cause.
    if (fault_) std::rethrow_exception(fault_);
    if (parsed != 0) throw InputError(source_.name + ": cannot be read as Markdown");
    // The last chapter has no heading after it to close it, so it is closed here.
    FinishChapter(true);
    return std::move(chapters_).Chapters();
  }

 private:
  enum class Collecting { kNone, kParagraph, kHeading, kCell, kCode, kHtml };

  // An open quote, list or item; `containers_` holds them from the outermost to the innermost. A
  // list itself puts nothing before a line, but numbers its items through `next` and tells whether
  // they are set apart.
  struct Container {
    enum class Kind { kQuote, kList, kItem } kind;
    std::string marker;  // before the first line, until it is used
    std::string lead;    // before every line after it
    bool ordered = false;
    bool tight = false;
    unsigned next = 1;
    char mark = '-';
  };

  struct Link {
    std::string address;
    std::size_t start = 0;  // of its text in `inline_`
    bool image = false;
  };

  // No exception may cross md4c's C frames: the first stops the parse and is thrown again
  // after it, a fault of the layout's own naming the file and the line it was at.
  template <typename Callback>
  int Guarded(const Callback& callback) noexcept {
    try {
      return callback();
    } catch (const InputError&) {
      fault_ = std::current_exception();
    } catch (const std::exception& e) {
      fault_ =
          std::make_exception_ptr(InputError(source_.name + ":" + std::to_string(places_.Line()) +
                                             ": cannot be laid out: " + e.what()));
    } catch (...) {
      fault_ = std::current_exception();
    }
    // A result other than 0 makes md4c stop parsing.
    return 1;
  }

  // --- chapters ---

  PageFlow& Flow() { return chapters_.Flow(); }

  // Leaves `chapterLine_` alone; EmitHeading sets it after this call, and for text before any
  // splitting heading it stays 0.
  void StartChapter() {
    title_.clear();
    titled_ = false;
    split_ = false;
    hasText_ = false;
    blankOwed_ = false;
  }

  // A chapter is kept if it has text or was started by a heading, even one with nothing after it.
  // A source with neither still gives one empty chapter, through `last` and the count of 0.
  void FinishChapter(bool last) {
    // Text before the first heading that splits is a chapter only when there is some.
    if (!hasText_ && !split_ && !(last && chapters_.Count() == 0)) return;
    // Only text before the first splitting heading can get here untitled, since EmitHeading titles
    // the chapters it starts.
    if (!titled_) {
      title_ = ConvertName(diagnostics_, source_.name, source_.untitledName).substr(0, kTitleWidth);
      if (source_.warnUntitled && chapters_.Count() == 0) {
        Warn(0, 0, "no heading; the chapter is titled \"" + source_.untitledName + "\"");
      }
    }
    ChapterText chapter = chapters_.Take();
    chapter.title = title_;
    chapter.line = chapterLine_;
    chapters_.Add(std::move(chapter));
  }

  void Warn(std::uint32_t line, std::uint32_t column, std::string text) {
    diagnostics_.Warn(
        SingleWarning(source_.name, line, column, WarningKind::kOther, std::move(text)));
  }

  void TitleFrom(const Cells& heading) {
    Cells title = Trimmed(heading);
    if (title.size() > kTitleWidth) {
      // Points at the first character that is cut, so it must run before the resize drops that
      // cell.
      Warn(title[kTitleWidth].line, title[kTitleWidth].column,
           "the heading has " + std::to_string(title.size()) +
               " characters; the chapter title is cut to the " + std::to_string(kTitleWidth) +
               " that fit");
      title.resize(kTitleWidth);
    }
    title_ = Bytes(title);
    titled_ = true;
  }

  // --- blocks ---

  // The leads of the next block's first line and of the lines after it.
  std::pair<std::string, std::string> Leads() {
    std::string first;
    std::string rest;
    for (Container& container : containers_) {
      if (container.kind == Container::Kind::kList) continue;
      first += container.marker.empty() ? container.lead : container.marker;
      rest += container.lead;
      container.marker.clear();
    }
    return {first, rest};
  }

  // The blank line between blocks is written only when the next block comes, so none trails at the
  // end of a chapter and none opens a page.
  void BeginBlock() {
    if (blankOwed_ && !Flow().AtLineStart()) Flow().Blank();
    blankOwed_ = false;
    hasText_ = true;
  }

  // Blocks are set apart, but not the items of a tight list.
  bool InTightList() const {
    for (auto it = containers_.rbegin(); it != containers_.rend(); ++it) {
      if (it->kind == Container::Kind::kList) return it->tight;
      if (it->kind == Container::Kind::kQuote) return false;
    }
    return false;
  }

  void EndBlock() { blankOwed_ = !InTightList(); }

  // `breaks_` holds indexes into `inline_`, so the two are cleared together.
  void StartInline(Collecting what) {
    collecting_ = what;
    inline_.clear();
    breaks_.clear();
  }

  // Text or a span straight in a list item: a tight list's paragraph, which starts empty
  // whatever the block before it left.
  void StartLooseText() {
    // Inside a paragraph, heading, cell or block the text already has its collector, and starting
    // over would lose what is gathered.
    if (collecting_ != Collecting::kNone) return;
    StartInline(Collecting::kParagraph);
    implicit_ = true;
  }

  // The text of a tight list's item comes without a paragraph around it.
  void FlushLooseText() {
    if (collecting_ != Collecting::kParagraph || !implicit_) return;
    implicit_ = false;
    EmitParagraph();
    collecting_ = Collecting::kNone;
  }

  void EmitParagraph() {
    const std::vector<Word> words = Words(inline_, breaks_);
    // Leaves before Leads is called, so an item whose paragraph is empty keeps its marker for the
    // block after it.
    if (words.empty()) return;
    BeginBlock();
    const auto [first, rest] = Leads();
    Flow().Paragraph(words, first, rest);
    EndBlock();
  }

  // Only the first line can carry an item's marker; `indent` follows the lead on all of them.
  void EmitLines(const std::vector<Cells>& lines, std::string_view indent) {
    BeginBlock();
    auto [first, rest] = Leads();
    bool firstLine = true;
    for (const Cells& line : lines) {
      Flow().LaidOut(line, (firstLine ? first : rest) + std::string(indent));
      firstLine = false;
    }
    EndBlock();
  }

  void EmitHeading() {
    const Cells heading = Trimmed(inline_);
    // With a split level of 2, headings of levels 1 and 2 start chapters; with 0 none does. Such a
    // heading becomes the chapter's title and is not laid out on the page.
    if (headingLevel_ <= static_cast<unsigned>(source_.splitLevel)) {
      // The old chapter must be finished first: it still needs `title_`, `titled_` and
      // `chapterLine_`, which the next lines overwrite.
      FinishChapter(false);
      StartChapter();
      chapterLine_ = heading.empty() ? 0 : heading.front().line;
      TitleFrom(heading);
      split_ = true;
      return;
    }
    // Text before the first splitting heading takes its title from the first lesser heading in it,
    // which is also shown in the text.
    if (!titled_) TitleFrom(heading);
    const std::vector<Word> words = Words(inline_, breaks_);
    if (words.empty()) return;
    BeginBlock();
    const auto [first, rest] = Leads();
    // Each level its look: the first three underlined, the others after a sign of their own.
    const HeadingLook& look = kHeadingLooks[std::clamp<unsigned>(headingLevel_, 1, 6) - 1];
    // The sign and a blank stand before the first line; the lines after it are indented by as many
    // blanks, so the heading's text stays aligned.
    const std::string sign = look.sign == 0 ? "" : std::string{static_cast<char>(look.sign), ' '};
    // For a heading of one line: the heading, its rule, the blank line and the first line of text
    // make 4, and without a rule 3.
    Flow().KeepTogether(look.rule != 0 ? 4 : 3);
    Flow().Paragraph(words, first + sign, rest + std::string(sign.size(), ' '));
    if (look.rule != 0) {
      // The rule is as long as the heading but no longer than the room beside the lead: a heading
      // of 70 characters outside any container gets a rule of 60. The inner minimum keeps the room
      // at 1 or more.
      const std::size_t room = kWidth - std::min(kWidth - 1, rest.size());
      // The heading has a first cell here, as it held at least one word.
      const Cell at = heading.front();
      Flow().LaidOut(Cells(std::min(heading.size(), room), {look.rule, false, at.column, at.line}),
                     rest);
    }
    EndBlock();
  }

  // Lays the gathered rows out in columns: measures them, narrows them to the page, wraps each
  // cell in its column and passes the finished lines to EmitLines. Nothing can be written earlier,
  // because the widths depend on all rows.
  void EmitTable() {
    std::size_t columns = 0;
    for (const auto& row : rows_) columns = std::max(columns, row.size());
    if (columns == 0) return;
    std::vector<std::size_t> widths(columns, 0);
    for (const auto& row : rows_) {
      for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
    }
    const std::string lead = containers_.empty() ? "" : Leads().second;
    // Three columns outside any container leave 60 - 2 * 2 = 56 columns for text. When lead and
    // gaps alone fill the page the room is 0 instead of wrapping round.
    const std::size_t room = kWidth - std::min(kWidth, lead.size() + kColumnGap * (columns - 1));
    // The widest columns give way until all fit: every column is capped at one width.
    std::size_t cap = 0;
    for (const std::size_t w : widths) cap = std::max(cap, w);
    // The width of all columns under a cap. With widths 10, 40 and 30 and a room of 56 the cap
    // falls from 40 to 23, giving 10 + 23 + 23 = 56, so the narrow column keeps its width. The cap
    // stops at `kNarrowestColumn`, so a table of many columns may stay wider than the room.
    const auto total = [&](std::size_t limit) {
      std::size_t sum = 0;
      for (const std::size_t w : widths) sum += std::min(w, limit);
      return sum;
    };
    while (cap > kNarrowestColumn && total(cap) > room) --cap;
    // A column with no text at all still gets a width of 1, which Fitted needs.
    for (std::size_t& w : widths) w = std::max<std::size_t>(1, std::min(w, cap));

    std::vector<Cells> lines;
    // The blanks and rules added to the table take the place of its first character, if it has
    // one. The first row exists, since a column was counted.
    const Cell origin = rows_.front().empty()           ? Cell{}
                        : rows_.front().front().empty() ? Cell{}
                                                        : rows_.front().front().front();
    const auto blank = [&](const Cell& at) { return Cell{' ', false, at.column, at.line}; };
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      std::vector<std::vector<Cells>> cells(columns);
      std::size_t height = 1;
      for (std::size_t c = 0; c < columns; ++c) {
        // A row with fewer cells than the widest one is filled up with empty cells.
        cells[c] = Fitted(c < rows_[r].size() ? rows_[r][c] : Cells{}, widths[c]);
        height = std::max(height, cells[c].size());
      }
      for (std::size_t h = 0; h < height; ++h) {
        Cells line;
        for (std::size_t c = 0; c < columns; ++c) {
          const Cells piece = h < cells[c].size() ? cells[c][h] : Cells{};
          const std::size_t pad = widths[c] - std::min(widths[c], piece.size());
          const MD_ALIGN align = c < aligns_.size() ? aligns_[c] : MD_ALIGN_DEFAULT;
          // Centred text with an odd remainder leans left: of 5 spare columns, 2 go before it and
          // 3 after.
          const std::size_t before = align == MD_ALIGN_RIGHT    ? pad
                                     : align == MD_ALIGN_CENTER ? pad / 2
                                                                : 0;
          if (c > 0) line.insert(line.end(), kColumnGap, blank(origin));
          line.insert(line.end(), before, blank(origin));
          line.insert(line.end(), piece.begin(), piece.end());
          line.insert(line.end(), pad - before, blank(origin));
        }
        while (!line.empty() && IsBlank(line.back())) line.pop_back();
        lines.push_back(std::move(line));
      }
      // Comes true after the last header row, and not at all when `headerRows_` is 0.
      if (r + 1 == headerRows_) {
        Cells rule;
        for (std::size_t c = 0; c < columns; ++c) {
          if (c > 0) rule.insert(rule.end(), kColumnGap, blank(origin));
          rule.insert(rule.end(), widths[c], Cell{kSingleRule, false, origin.column, origin.line});
        }
        lines.push_back(std::move(rule));
      }
    }
    EmitLines(lines, "");
  }

  int EnterBlock(MD_BLOCKTYPE type, void* detail) {
    // Must run before a container is pushed: in a tight item with a nested list, the item's own
    // text has to go out with its own marker, ahead of the inner list.
    FlushLooseText();
    switch (type) {
      case MD_BLOCK_DOC:
        break;
      case MD_BLOCK_QUOTE:
        containers_.push_back({Container::Kind::kQuote, "> ", "> "});
        break;
      case MD_BLOCK_UL: {
        const auto* ul = static_cast<const MD_BLOCK_UL_DETAIL*>(detail);
        Container list{Container::Kind::kList, {}, {}};
        list.tight = ul->is_tight != 0;
        list.mark = ul->mark;
        containers_.push_back(std::move(list));
        break;
      }
      case MD_BLOCK_OL: {
        const auto* ol = static_cast<const MD_BLOCK_OL_DETAIL*>(detail);
        Container list{Container::Kind::kList, {}, {}};
        list.ordered = true;
        list.tight = ol->is_tight != 0;
        list.next = ol->start;
        list.mark = ol->mark_delimiter;
        containers_.push_back(std::move(list));
        break;
      }
      case MD_BLOCK_LI: {
        const auto* li = static_cast<const MD_BLOCK_LI_DETAIL*>(detail);
        std::string marker;
        // The innermost list numbers the item. An ordered list starting at 3 with a full stop
        // gives "3. " and then "4. "; a bullet list repeats its own mark.
        for (auto it = containers_.rbegin(); it != containers_.rend(); ++it) {
          if (it->kind != Container::Kind::kList) continue;
          marker = it->ordered ? std::to_string(it->next++) + it->mark : std::string(1, it->mark);
          break;
        }
        marker += ' ';
        if (li->is_task) marker += li->task_mark == ' ' ? "[ ] " : "[x] ";
        // Later lines are indented by the marker's full width, a task's box included: four blanks
        // under "10. ".
        containers_.push_back({Container::Kind::kItem, marker, std::string(marker.size(), ' ')});
        break;
      }
      case MD_BLOCK_HR: {
        BeginBlock();
        const auto [first, rest] = Leads();
        // Fills what the lead leaves of the line: 58 columns after "> ".
        Flow().LaidOut(Cells(kWidth - std::min(kWidth, first.size()), Cell{kSingleRule}), first);
        EndBlock();
        break;
      }
      case MD_BLOCK_H:
        headingLevel_ = static_cast<const MD_BLOCK_H_DETAIL*>(detail)->level;
        StartInline(Collecting::kHeading);
        break;
      case MD_BLOCK_CODE:
        StartInline(Collecting::kCode);
        blockLines_.clear();
        break;
      case MD_BLOCK_HTML:
        StartInline(Collecting::kHtml);
        blockLines_.clear();
        break;
      case MD_BLOCK_P:
        StartInline(Collecting::kParagraph);
        break;
      case MD_BLOCK_TABLE:
        rows_.clear();
        aligns_.clear();
        headerRows_ = static_cast<const MD_BLOCK_TABLE_DETAIL*>(detail)->head_row_count;
        break;
      case MD_BLOCK_THEAD:
      case MD_BLOCK_TBODY:
        break;
      case MD_BLOCK_TR:
        rows_.emplace_back();
        break;
      case MD_BLOCK_TH:
      case MD_BLOCK_TD:
        // The first row sets the alignment of the columns; taking it from later rows too would
        // append entries beyond the columns.
        if (rows_.size() == 1)
          aligns_.push_back(static_cast<const MD_BLOCK_TD_DETAIL*>(detail)->align);
        StartInline(Collecting::kCell);
        break;
    }
    return 0;
  }

  int LeaveBlock(MD_BLOCKTYPE type, void*) {
    switch (type) {
      case MD_BLOCK_DOC:
        break;
      case MD_BLOCK_QUOTE:
      case MD_BLOCK_UL:
      case MD_BLOCK_OL:
        // Popped before the test, so that what encloses the closed container decides: no blank
        // line is owed after a list nested in a tight one, but one is after an outermost list.
        containers_.pop_back();
        blankOwed_ = !InTightList();
        break;
      case MD_BLOCK_LI:
        // The item's last loose text still needs its marker and lead, so it goes out before the
        // item is popped.
        FlushLooseText();
        containers_.pop_back();
        break;
      case MD_BLOCK_HR:
        break;
      case MD_BLOCK_H:
        EmitHeading();
        collecting_ = Collecting::kNone;
        break;
      case MD_BLOCK_CODE:
      case MD_BLOCK_HTML: {
        // A last line that came without a line end is still in `inline_`. Blank lines at the
        // block's end are dropped next, and a block left with no lines writes nothing.
        if (!inline_.empty()) blockLines_.push_back(std::exchange(inline_, {}));
        while (!blockLines_.empty() && Trimmed(blockLines_.back()).empty()) blockLines_.pop_back();
        if (!blockLines_.empty()) {
          EmitLines(blockLines_, type == MD_BLOCK_CODE ? kCodeIndent : "");
        }
        collecting_ = Collecting::kNone;
        break;
      }
      case MD_BLOCK_P:
        EmitParagraph();
        collecting_ = Collecting::kNone;
        break;
      case MD_BLOCK_TABLE:
        EmitTable();
        break;
      case MD_BLOCK_THEAD:
      case MD_BLOCK_TBODY:
      case MD_BLOCK_TR:
        break;
      case MD_BLOCK_TH:
      case MD_BLOCK_TD:
        if (!rows_.empty()) rows_.back().push_back(Trimmed(inline_));
        collecting_ = Collecting::kNone;
        break;
    }
    return 0;
  }

  int EnterSpan(MD_SPANTYPE type, void* detail) {
    // Must come before the size of `inline_` is noted below, since it may clear it.
    StartLooseText();
    if (type == MD_SPAN_A) {
      // Kept as a stack, because an image can stand inside a link and ends before it.
      links_.push_back({AttributeText(static_cast<const MD_SPAN_A_DETAIL*>(detail)->href),
                        inline_.size(), false});
    } else if (type == MD_SPAN_IMG) {
      links_.push_back({AttributeText(static_cast<const MD_SPAN_IMG_DETAIL*>(detail)->src),
                        inline_.size(), true});
    }
    return 0;
  }

  // A link's address follows its text, unless the text says it already.
  int LeaveSpan(MD_SPANTYPE type) {
    if ((type != MD_SPAN_A && type != MD_SPAN_IMG) || links_.empty()) return 0;
    const Link link = std::move(links_.back());
    links_.pop_back();
    const std::size_t start = std::min(link.start, inline_.size());
    const Cells text(inline_.begin() + static_cast<std::ptrdiff_t>(start), inline_.end());
    // The cells added here need a place in the source: that of the link's text or, without any, of
    // the character before it.
    const Cell at = text.empty() ? (inline_.empty() ? Cell{} : inline_.back()) : text.front();
    std::vector<CharIssue> issues;
    const Cells address = ConvertLine(link.address, at.line, at.column, issues);
    WarnIssues(diagnostics_, source_.name, source_.encoding, issues);
    const std::string shown = Bytes(text);
    // The address is compared after conversion, in the same character set as the text.
    // "[guide](docs/a.html)" shows as "guide <docs/a.html>", while a mail address linked to itself
    // through "mailto:" is shown once.
    if (address.empty() || shown == Bytes(address) || "mailto:" + shown == Bytes(address)) {
      return 0;
    }
    if (!text.empty()) inline_.push_back({' ', false, at.column, at.line});
    inline_.push_back({'<', false, at.column, at.line});
    inline_.insert(inline_.end(), address.begin(), address.end());
    inline_.push_back({'>', false, at.column, at.line});
    return 0;
  }

  // `where` gives the place apart from the text, as a decoded entity is a new string that does not
  // lie in the source.
  void AddText(std::string_view utf8, const char* where) {
    const auto [line, column] = places_.At(where);
    std::vector<CharIssue> issues;
    const Cells cells = ConvertLine(utf8, line, column, issues);
    WarnIssues(diagnostics_, source_.name, source_.encoding, issues);
    inline_.insert(inline_.end(), cells.begin(), cells.end());
  }

  int Text(MD_TEXTTYPE type, std::string_view text) {
    StartLooseText();
    const bool block = collecting_ == Collecting::kCode || collecting_ == Collecting::kHtml;
    switch (type) {
      case MD_TEXT_BR:
        // Noted before the blank is added, so the index is not past the next word and Words puts
        // the break in front of it.
        breaks_.push_back(inline_.size());
        inline_.push_back({' ', false, 0, 0});
        break;
      case MD_TEXT_SOFTBR:
        // A line end in the source only parts two words; without the blank they would run
        // together.
        inline_.push_back({' ', false, 0, 0});
        break;
      case MD_TEXT_NULLCHAR:
        // U+FFFD, the replacement character, in UTF-8, standing in for a NUL.
        AddText("\xEF\xBF\xBD", text.data());
        break;
      case MD_TEXT_ENTITY:
        AddText(DecodeEntity(text), text.data());
        break;
      default:
        if (!block) {
          AddText(text, text.data());
          break;
        }
        // Code and HTML blocks come line by line, each with its line end.
        for (std::size_t start = 0; start < text.size();) {
          // Without a newline this is the text's size, and the loop ends after the rest is added.
          // "ab\n\ncd" completes the lines "ab" and an empty one; "cd" waits in `inline_` for the
          // next piece of text or the end of the block.
          const std::size_t newline = std::min(text.find('\n', start), text.size());
          if (newline > start) AddText(text.substr(start, newline - start), text.data() + start);
          if (newline < text.size()) blockLines_.push_back(std::exchange(inline_, {}));
          start = newline + 1;
        }
        break;
    }
    return 0;
  }

  const ChapterSource& source_;
  std::string_view text_;
  PlaceFinder places_;
  std::uint32_t chapterLine_ = 0;  // of the heading that started the chapter
  Diagnostics& diagnostics_;

  ChapterSplit chapters_;
  std::string title_;
  bool titled_ = false;
  bool split_ = false;  // started by a heading
  bool hasText_ = false;
  bool blankOwed_ = false;

  std::vector<Container> containers_;
  Collecting collecting_ = Collecting::kNone;
  // The open paragraph was begun by StartLooseText, so no end of a paragraph will come for it from
  // md4c.
  bool implicit_ = false;
  Cells inline_;
  std::vector<std::size_t> breaks_;
  std::vector<Link> links_;
  unsigned headingLevel_ = 0;
  std::vector<Cells> blockLines_;
  std::vector<std::vector<Cells>> rows_;
  std::vector<MD_ALIGN> aligns_;
  std::size_t headerRows_ = 0;
  // The exception that stopped the parse, for Read to throw again.
  std::exception_ptr fault_;
};

}  // namespace

std::vector<ChapterText> ReadMarkdown(const ChapterSource& source, std::string_view utf8,
                                      Diagnostics& diagnostics) {
  // A byte order mark would stand before a "#" on the first line and keep it from being read as a
  // heading.
  if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
  return MarkdownReader(source, utf8, diagnostics).Read();
}

}  // namespace lumeno::publish
