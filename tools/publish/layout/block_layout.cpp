/*
 * Turns headings, thematic breaks and kept lines into calls on a PageFlow, which does the wrapping
 * and the paging; nothing is stored here between calls. InlineWords cuts converted cells into the
 * words that a filled paragraph or heading takes. Both heading functions look up the level's rule
 * or sign, reserve room on the page, lay the text out and then draw the rule under it, in that
 * order.
 */
#include "publish/layout/block_layout.h"

#include <algorithm>
#include <cstdint>

#include "book/record_layout.h"
#include "publish/layout/line_cells.h"

namespace lumeno::publish {
namespace {

constexpr std::size_t kWidth = book::page_layout::kLineWidth;
constexpr std::uint8_t kSingleRule = 0xC4;  // ─

// How a heading of each level shows: underlined by a rule, or after a sign.
struct HeadingLook {
  std::uint8_t rule = 0;
  std::uint8_t sign = 0;
};
constexpr HeadingLook kHeadingLooks[kHeadingLevels] = {
    {0xCD, 0}, {kSingleRule, 0}, {0xF9, 0},  // ═ ─ ∙
    {0, 0xFE}, {0, 0x04},        {0, 0xF9},  // ■ ♦ ∙
};

// A level out of range takes the nearest look: 0 shows as 1, and 9 as 6.
const HeadingLook& LookOf(unsigned level) {
  return kHeadingLooks[std::clamp<unsigned>(level, 1, kHeadingLevels) - 1];
}

// The rule under a heading, as long as its text and within the page.
void Underline(PageFlow& flow, const Cells& heading, std::uint8_t rule, const std::string& lead) {
  const std::size_t room = kWidth - std::min(kWidth - 1, lead.size());
  const Cell at = heading.front();
  flow.LaidOut(Cells(std::min(heading.size(), room), {rule, false, at.column, at.line}), lead);
}

}  // namespace

// `breaks` must ascend, as they are walked once alongside the cells. Several breaks before one
// word count as one, and one before the first word is dropped.
std::vector<Word> InlineWords(const Cells& cells, const std::vector<std::size_t>& breaks) {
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
    // A break inside a run of non-blanks ends the word too: "abcd" with a break at 2 gives "ab"
    // and "cd", the second starting a line.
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

void FilledHeading(PageFlow& flow, const Cells& heading, const std::vector<Word>& words,
                   unsigned level, const Leads& leads) {
  const HeadingLook& look = LookOf(level);
  const std::string sign = look.sign == 0 ? "" : std::string{static_cast<char>(look.sign), ' '};
  // This comes before any text because it may start a new page. The heading and its rule count as
  // two of the 4 lines, so a one-line heading has two left for what follows.
  flow.KeepTogether(look.rule != 0 ? 4 : 3);
  // Later lines get as many blanks as the sign takes, so they start under the text and not under
  // the sign.
  flow.Paragraph(words, leads.first + sign, leads.rest + std::string(sign.size(), ' '));
  if (look.rule != 0) Underline(flow, heading, look.rule, leads.rest);
}

void KeptHeading(PageFlow& flow, const Cells& heading, unsigned level, const std::string& lead) {
  const HeadingLook& look = LookOf(level);
  const std::string sign = look.sign == 0 ? "" : std::string{static_cast<char>(look.sign), ' '};
  flow.KeepTogether(look.rule != 0 ? 4 : 3);
  flow.LaidOut(heading, lead + sign);
  if (look.rule != 0) Underline(flow, heading, look.rule, lead);
}

void ThematicRule(PageFlow& flow, const std::string& lead) {
  flow.LaidOut(Cells(kWidth - std::min(kWidth, lead.size()), Cell{kSingleRule}), lead);
}

void KeptLines(PageFlow& flow, const std::vector<Cells>& lines, const Leads& leads,
               std::string_view indent) {
  bool firstLine = true;
  for (const Cells& line : lines) {
    flow.LaidOut(line, (firstLine ? leads.first : leads.rest) + std::string(indent));
    firstLine = false;
  }
}

}  // namespace lumeno::publish
