/*
 * Compares the texts of the help and about boxes line by line with fixed expectations, built from
 * one publisher block. The builders return a single string with CR between lines, which Lines
 * splits so that a mismatch shows the line at fault.
 */
#include "dialogs/info_boxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumeno::dialogs {
namespace {

constexpr build::PublisherBlock kPublisher{
    .company = "ACME Books",
    .street = "1 Main St",
    .city = "Springfield",
    .phone = "555-0100",
    .fax = "555-0101",
    .bbs = "555-0102",
};

std::vector<std::string> Lines(const std::string& text) {
  // Starts with one empty line and opens another at each CR, so a CR at the end of the text would
  // show up as an extra empty line and fail the comparison.
  std::vector<std::string> lines(1);
  for (const char c : text) {
    if (c == '\r') {
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

// The help box rules are 26 long but for the one of 27 above its phone lines; the about box uses
// 27 throughout.
const std::string kRule26(26, '\xC4');
const std::string kRule27(27, '\xC4');

TEST(HelpBox, HasItsEighteenLinesExactly) {
  const std::vector<std::string> expected{
      "    Sample Book Lumeno    ",
      kRule26,
      "\x1B or Return = Next Chapter",
      "\x19 or \x1A      = Next Page",
      "\x18 = Previous Page or Chap",
      "Tab = Chap or Page Toggle",
      "Pg Dn / Pg Up / Home / End",
      kRule26,
      "Copyright -\x10    (c) 2026 Us",
      " ACME Books",
      " 1 Main St",
      " Springfield",
      kRule27,
      " Phone -\x10 555-0100",
      " Fax   -\x10 555-0101",
      " BBS   -\x10 555-0102",
      kRule26,
      "[Esc-Exit]  [Alt/M - Menu]",
  };
  EXPECT_EQ(Lines(HelpBoxText("(c) 2026 Us", kPublisher)), expected);
}

TEST(AboutBox, HasItsEighteenLinesExactly) {
  const std::vector<std::string> expected{
      "  Deluxe Lumeno Available",
      " With ALL FEATURES ENABLED ",
      kRule27,
      "* Hyper Search / Hyper Link",
      "* Multiple Books",
      "* Text Overview",
      "* Book Marks",
      "* Many Other Features",
      kRule27,
      "ACME Books",
      "1 Main St",
      "Springfield",
      kRule27,
      "Phone -\x10 555-0100",
      "Fax   -\x10 555-0101",
      "BBS   -\x10 555-0102",
      kRule27,
      "Copyright -\x10     (c) 2026 Us",
  };
  EXPECT_EQ(Lines(AboutBoxText("(c) 2026 Us", kPublisher)), expected);
}

TEST(InfoBoxes, BlankCopyrightLeavesOnlyTheLabel) {
  EXPECT_EQ(Lines(HelpBoxText("", kPublisher))[8], "Copyright -\x10    ");
  EXPECT_EQ(Lines(AboutBoxText("", kPublisher))[17], "Copyright -\x10     ");
}

TEST(InfoBoxes, FullCopyrightLineGivesTheLongestLine) {
  const std::string copyright(54, 'C');
  // The label with its blanks takes 16 characters here and 17 in the about box, which has one
  // blank more, so 54 more make 70 and 71.
  EXPECT_EQ(Lines(HelpBoxText(copyright, kPublisher))[8].size(), 70u);
  EXPECT_EQ(Lines(AboutBoxText(copyright, kPublisher))[17].size(), 71u);
}

}  // namespace
}  // namespace lumeno::dialogs
