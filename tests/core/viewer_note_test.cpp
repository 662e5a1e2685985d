#include "core/viewer_note.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace lumeno::build {
namespace {

// `size` bytes of filler with a viewer's notes at `at`, their feature bits `bits`, and
// `cut` bytes of them left off the end.
std::vector<std::uint8_t> BytesWithNotes(std::size_t size, std::size_t at, std::uint32_t bits,
                                         std::size_t cut = 0) {
  std::vector<std::uint8_t> bytes(size, 'L');
  ViewerNote note{};
  for (std::size_t i = 0; i < kFeaturesNoteSize; ++i) {
    note.features[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  }
  std::memcpy(bytes.data() + at, &note, sizeof note - cut);
  bytes.resize(std::min(size, at + sizeof note - cut));
  return bytes;
}

TEST(FeatureBitsInTest, FoundWhereverTheNotesLie) {
  for (const std::size_t at : {0u, 1u, 3u, 848u, 4093u}) {
    SCOPED_TRACE(at);
    EXPECT_EQ(FeatureBitsIn(BytesWithNotes(8192, at, 0x1f)), 0x1fu);
  }
  EXPECT_EQ(FeatureBitsIn(BytesWithNotes(100, 10, 0x04030201)), 0x04030201u);
  EXPECT_EQ(FeatureBitsIn(BytesWithNotes(100, 10, 0)), 0u);
}

TEST(FeatureBitsInTest, NoneWithoutWholeNotes) {
  EXPECT_EQ(FeatureBitsIn({}), std::nullopt);
  EXPECT_EQ(FeatureBitsIn(std::vector<std::uint8_t>(4096, 0)), std::nullopt);
  // The features' last byte, or the owner of the second note, cut off.
  EXPECT_EQ(FeatureBitsIn(BytesWithNotes(100, 20, 1, 1)), std::nullopt);
  EXPECT_EQ(FeatureBitsIn(BytesWithNotes(100, 20, 1, 12)), std::nullopt);
  // A viewer note alone, without the features note beside it.
  std::vector<std::uint8_t> bytes = BytesWithNotes(100, 20, 1);
  bytes[20 + 28 + 8] = 3;  // the second note's type
  EXPECT_EQ(FeatureBitsIn(bytes), std::nullopt);
}

}  // namespace
}  // namespace lumeno::build
