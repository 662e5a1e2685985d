#include "publish/diagnostics.h"

#include <algorithm>
#include <array>
#include <map>

namespace lumeno::publish {
namespace {

struct FileCounts {
  std::size_t order = 0;
  std::array<std::size_t, 4> byKind{};
};

std::string Summary(const std::string& file, const FileCounts& counts, bool asErrors) {
  std::size_t total = 0;
  for (const std::size_t n : counts.byKind) total += n;
  std::string parts;
  const auto add = [&](std::size_t n, const char* singular, const char* plural) {
    if (n == 0) return;
    if (!parts.empty()) parts += ", ";
    parts += Counted(n, singular, plural);
  };
  add(counts.byKind[0], "character shown as \"?\"", "characters shown as \"?\"");
  add(counts.byKind[1], "mark dropped", "marks dropped");
  add(counts.byKind[2], "line wrapped", "lines wrapped");
  add(counts.byKind[3], "other", "others");
  return file + ": " +
         Counted(total, asErrors ? "error" : "warning", asErrors ? "errors" : "warnings") + " (" +
         parts + ")";
}

}  // namespace

std::string Counted(std::size_t count, const std::string& singular, const std::string& plural) {
  return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

void Diagnostics::Print(std::ostream& err, bool asErrors) const {
  // File by file in the order they came, and by line within a file.
  std::map<std::string, std::size_t> fileOrder;
  for (const Warning& w : warnings_) fileOrder.try_emplace(w.file, fileOrder.size());
  std::vector<const Warning*> sorted;
  for (const Warning& w : warnings_) sorted.push_back(&w);
  std::stable_sort(sorted.begin(), sorted.end(), [&](const Warning* a, const Warning* b) {
    const std::size_t fa = fileOrder.at(a->file);
    const std::size_t fb = fileOrder.at(b->file);
    return fa != fb ? fa < fb : a->line < b->line;
  });
  std::map<std::string, FileCounts> perFile;
  for (const Warning* sortedEntry : sorted) {
    const Warning& w = *sortedEntry;
    err << w.file;
    if (w.line > 0) err << ":" << w.line << ":" << w.column;
    err << ": " << (asErrors ? "error: " : "warning: ") << w.text << "\n";
    auto [entry, added] = perFile.try_emplace(w.file);
    if (added) entry->second.order = perFile.size();
    ++entry->second.byKind[static_cast<std::size_t>(w.kind)];
  }
  std::vector<const std::pair<const std::string, FileCounts>*> inOrder(perFile.size());
  for (const auto& entry : perFile) inOrder[entry.second.order - 1] = &entry;
  for (const auto* entry : inOrder) err << Summary(entry->first, entry->second, asErrors) << "\n";
}

}  // namespace lumeno::publish
