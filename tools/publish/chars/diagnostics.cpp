/*
 * Counts every warning and prints them either as grouped changes or as single places. Warn files
 * each one under its file and kind, then takes one of two paths. Without a listing it joins a
 * group that keeps the first warning whole and only a count, characters and a few places of the
 * rest. With a listing it goes to a window that Flush sorts and prints whenever it is full. Print
 * must come last: it writes the groups or what is left in the window, then the summary for each
 * file.
 */
#include "publish/chars/diagnostics.h"

#include <algorithm>

#include "publish/chars/escaped_text.h"

namespace lumeno::publish {
namespace {

// The entries are found by the number of the WarningKind, so they must stay in the order of that
// enumeration. A missing entry would leave null pointers, which Summary would turn into strings.
struct KindNames {
  const char* singular;
  const char* plural;
};
constexpr KindNames kKindNames[kWarningKinds] = {
    {"character transliterated", "characters transliterated"},
    {"character shown as \"?\"", "characters shown as \"?\""},
    {"mark dropped", "marks dropped"},
    {"invisible character dropped", "invisible characters dropped"},
    {"invalid byte", "invalid bytes"},
    {"unpaired surrogate", "unpaired surrogates"},
    {"line wrapped", "lines wrapped"},
    {"long word broken", "long words broken"},
    {"other", "others"},
};

// "3 warnings (2 characters transliterated, 1 other)".
std::string Summary(const std::array<std::size_t, kWarningKinds>& counts, bool asErrors) {
  // Kinds with no warnings are left out. The brackets are never empty, since a file gets its
  // counts only when Warn is about to add one.
  std::size_t total = 0;
  std::string parts;
  for (std::size_t kind = 0; kind < kWarningKinds; ++kind) {
    const std::size_t n = counts[kind];
    if (n == 0) continue;
    total += n;
    if (!parts.empty()) parts += ", ";
    parts += Counted(n, kKindNames[kind].singular, kKindNames[kind].plural);
  }
  return Counted(total, asErrors ? "error" : "warning", asErrors ? "errors" : "warnings") + " (" +
         parts + ")";
}

// Names and texts from the input reach the terminal with their control characters escaped.
void PrintLine(std::ostream& err, const Warning& w, const std::string& text, bool asErrors) {
  err << EscapeControls(w.file);
  if (w.line > 0) err << ":" << w.line;
  if (w.line > 0 && w.column > 0) err << ":" << w.column;
  err << ": " << (asErrors ? "error: " : "warning: ") << EscapeControls(text) << "\n";
}

// A template because Place is private to Diagnostics and cannot be named here.
template <typename PlaceList>
std::string Places(const PlaceList& places, bool more) {
  const bool linesOnly = std::all_of(places.begin(), places.end(),
                                     [](const auto& place) { return place.column == 0; });
  std::string text = more ? "the first at " : "at ";
  if (linesOnly) text += "lines ";
  for (std::size_t k = 0; k < places.size(); ++k) {
    if (k > 0) text += ", ";
    text += std::to_string(places[k].line);
    if (!linesOnly) text += ":" + std::to_string(places[k].column);
  }
  return text;
}

}  // namespace

std::string Counted(std::size_t count, const std::string& singular, const std::string& plural) {
  return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

// The high bits choose the page and the low eight the bit: U+0416 is bit 0x16 of page 4. A
// character seen before returns early, so size_ counts distinct ones.
void Diagnostics::CodePoints::Insert(char32_t ch) {
  std::bitset<256>& page = pages_[ch >> 8];
  if (page.test(ch & 0xFF)) return;
  page.set(ch & 0xFF);
  ++size_;
}

// fileIndex_, files_ and perFile_ grow together here, so one index serves for the name and the
// counts, and follows the order in which files first warned.
std::size_t Diagnostics::FileIndex(const std::string& file) {
  const auto [entry, added] = fileIndex_.try_emplace(file, files_.size());
  if (added) {
    files_.push_back(file);
    perFile_.emplace_back().fill(0);
  }
  return entry->second;
}

void Diagnostics::Warn(Warning warning) {
  ++count_;
  const std::size_t file = FileIndex(warning.file);
  ++perFile_[file][static_cast<std::size_t>(warning.kind)];
  // No group is made on this path, so HasGroup stays false with a listing.
  if (listing_) {
    window_.emplace_back(file, std::move(warning));
    if (window_.size() >= kWindow) Flush();
    return;
  }
  // Without a group, the same text is the same change.
  std::string key = warning.group.empty() ? "#" + warning.text : "=" + warning.group;
  const auto [entry, added] = groupIndex_.try_emplace({warning.file, std::move(key)}, 0);
  if (added) {
    entry->second = groups_.size();
    // Only the first warning is kept whole; the text of later ones is dropped, which is why
    // WarnIssues may leave it empty.
    groups_.push_back({std::move(warning), 0, {}, {}, false});
  }
  Group& group = groups_[entry->second];
  // A warning that began a group has been moved into it, so it is read from there.
  const Warning& at = added ? group.first : warning;
  ++group.count;
  if (at.character != 0) group.characters.Insert(at.character);
  if (at.line == 0) return;
  const Place place{at.line, at.column};
  auto& places = group.places;
  const auto after = std::lower_bound(places.begin(), places.end(), place);
  // Tested before the limit, so that a repeated place does not set morePlaces.
  if (after != places.end() && *after == place) return;
  // The list stays sorted and holds the lowest places in whatever order they arrive. With 2, 4, 6,
  // 8 and 10 kept, 5 pushes out 10, while 12 only sets morePlaces.
  if (places.size() == kShownPlaces) {
    group.morePlaces = true;
    if (after == places.end()) return;
    places.pop_back();
  }
  places.insert(after, place);
}

// The places of the window, in order within it.
void Diagnostics::Flush() {
  // File indexes compare first, so files print in order of arrival; warnings at the same place
  // keep the order they came in. Sorting reaches no further than one window.
  std::stable_sort(window_.begin(), window_.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return Place{a.second.line, a.second.column} < Place{b.second.line, b.second.column};
  });
  for (const auto& [file, warning] : window_) {
    PrintLine(listing_->out, warning, warning.text, listing_->asErrors);
  }
  window_.clear();
}

void Diagnostics::Print(std::ostream& err, bool asErrors) {
  if (listing_) {
    // Places go to the listing's own stream with its own asErrors; the arguments of Print apply to
    // the summaries.
    Flush();
  } else {
    // Pointers are sorted, not the groups, because groupIndex_ holds positions in groups_.
    std::vector<const Group*> sorted;
    sorted.reserve(groups_.size());
    for (const Group& g : groups_) sorted.push_back(&g);
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Group* a, const Group* b) {
      const std::size_t fa = fileIndex_.at(a->first.file);
      const std::size_t fb = fileIndex_.at(b->first.file);
      if (fa != fb) return fa < fb;
      return Place{a->first.line, a->first.column} < Place{b->first.line, b->first.column};
    });
    const std::size_t shown = std::min(sorted.size(), kShownChanges);
    for (std::size_t k = 0; k < shown; ++k) {
      const Group& g = *sorted[k];
      // When a block's group has seen a single character, the text naming it is used, and the
      // count of distinct characters is left out.
      const bool alone = g.first.textWhenOne && g.characters.size() <= 1;
      std::string text = g.first.groupText.empty() || alone ? g.first.text : g.first.groupText;
      if (g.count > 1) {
        text += " (" + std::to_string(g.count) + " times";
        if (!alone && g.characters.size() > 0) {
          text += ", " + std::to_string(g.characters.size()) + " distinct";
        }
        // A single place is already at the start of the line. A count above 1 can still have one
        // place, as the letters of a transliterated word share a column.
        if (g.places.size() > 1 || g.morePlaces) text += ", " + Places(g.places, g.morePlaces);
        text += ")";
      }
      PrintLine(err, g.first, text, asErrors);
    }
    if (sorted.size() > shown) {
      // Adds up the warnings behind the unlisted changes: with 20 changes, 15 are printed and the
      // line gives "5 more changes" with the sum of their counts.
      std::size_t rest = 0;
      for (std::size_t k = shown; k < sorted.size(); ++k) rest += sorted[k]->count;
      err << "lumeno-publish: " << Counted(sorted.size() - shown, "more change", "more changes")
          << " (" << Counted(rest, asErrors ? "error" : "warning", asErrors ? "errors" : "warnings")
          << ") not listed; --verbose lists every place\n";
    }
  }
  // One file over the limit is still printed, as a line summing up a single file would save
  // nothing: 7 files give 7 lines, 8 give 6 and "2 more files".
  const std::size_t files = files_.size() > kShownFiles + 1 ? kShownFiles : files_.size();
  for (std::size_t k = 0; k < files; ++k) {
    err << EscapeControls(files_[k]) << ": " << Summary(perFile_[k], asErrors) << "\n";
  }
  if (files < files_.size()) {
    std::array<std::size_t, kWarningKinds> rest{};
    for (std::size_t k = files; k < files_.size(); ++k) {
      for (std::size_t kind = 0; kind < kWarningKinds; ++kind) rest[kind] += perFile_[k][kind];
    }
    err << "lumeno-publish: " << Counted(files_.size() - files, "more file", "more files") << ": "
        << Summary(rest, asErrors) << "\n";
  }
}

}  // namespace lumeno::publish
