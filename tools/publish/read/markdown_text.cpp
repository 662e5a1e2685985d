#include "publish/read/markdown_text.h"

#include <md4c.h>

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "book/record_layout.h"
#include "publish/chars/char_warnings.h"
#include "publish/chars/cp437_text.h"
#include "publish/layout/block_layout.h"
#include "publish/layout/line_cells.h"
#include "publish/layout/page_flow.h"
#include "publish/layout/table_layout.h"
#include "publish/read/block_nesting.h"
#include "publish/read/chapter_split.h"
#include "publish/read/markdown_entities.h"
#include "publish/read/text_lines.h"
#include "publish/read/text_places.h"

namespace lumeno::publish {
namespace {

constexpr std::size_t kTitleWidth = book::directory_layout::kChapterTitle.width;
constexpr std::string_view kCodeIndent = "  ";

CellAlign AlignOf(MD_ALIGN align) {
  switch (align) {
    case MD_ALIGN_CENTER:
      return CellAlign::kCenter;
    case MD_ALIGN_RIGHT:
      return CellAlign::kRight;
    default:
      return CellAlign::kLeft;
  }
}

// Where the text starts after the settings that site generators read from its head (a
// "---" line, "title: ..." and the like, and a "---" or "..." line), which no reader is to
// see: Markdown would make them a heading. 0 when there are none.
std::size_t FrontMatterEnd(std::string_view text) {
  std::size_t end = 0;
  std::size_t index = 0;
  ForEachLine(text, [&](std::string_view line, std::size_t next) {
    const std::size_t at = index++;
    // It opens with "---" and a "key: value" line.
    if (at == 0) return line == "---" && next <= text.size();
    if (at == 1 &&
        (line.empty() || line.front() == ' ' || line.find(':') == std::string_view::npos)) {
      return false;
    }
    if (line == "---" || line == "...") {
      end = std::min(next, text.size());
      return false;
    }
    // Settings are "key: value" lines, lists and blanks; anything else is no front matter.
    return line.empty() || line.front() == ' ' || line.front() == '-' || line.front() == '#' ||
           line.find(':') != std::string_view::npos;
  });
  return end;
}

// HTML that is nothing but comments and the blanks between them.
bool IsComments(const std::vector<std::string_view>& pieces) {
  std::string html;
  for (const std::string_view piece : pieces) html += piece;
  std::size_t at = 0;
  bool any = false;
  for (;;) {
    at = html.find_first_not_of(" \t\r\n", at);
    if (at == std::string::npos) return any;
    if (html.compare(at, 4, "<!--") != 0) return false;
    const std::size_t end = html.find("-->", at + 4);
    if (end == std::string::npos) return false;
    at = end + 3;
    any = true;
  }
}

// md4c's callbacks: each block's text is gathered, then laid out as the block it is on the
// chapter being made.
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
    parser.leave_block = [](MD_BLOCKTYPE type, void*, void* self) {
      auto* reader = static_cast<MarkdownReader*>(self);
      return reader->Guarded([&] { return reader->LeaveBlock(type); });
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
        reader->places_.At(text);
        return reader->Text(type, std::string_view(text, size));
      });
    };
    const std::string_view body = text_.substr(FrontMatterEnd(text_));
    const int parsed = md_parse(body.data(), static_cast<MD_SIZE>(body.size()), &parser, this);
    if (fault_) std::rethrow_exception(fault_);
    if (parsed != 0) throw InputError(source_.name + ": cannot be read as Markdown");
    FinishChapter(true);
    return std::move(chapters_).Chapters();
  }

 private:
  enum class Collecting { kNone, kParagraph, kHeading, kCell, kCode, kHtml };

  struct Link {
    std::string address;
    std::size_t start = 0;  // of its text in the inline text
    bool image = false;
  };

  // The text of the block being read: its cells, where its hard breaks are, the links open.
  struct InlineText {
    Cells cells;
    std::vector<std::size_t> breaks;
    std::vector<Link> links;
  };

  // The chapter being made.
  struct Chapter {
    std::string title;
    bool titled = false;
    bool split = false;  // started by a heading
    bool hasText = false;
    std::uint32_t line = 0;  // of the heading that started it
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
    return 1;
  }

  // --- chapters ---

  PageFlow& Flow() { return chapters_.Flow(); }

  void StartChapter() {
    chapter_ = {};
    blankOwed_ = false;
  }

  void FinishChapter(bool last) {
    // Text before the first heading that splits is a chapter only when there is some.
    if (!chapter_.hasText && !chapter_.split && !(last && chapters_.Count() == 0)) return;
    if (!chapter_.titled) {
      chapter_.title =
          ConvertName(diagnostics_, source_.name, source_.untitledName).substr(0, kTitleWidth);
      if (source_.warnUntitled && chapters_.Count() == 0) {
        Warn(0, 0, "no heading; the chapter is titled \"" + source_.untitledName + "\"");
      }
    }
    ChapterText chapter = chapters_.Take();
    chapter.title = chapter_.title;
    chapter.line = chapter_.line;
    chapters_.Add(std::move(chapter));
  }

  void Warn(std::uint32_t line, std::uint32_t column, std::string text) {
    diagnostics_.Warn(
        SingleWarning(source_.name, line, column, WarningKind::kOther, std::move(text)));
  }

  void TitleFrom(const Cells& heading) {
    Cells title = Trimmed(heading);
    if (title.size() > kTitleWidth) {
      Warn(title[kTitleWidth].line, title[kTitleWidth].column,
           "the heading has " + std::to_string(title.size()) +
               " characters; the chapter title is cut to the " + std::to_string(kTitleWidth) +
               " that fit");
      title.resize(kTitleWidth);
    }
    chapter_.title = CellBytes(title);
    chapter_.titled = true;
  }

  // --- blocks ---

  void BeginBlock() {
    if (blankOwed_ && !Flow().AtLineStart()) Flow().Blank();
    blankOwed_ = false;
    chapter_.hasText = true;
  }

  // Blocks are set apart, but not the items of a tight list.
  void EndBlock() { blankOwed_ = !nesting_.InTightList(); }

  void StartInline(Collecting what) {
    collecting_ = what;
    inline_.cells.clear();
    inline_.breaks.clear();
  }

  // Text or a span straight in a list item: a tight list's paragraph, which starts empty
  // whatever the block before it left.
  void StartLooseText() {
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
    const std::vector<Word> words = InlineWords(inline_.cells, inline_.breaks);
    if (words.empty()) return;
    BeginBlock();
    const Leads leads = nesting_.NextLeads();
    Flow().Paragraph(words, leads.first, leads.rest);
    EndBlock();
  }

  void EmitLines(const std::vector<Cells>& lines, std::string_view indent) {
    BeginBlock();
    KeptLines(Flow(), lines, nesting_.NextLeads(), indent);
    EndBlock();
  }

  void EmitHeading() {
    const Cells heading = Trimmed(inline_.cells);
    if (headingLevel_ <= static_cast<unsigned>(source_.splitLevel)) {
      FinishChapter(false);
      StartChapter();
      chapter_.line = heading.empty() ? 0 : heading.front().line;
      TitleFrom(heading);
      chapter_.split = true;
      return;
    }
    if (!chapter_.titled) TitleFrom(heading);
    const std::vector<Word> words = InlineWords(inline_.cells, inline_.breaks);
    if (words.empty()) return;
    BeginBlock();
    FilledHeading(Flow(), heading, words, headingLevel_, nesting_.NextLeads());
    EndBlock();
  }

  void EmitTable() {
    const auto& rows = table_.rows;
    if (std::all_of(rows.begin(), rows.end(), [](const auto& row) { return row.empty(); })) {
      return;
    }
    // A table's lines all go under the text of the item it is in, the first after the
    // item's marker when the table opens the item.
    BeginBlock();
    const Leads leads = nesting_.NextLeads();
    KeptLines(Flow(), TableLines(table_, leads.rest.size()), leads, "");
    EndBlock();
  }

  void EmitBlockLines(bool code) {
    if (!inline_.cells.empty()) blockLines_.push_back(std::exchange(inline_.cells, {}));
    while (!blockLines_.empty() && Trimmed(blockLines_.back()).empty()) blockLines_.pop_back();
    if (!blockLines_.empty()) EmitLines(blockLines_, code ? kCodeIndent : "");
  }

  int EnterBlock(MD_BLOCKTYPE type, void* detail) {
    FlushLooseText();
    switch (type) {
      case MD_BLOCK_QUOTE:
        nesting_.EnterQuote();
        break;
      case MD_BLOCK_UL: {
        const auto* ul = static_cast<const MD_BLOCK_UL_DETAIL*>(detail);
        nesting_.EnterList(false, ul->is_tight != 0, 1, ul->mark);
        break;
      }
      case MD_BLOCK_OL: {
        const auto* ol = static_cast<const MD_BLOCK_OL_DETAIL*>(detail);
        nesting_.EnterList(true, ol->is_tight != 0, ol->start, ol->mark_delimiter);
        break;
      }
      case MD_BLOCK_LI: {
        const auto* li = static_cast<const MD_BLOCK_LI_DETAIL*>(detail);
        nesting_.EnterItem(li->is_task != 0, li->task_mark);
        break;
      }
      case MD_BLOCK_HR:
        BeginBlock();
        ThematicRule(Flow(), nesting_.NextLeads().first);
        EndBlock();
        break;
      case MD_BLOCK_H:
        headingLevel_ = static_cast<const MD_BLOCK_H_DETAIL*>(detail)->level;
        StartInline(Collecting::kHeading);
        break;
      case MD_BLOCK_CODE:
      case MD_BLOCK_HTML:
        StartInline(type == MD_BLOCK_CODE ? Collecting::kCode : Collecting::kHtml);
        blockLines_.clear();
        break;
      case MD_BLOCK_P:
        StartInline(Collecting::kParagraph);
        break;
      case MD_BLOCK_TABLE:
        table_ = {{}, {}, static_cast<const MD_BLOCK_TABLE_DETAIL*>(detail)->head_row_count};
        break;
      case MD_BLOCK_TR:
        table_.rows.emplace_back();
        break;
      case MD_BLOCK_TH:
      case MD_BLOCK_TD:
        if (table_.rows.size() == 1) {
          table_.aligns.push_back(AlignOf(static_cast<const MD_BLOCK_TD_DETAIL*>(detail)->align));
        }
        StartInline(Collecting::kCell);
        break;
      default:  // the document, a table's head and body
        break;
    }
    return 0;
  }

  int LeaveBlock(MD_BLOCKTYPE type) {
    switch (type) {
      case MD_BLOCK_QUOTE:
      case MD_BLOCK_UL:
      case MD_BLOCK_OL:
        nesting_.Leave();
        blankOwed_ = !nesting_.InTightList();
        break;
      case MD_BLOCK_LI:
        FlushLooseText();
        nesting_.Leave();
        break;
      case MD_BLOCK_H:
        EmitHeading();
        collecting_ = Collecting::kNone;
        break;
      case MD_BLOCK_CODE:
        EmitBlockLines(true);
        collecting_ = Collecting::kNone;
        break;
      case MD_BLOCK_HTML:
        // Comments are the writer's notes ("<!-- toc -->"), for no reader's eyes.
        if (!IsComments(html_)) {
          for (const std::string_view piece : html_) AddBlockText(piece);
          EmitBlockLines(false);
        }
        html_.clear();
        collecting_ = Collecting::kNone;
        break;
      case MD_BLOCK_P:
        EmitParagraph();
        collecting_ = Collecting::kNone;
        break;
      case MD_BLOCK_TABLE:
        EmitTable();
        break;
      case MD_BLOCK_TH:
      case MD_BLOCK_TD:
        if (!table_.rows.empty()) table_.rows.back().push_back(Trimmed(inline_.cells));
        collecting_ = Collecting::kNone;
        break;
      default:  // the document, a rule, a table's head, body and rows
        break;
    }
    return 0;
  }

  int EnterSpan(MD_SPANTYPE type, void* detail) {
    StartLooseText();
    if (type == MD_SPAN_A) {
      inline_.links.push_back({AttributeText(static_cast<const MD_SPAN_A_DETAIL*>(detail)->href),
                               inline_.cells.size(), false});
    } else if (type == MD_SPAN_IMG) {
      inline_.links.push_back({AttributeText(static_cast<const MD_SPAN_IMG_DETAIL*>(detail)->src),
                               inline_.cells.size(), true});
    }
    return 0;
  }

  // A link's address follows its text, unless the text says it already.
  int LeaveSpan(MD_SPANTYPE type) {
    auto& links = inline_.links;
    Cells& cells = inline_.cells;
    if ((type != MD_SPAN_A && type != MD_SPAN_IMG) || links.empty()) return 0;
    const Link link = std::move(links.back());
    links.pop_back();
    const std::size_t start = std::min(link.start, cells.size());
    const Cells text(cells.begin() + static_cast<std::ptrdiff_t>(start), cells.end());
    const Cell at = text.empty() ? (cells.empty() ? Cell{} : cells.back()) : text.front();
    std::vector<CharIssue> issues;
    const Cells address = ConvertLine(link.address, at.line, at.column, issues);
    WarnIssues(diagnostics_, source_.name, source_.encoding, issues);
    const std::string shown = CellBytes(text);
    if (address.empty() || shown == CellBytes(address) || "mailto:" + shown == CellBytes(address)) {
      return 0;
    }
    if (!text.empty()) cells.push_back({' ', false, at.column, at.line});
    cells.push_back({'<', false, at.column, at.line});
    cells.insert(cells.end(), address.begin(), address.end());
    cells.push_back({'>', false, at.column, at.line});
    return 0;
  }

  void AddText(std::string_view utf8, const char* where) {
    const auto [line, column] = places_.At(where);
    std::vector<CharIssue> issues;
    const Cells cells = ConvertLine(utf8, line, column, issues);
    WarnIssues(diagnostics_, source_.name, source_.encoding, issues);
    inline_.cells.insert(inline_.cells.end(), cells.begin(), cells.end());
  }

  // Code and HTML blocks come line by line, each with its line end.
  void AddBlockText(std::string_view text) {
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t newline = std::min(text.find('\n', start), text.size());
      if (newline > start) AddText(text.substr(start, newline - start), text.data() + start);
      if (newline < text.size()) blockLines_.push_back(std::exchange(inline_.cells, {}));
      start = newline + 1;
    }
  }

  int Text(MD_TEXTTYPE type, std::string_view text) {
    StartLooseText();
    switch (type) {
      case MD_TEXT_BR:
        inline_.breaks.push_back(inline_.cells.size());
        inline_.cells.push_back({' ', false, 0, 0});
        break;
      case MD_TEXT_SOFTBR:
        inline_.cells.push_back({' ', false, 0, 0});
        break;
      case MD_TEXT_NULLCHAR:
        AddText("\xEF\xBF\xBD", text.data());
        break;
      case MD_TEXT_ENTITY:
        AddText(DecodeEntity(text), text.data());
        break;
      case MD_TEXT_HTML:
        if (collecting_ == Collecting::kHtml) {
          html_.push_back(text);
        } else if (!IsComments({text})) {
          AddText(text, text.data());
        }
        break;
      default:
        if (collecting_ == Collecting::kCode || collecting_ == Collecting::kHtml) {
          AddBlockText(text);
        } else {
          AddText(text, text.data());
        }
        break;
    }
    return 0;
  }

  const ChapterSource& source_;
  std::string_view text_;
  PlaceFinder places_;
  Diagnostics& diagnostics_;
  std::exception_ptr fault_;

  ChapterSplit chapters_;
  Chapter chapter_;
  bool blankOwed_ = false;

  BlockNesting nesting_;
  Collecting collecting_ = Collecting::kNone;
  bool implicit_ = false;
  InlineText inline_;
  unsigned headingLevel_ = 0;
  std::vector<Cells> blockLines_;
  std::vector<std::string_view> html_;  // an HTML block's text, held until it is whole
  TableBlock table_;
};

}  // namespace

std::vector<ChapterText> ReadMarkdown(const ChapterSource& source, std::string_view utf8,
                                      Diagnostics& diagnostics) {
  if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
  return MarkdownReader(source, utf8, diagnostics).Read();
}

}  // namespace lumeno::publish
