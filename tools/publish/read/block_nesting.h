// The blocks that hold others, as Markdown nests them: block quotes, lists and their items,
// innermost last, and the leads that the lines of the blocks inside them take.
#pragma once

#include <string>
#include <vector>

#include "publish/layout/block_layout.h"

namespace lumeno::publish {

class BlockNesting {
 public:
  void EnterQuote();
  void EnterList(bool ordered, bool tight, unsigned start, char mark);
  // An item of the innermost list, after its bullet or its next number; a task's after
  // its box too, ticked unless `taskMark` is a blank.
  void EnterItem(bool task, char taskMark);
  void Leave() { containers_.pop_back(); }
  bool empty() const { return containers_.empty(); }

  // The leads of the next block's first line and of the lines after it: an item's marker
  // goes before its first line only.
  Leads NextLeads();
  // Blocks are set apart, but not the items of a tight list.
  bool InTightList() const;

 private:
  struct Container {
    enum class Kind { kQuote, kList, kItem } kind;
    std::string marker;  // before the first line, until it is used
    std::string lead;    // before every line after it
    bool ordered = false;
    bool tight = false;
    unsigned next = 1;
    char mark = '-';
  };

  std::vector<Container> containers_;
};

}  // namespace lumeno::publish
