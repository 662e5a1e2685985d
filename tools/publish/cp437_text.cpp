/*
 * Turns a line of UTF-8 into code page 437 cells that remember their source column. ConvertLine
 * decodes the bytes and gathers each character with its combining marks into a run, AppendRun
 * composes the run, and Append looks up the form of each resulting character. Cells and losses go
 * to the caller's sink as they arise, a loss before the cells that stand for it. The overload that
 * returns Cells uses the same path with a sink that stores them.
 */
#include "publish/cp437_text.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "core/utf8.h"
#include "publish/plain_forms.h"
#include "publish/utf8.h"

namespace lumeno::publish {
namespace {

// A letter with more marks than this is no text anyone writes. Marks beyond it start a run
// of their own, as stream-safe text has it, so that composing stays linear.
constexpr std::size_t kMostMarks = 30;

// No combining mark lies below U+0300, which spares ordinary Latin text the lookup. Values from
// kInvalidByte up stand for malformed bytes, not code points, and must not reach the property
// table.
bool IsStarter(char32_t ch) {
  if (ch < 0x300 || ch >= kInvalidByte) return true;
  return utf8proc_get_property(static_cast<utf8proc_int32_t>(ch))->combining_class == 0;
}

// The composed form of one starter and the marks after it.
std::u32string Composed(std::u32string_view run) {
  std::string utf8;
  for (const char32_t ch : run) AppendUtf8(utf8, ch);
  utf8proc_uint8_t* raw = nullptr;
  const utf8proc_ssize_t length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                   static_cast<utf8proc_ssize_t>(utf8.size()), &raw,
                   static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  // utf8proc_map allocates its result with malloc, so it is released with free. On an error the
  // length is negative and the run goes on uncomposed.
  const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(raw, &std::free);
  if (length < 0) return std::u32string(run);
  return DecodeUtf8Leniently(
      std::string_view(reinterpret_cast<const char*>(raw), static_cast<std::size_t>(length)));
}

void Append(CellSink& sink, char32_t ch, std::uint32_t column) {
  if (ch == U'\t') {
    sink.Put({' ', true, column});
    return;
  }
  if (ch >= kInvalidByte) {
    sink.Lost({Loss::kInvalidUtf8, column, ch - kInvalidByte});
    sink.Put({'?', false, column});
    return;
  }
  const Cp437Form form = RenderInCp437(ch);
  if (form.rendering == Rendering::kUnshowable) {
    sink.Lost({Loss::kUnshowable, column, ch});
  } else if (form.rendering == Rendering::kMarkLost) {
    sink.Lost({Loss::kMarkDropped, column, ch});
  }
  // A form may have several bytes; their cells all carry the column of the one source character.
  for (const char byte : form.bytes) sink.Put({static_cast<std::uint8_t>(byte), false, column});
}

// One character and the combining marks that follow it, composed together.
void AppendRun(CellSink& sink, std::u32string_view run, std::uint32_t column) {
  // A lone ASCII character composes to itself, so it skips the round trip through utf8proc.
  if (run.size() == 1 && run[0] < 0x80) {
    Append(sink, run[0], column);
    return;
  }
  const std::u32string composed = Composed(run);
  // Three characters from column 5 that compose into two get columns 5 and 6. Composing can also
  // lengthen a run, and the cap then keeps the columns within the source.
  for (std::size_t k = 0; k < composed.size(); ++k) {
    // Marks that stayed apart keep their own columns.
    const std::uint32_t at =
        k == 0 ? column : static_cast<std::uint32_t>(column + std::min(k, run.size() - 1));
    Append(sink, composed[k], at);
  }
}

class GatheringSink : public CellSink {
 public:
  explicit GatheringSink(std::vector<CharIssue>& issues) : issues_(issues) {}
  void Put(const Cell& cell) override { cells_.push_back(cell); }
  void Lost(const CharIssue& issue) override { issues_.push_back(issue); }
  Cells& cells() { return cells_; }

 private:
  Cells cells_;
  // Belongs to the caller and is only added to, so issues of earlier lines stay in it.
  std::vector<CharIssue>& issues_;
};

}  // namespace

void ConvertLine(std::string_view utf8, std::uint32_t firstColumn, CellSink& sink) {
  std::u32string run;
  std::uint32_t runColumn = firstColumn;
  std::uint32_t column = firstColumn;
  while (!utf8.empty()) {
    const Utf8Step step = DecodeUtf8Front(utf8);
    const bool wellFormed = step.kind == Utf8Step::Kind::Character;
    const char32_t ch =
        wellFormed ? step.ch : kInvalidByte + static_cast<std::uint8_t>(utf8.front());
    // After a malformed byte decoding resumes at the very next one, so each such byte takes a
    // column of its own.
    utf8.remove_prefix(wellFormed ? step.length : 1);
    // A run is complete only when the next one starts. The size test lets it hold a starter and 30
    // marks, 31 characters, and the next mark opens a new run. A mark at the start of the line
    // opens a run as well.
    if (!run.empty() && (IsStarter(ch) || run.size() > kMostMarks)) {
      AppendRun(sink, run, runColumn);
      run.clear();
      runColumn = column;
    }
    run += ch;
    ++column;
  }
  // No later character closes the last run, so it is sent here.
  if (!run.empty()) AppendRun(sink, run, runColumn);
}

Cells ConvertLine(std::string_view utf8, std::uint32_t firstColumn,
                  std::vector<CharIssue>& issues) {
  GatheringSink sink(issues);
  sink.cells().reserve(utf8.size());
  ConvertLine(utf8, firstColumn, sink);
  // cells() returns a reference, so without the move the whole vector would be copied.
  return std::move(sink.cells());
}

std::string CellBytes(const Cells& cells) {
  std::string out;
  out.reserve(cells.size());
  for (const Cell& cell : cells) out += static_cast<char>(cell.byte);
  return out;
}

std::string ConvertText(std::string_view utf8, std::vector<CharIssue>& issues) {
  // Tabs are not expanded on this path: each becomes a single blank.
  return CellBytes(ConvertLine(utf8, 1, issues));
}

std::string DescribeIssue(const CharIssue& issue) {
  switch (issue.loss) {
    case Loss::kInvalidUtf8: {
      char text[64];
      // The message takes 42 characters, since issue.ch holds a single byte here and prints as two
      // hex digits.
      std::snprintf(text, sizeof text, "byte 0x%02X is not valid UTF-8; shown as \"?\"",
                    static_cast<unsigned>(issue.ch));
      return text;
    }
    case Loss::kMarkDropped:
      return "combining mark " + DescribeCodePoint(issue.ch) + " has no letter to join; dropped";
    case Loss::kUnshowable:
      break;
  }
  return "character " + DescribeCodePoint(issue.ch) +
         " has no form in code page 437; shown as \"?\"";
}

}  // namespace lumeno::publish
