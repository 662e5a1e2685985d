/*
 * Keeps a stack of the open quotes, lists and items and builds from it the text that goes before a
 * block's lines. Each Enter call needs its own Leave, and NextLeads uses up the pending markers,
 * so it is called once for each block.
 */
#include "publish/read/block_nesting.h"

#include <utility>

namespace lumeno::publish {

void BlockNesting::EnterQuote() {
  containers_.push_back({Container::Kind::kQuote, "> ", "> "});
}

void BlockNesting::EnterList(bool ordered, bool tight, unsigned start, char mark) {
  Container list{Container::Kind::kList, {}, {}};
  list.ordered = ordered;
  list.tight = tight;
  list.next = start;
  list.mark = mark;
  containers_.push_back(std::move(list));
}

void BlockNesting::EnterItem(bool task, char taskMark) {
  std::string marker;
  for (auto it = containers_.rbegin(); it != containers_.rend(); ++it) {
    if (it->kind != Container::Kind::kList) continue;
    // The number is raised after use: a list that starts at 9 gives "9." and then "10.".
    marker = it->ordered ? std::to_string(it->next++) + it->mark : std::string(1, it->mark);
    break;
  }
  marker += ' ';
  if (task) marker += taskMark == ' ' ? "[ ] " : "[x] ";
  // The lead is as wide as the marker, four blanks for "10. ", so later lines align with the
  // item's text.
  containers_.push_back({Container::Kind::kItem, marker, std::string(marker.size(), ' ')});
}

Leads BlockNesting::NextLeads() {
  Leads leads;
  for (Container& container : containers_) {
    if (container.kind == Container::Kind::kList) continue;
    leads.first += container.marker.empty() ? container.lead : container.marker;
    leads.rest += container.lead;
    container.marker.clear();
  }
  return leads;
}

// The nearest list or quote decides, so a quote inside a tight list has its blocks set apart.
bool BlockNesting::InTightList() const {
  for (auto it = containers_.rbegin(); it != containers_.rend(); ++it) {
    if (it->kind == Container::Kind::kList) return it->tight;
    if (it->kind == Container::Kind::kQuote) return false;
  }
  return false;
}

}  // namespace lumeno::publish
