/*
 * Counts warnings per file and kind, keeps the first of them for listing, and prints the list
 * followed by the totals. Count runs for each warning before it is kept, so the file of a kept
 * warning is already in the index and in the per-file counts, which Print relies on for its order.
 * Print changes nothing in the object and words the same data as warnings or as errors.
 */
#include "publish/diagnostics.h"

#include <algorithm>

#include "publish/escaped_text.h"

namespace lumeno::publish {
namespace {

// Two characters shown as "?" and one dropped mark in a.txt give: a.txt: 3 warnings (2 characters
// shown as "?", 1 mark dropped). Kinds that did not occur are left out.
std::string Summary(const std::string& file, const std::array<std::size_t, 4>& byKind,
                    bool asErrors) {
  std::size_t total = 0;
  for (const std::size_t n : byKind) total += n;
  std::string parts;
  const auto add = [&](std::size_t n, const char* singular, const char* plural) {
    if (n == 0) return;
    if (!parts.empty()) parts += ", ";
    parts += Counted(n, singular, plural);
  };
  add(byKind[0], "character shown as \"?\"", "characters shown as \"?\"");
  add(byKind[1], "mark dropped", "marks dropped");
  add(byKind[2], "line wrapped", "lines wrapped");
  add(byKind[3], "other", "others");
  return file + ": " +
         Counted(total, asErrors ? "error" : "warning", asErrors ? "errors" : "warnings") + " (" +
         parts + ")";
}

}  // namespace

std::string Counted(std::size_t count, const std::string& singular, const std::string& plural) {
  return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

bool Diagnostics::Count(const std::string& file, WarningKind kind) {
  // Repeated warnings from one file skip the map lookup. A file seen before gets its old index
  // back, as try_emplace leaves an existing entry alone; a new one gets files_.size(), which the
  // push_back then makes valid.
  if (files_.empty() || files_[last_].file != file) {
    auto [entry, added] = fileIndex_.try_emplace(file, files_.size());
    if (added) files_.push_back({file, {}});
    last_ = entry->second;
  }
  ++files_[last_].byKind[static_cast<std::size_t>(kind)];
  ++count_;
  return listed_.size() < kListed;
}

void Diagnostics::Warn(Warning warning) {
  if (Count(warning.file, warning.kind)) listed_.push_back(std::move(warning));
}

void Diagnostics::Print(std::ostream& err, bool asErrors) const {
  // File by file in the order they came, and by line within a file.
  std::vector<const Warning*> sorted;
  sorted.reserve(listed_.size());
  for (const Warning& w : listed_) sorted.push_back(&w);
  std::stable_sort(sorted.begin(), sorted.end(), [&](const Warning* a, const Warning* b) {
    // The lookup cannot miss: Count has indexed the file of each kept warning.
    const std::size_t fa = fileIndex_.find(a->file)->second;
    const std::size_t fb = fileIndex_.find(b->file)->second;
    return fa != fb ? fa < fb : a->line < b->line;
  });
  // Standard error writes at once what it is given: the lines go out in larger pieces.
  std::string text;
  // Writes only once the text is longer than `above`; 0 sends whatever is left.
  const auto flush = [&](std::size_t above) {
    if (text.size() <= above) return;
    err << text;
    text.clear();
  };
  for (const Warning* w : sorted) {
    text += EscapeControls(w->file);
    if (w->line > 0) text += ":" + std::to_string(w->line) + ":" + std::to_string(w->column);
    text +=
        std::string(": ") + (asErrors ? "error: " : "warning: ") + EscapeControls(w->text) + "\n";
    flush(1 << 16);
  }
  if (count_ > listed_.size()) {
    const std::size_t unlisted = count_ - listed_.size();
    text += "lumeno-publish: " +
            (asErrors ? Counted(unlisted, "more error", "more errors")
                      : Counted(unlisted, "more warning", "more warnings")) +
            " not listed; the counts below hold them all\n";
  }
  for (const FileCounts& file : files_) {
    text += EscapeControls(Summary(file.file, file.byKind, asErrors)) + "\n";
    flush(1 << 16);
  }
  flush(0);
}

}  // namespace lumeno::publish
