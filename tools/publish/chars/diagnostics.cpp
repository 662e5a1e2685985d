#include "publish/chars/diagnostics.h"

#include <algorithm>

#include "publish/chars/escaped_text.h"

namespace lumeno::publish {
namespace {

struct KindNames {
  const char* singular;
  const char* plural;
};
constexpr KindNames kKindNames[kWarningKinds] = {
    {"character transliterated", "characters transliterated"},
    {"character shown as \"?\"", "characters shown as \"?\""},
    {"mark dropped", "marks dropped"},
    {"invalid byte", "invalid bytes"},
    {"line wrapped", "lines wrapped"},
    {"long word broken", "long words broken"},
    {"other", "others"},
};

std::string Summary(const std::string& file, const std::array<std::size_t, kWarningKinds>& counts,
                    bool asErrors) {
  std::size_t total = 0;
  std::string parts;
  for (std::size_t kind = 0; kind < kWarningKinds; ++kind) {
    const std::size_t n = counts[kind];
    if (n == 0) continue;
    total += n;
    if (!parts.empty()) parts += ", ";
    parts += Counted(n, kKindNames[kind].singular, kKindNames[kind].plural);
  }
  return EscapeControls(file) + ": " +
         Counted(total, asErrors ? "error" : "warning", asErrors ? "errors" : "warnings") + " (" +
         parts + ")";
}

// Names and texts from the input reach the terminal with their control characters escaped.
void PrintLine(std::ostream& err, const Warning& w, const std::string& text, bool asErrors) {
  err << EscapeControls(w.file);
  if (w.line > 0) err << ":" << w.line << ":" << w.column;
  err << ": " << (asErrors ? "error: " : "warning: ") << EscapeControls(text) << "\n";
}

}  // namespace

std::string Counted(std::size_t count, const std::string& singular, const std::string& plural) {
  return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

void Diagnostics::Warn(Warning warning) {
  ++count_;
  auto [counts, newFile] = perFile_.try_emplace(warning.file);
  if (newFile) {
    counts->second.fill(0);
    files_.push_back(warning.file);
  }
  ++counts->second[static_cast<std::size_t>(warning.kind)];

  const std::string key =
      warning.group.empty() ? "#" + std::to_string(count_) : "=" + warning.group;
  auto [entry, added] = groupIndex_.try_emplace({warning.file, key}, groups_.size());
  if (added) groups_.push_back({warning, 0, {}});
  Group& group = groups_[entry->second];
  ++group.count;
  if (warning.character != 0) group.characters.insert(warning.character);
  if (verbose_ && places_.size() < kListed) places_.push_back(std::move(warning));
}

void Diagnostics::Print(std::ostream& err, bool asErrors) const {
  std::map<std::string, std::size_t> fileOrder;
  for (const std::string& file : files_) fileOrder.emplace(file, fileOrder.size());
  const auto before = [&](const Warning& a, const Warning& b) {
    const std::size_t fa = fileOrder.at(a.file);
    const std::size_t fb = fileOrder.at(b.file);
    if (fa != fb) return fa < fb;
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  };

  if (verbose_) {
    std::vector<const Warning*> sorted;
    for (const Warning& w : places_) sorted.push_back(&w);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const Warning* a, const Warning* b) { return before(*a, *b); });
    for (const Warning* w : sorted) PrintLine(err, *w, w->text, asErrors);
    if (count_ > places_.size()) {
      err << "lumeno-publish: " << count_ - places_.size()
          << " more warnings not listed; the counts below hold them all\n";
    }
  } else {
    std::vector<const Group*> sorted;
    for (const Group& g : groups_) sorted.push_back(&g);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const Group* a, const Group* b) { return before(a->first, b->first); });
    for (const Group* g : sorted) {
      std::string text = g->first.groupText.empty() ? g->first.text : g->first.groupText;
      if (!g->characters.empty() && g->count > 1) {
        text += " (" + std::to_string(g->count) + " times, " +
                std::to_string(g->characters.size()) + " distinct)";
      } else if (g->count > 1) {
        text += " (" + std::to_string(g->count) + " times)";
      }
      PrintLine(err, g->first, text, asErrors);
    }
  }
  for (const std::string& file : files_) err << Summary(file, perFile_.at(file), asErrors) << "\n";
}

}  // namespace lumeno::publish
