// The blocks that both readers lay out on a page flow, beside its paragraphs (a list
// item's is one with its bullet as the first line's lead): headings by level, the rule of
// a thematic break, and lines kept as they are (code, a table's lines).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "publish/chars/cp437_text.h"
#include "publish/layout/page_flow.h"

namespace lumeno::publish {

// What goes before a block's first line (a bullet, a quote's "> ") and before the others.
struct Leads {
  std::string first;
  std::string rest;
};

// Words of inline text; a hard line break before the word at or after each of `breaks`
// (indexes into `cells`).
std::vector<Word> InlineWords(const Cells& cells, const std::vector<std::size_t>& breaks = {});

inline constexpr unsigned kHeadingLevels = 6;

// A heading on lines of its own, kept on one page with the start of its text: at levels 1
// to 3 underlined by a rule as long as `heading` (double, single, dotted), at levels 4 to
// 6 after a sign (a square, a diamond, a dot). Filled from `words`, the lines after the
// first under its text.
void FilledHeading(PageFlow& flow, const Cells& heading, const std::vector<Word>& words,
                   unsigned level, const Leads& leads);
// The same of a heading that is a line as it stands, after `lead`.
void KeptHeading(PageFlow& flow, const Cells& heading, unsigned level, const std::string& lead);

// A thematic break: a single rule from the lead to the page's edge.
void ThematicRule(PageFlow& flow, const std::string& lead);

// Lines as they are, after the leads and `indent`.
void KeptLines(PageFlow& flow, const std::vector<Cells>& lines, const Leads& leads,
               std::string_view indent = {});

}  // namespace lumeno::publish
