/*
 * Translates between feature sets and their comma-separated names through one constant table,
 * which parsing, name lookup and listing all walk. Compile-time checks tie that table to the
 * header's list, so a feature added to only one of them stops the build. Output follows table
 * order: "marks,find" comes back as "find, marks".
 */
#include "core/book_features.h"

#include <array>
#include <iterator>

namespace lumeno::build {
namespace {

struct NamedFeature {
  Feature feature;
  std::string_view name;
};

constexpr std::array<NamedFeature, 5> kFeatures{{
    {Feature::kFind, "find"},
    {Feature::kMarks, "marks"},
    {Feature::kCount, "count"},
    {Feature::kScreenSave, "screen-save"},
    {Feature::kColorSave, "color-save"},
}};
static_assert(kFeatures.size() == std::size(kEveryFeature));
static_assert(
    [] {
      for (std::size_t i = 0; i < kFeatures.size(); ++i) {
        if (kFeatures[i].feature != kEveryFeature[i]) return false;
      }
      return true;
    }(),
    "every feature named, in the same order");

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Joined(Features features) {
  std::string text;
  for (const NamedFeature& f : kFeatures) {
    if (!features.Has(f.feature)) continue;
    if (!text.empty()) text += ", ";
    text += f.name;
  }
  return text;
}

}  // namespace

std::string_view FeatureName(Feature feature) {
  for (const NamedFeature& f : kFeatures) {
    if (f.feature == feature) return f.name;
  }
  return {};
}

std::optional<Features> ParseFeatureList(std::string_view list, std::string& unknown) {
  unknown.clear();
  Features features;
  while (true) {
    const std::size_t comma = list.find(',');
    const std::string_view name = TrimBlanks(list.substr(0, comma));
    // "none" adds nothing and clears nothing, so "find, none" still yields find.
    if (name == "all") {
      features = Features::All();
    } else if (name != "none") {
      bool known = false;
      for (const NamedFeature& f : kFeatures) {
        if (name == f.name) {
          features.Add(f.feature);
          known = true;
        }
      }
      if (!known) {
        // An empty entry ends here too: "find," leaves an empty name after the comma, so `unknown`
        // is empty although parsing failed. Only the nullopt tells.
        unknown = name;
        return std::nullopt;
      }
    }
    if (comma == std::string_view::npos) return features;
    list.remove_prefix(comma + 1);
  }
}

std::string FeatureListText(Features features) {
  // An empty set needs a word of its own, because ParseFeatureList reads "none" back but rejects
  // an empty string.
  return features.Empty() ? "none" : Joined(features);
}

std::string KnownFeatureNames() {
  return Joined(Features::All());
}

}  // namespace lumeno::build
