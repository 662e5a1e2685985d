// The features a publisher turns on for a book, carried in the viewer's note; a book
// without any is the viewer as designed, its fuller items disabled.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumeno::build {

// One bit each, as the note stores them; the values never change once books carry them.
enum class Feature : std::uint32_t {
  kFind = 1,        // Find / HyperSearch and Return to Hyp Start
  kMarks = 2,       // Set and Go To Book Mark, and opening at the mark
  kCount = 4,       // Word Line Count
  kScreenSave = 8,  // Disk Screen Save
  kColorSave = 16,  // Current Color Save
};

// Every feature, in the order lists and messages name them.
inline constexpr Feature kEveryFeature[] = {Feature::kFind, Feature::kMarks, Feature::kCount,
                                            Feature::kScreenSave, Feature::kColorSave};

class Features {
 public:
  constexpr Features() = default;
  // Bits no feature has are dropped: a later publisher's choice means nothing here.
  static constexpr Features FromBits(std::uint32_t bits) { return Features(bits & kAllBits); }
  static constexpr Features All() { return Features(kAllBits); }

  constexpr std::uint32_t bits() const { return bits_; }
  constexpr bool Has(Feature feature) const {
    return (bits_ & static_cast<std::uint32_t>(feature)) != 0;
  }
  constexpr void Add(Feature feature) { bits_ |= static_cast<std::uint32_t>(feature); }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr bool operator==(const Features&) const = default;

 private:
  static constexpr std::uint32_t kAllBits = [] {
    std::uint32_t bits = 0;
    for (const Feature feature : kEveryFeature) bits |= static_cast<std::uint32_t>(feature);
    return bits;
  }();
  constexpr explicit Features(std::uint32_t bits) : bits_(bits) {}
  std::uint32_t bits_ = 0;
};

// "find", "marks", "count", "screen-save", "color-save".
std::string_view FeatureName(Feature feature);

// A comma-separated list of names, "all" or "none"; blanks around names are allowed.
// Nullopt for an empty list or any other name, which `unknown` then holds.
std::optional<Features> ParseFeatureList(std::string_view list, std::string& unknown);
// The names in the order above, joined by ", " ("find, marks"); "none" when empty.
std::string FeatureListText(Features features);
// The names every list accepts, for messages: "find, marks, count, screen-save, color-save".
std::string KnownFeatureNames();

}  // namespace lumeno::build
