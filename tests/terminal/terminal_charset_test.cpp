#include "terminal/terminal_charset.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "terminal/screen_writer.h"
#include "terminal/utf8_probe.h"

namespace lumeno::terminal {
namespace {

TEST(LocaleCharset, TheFirstSetVariableDecides) {
  struct Case {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    Charset expected;
  };
  const Case cases[] = {
      {"C.UTF-8", nullptr, nullptr, Charset::Utf8},
      {nullptr, "en_GB.utf8", "C", Charset::Utf8},
      {"", "", "de_DE.UTF-8", Charset::Utf8},
      {"C", nullptr, "en_US.UTF-8", Charset::Ascii},  // LC_ALL wins
      {nullptr, nullptr, "de_DE.ISO-8859-1", Charset::Latin1},
      {nullptr, nullptr, "fr_FR@euro.ISO8859-15", Charset::Latin1},
      {nullptr, nullptr, "POSIX", Charset::Ascii},
      {nullptr, nullptr, nullptr, Charset::Ascii},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LocaleCharset(c.lcAll, c.lcCtype, c.lang), c.expected)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

TEST(Utf8Probe, TheColumnsTheCharacterTookTell) {
  const struct {
    const char* answers;
    std::optional<bool> utf8;
  } cases[] = {
      {"\033[5;1R\033[5;2R", true},
      {"\033[5;1R\033[5;3R", false},
      {"x\033[12;1Ry\033[12;2R", true},  // keys typed meanwhile are passed over
      {"\033[5;1R", std::nullopt},       // the second report is still on its way
      {"", std::nullopt},
      {"\033[5;1R\033[5;1R", std::nullopt},  // did not move: no telling
      {"\033[5;R\033[;2R\033[A", std::nullopt},
      {"\033[1;80R\033[2;1R", std::nullopt},                           // wrapped
      {"\033[1;99999999999999R\033[1;99999999999999R", std::nullopt},  // no overflow
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8FromAnswers(c.answers), c.utf8) << c.answers;
}

TEST(GlyphsFor, EachGlyphInTheTerminalsOwnCharacters) {
  const std::string acsc = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  const GlyphTable utf8 = GlyphsFor(Charset::Utf8);
  EXPECT_EQ(utf8[0xC9].bytes, "\u2554");
  const GlyphTable ascii = GlyphsFor(Charset::Ascii, acsc);
  const GlyphTable latin1 = GlyphsFor(Charset::Latin1, acsc);
  const GlyphTable plain = GlyphsFor(Charset::Ascii);
  // Box lines, single and double, from the line-drawing set; without one, ASCII.
  EXPECT_EQ(ascii[0xC9].bytes, "l");
  EXPECT_TRUE(ascii[0xC9].lineDrawing);
  EXPECT_EQ(ascii[0xB3].bytes, "x");
  EXPECT_EQ(plain[0xC9].bytes, "+");
  EXPECT_FALSE(plain[0xC9].lineDrawing);
  EXPECT_EQ(plain[0xC4].bytes, "-");
  // Accented letters: themselves in Latin-1, their base letter in ASCII.
  EXPECT_EQ(latin1[0x82].bytes, "\xe9");
  EXPECT_EQ(ascii[0x82].bytes, "e");
  // Arrows and the like in ASCII even where a description claims them.
  EXPECT_EQ(ascii[0x1E].bytes, "^");
  EXPECT_EQ(ascii[0x1F].bytes, "v");
  EXPECT_EQ(ascii[0xDB].bytes, "#");
  // Without a line-drawing set every box line is a line character, every block a block.
  for (int b = 0xB0; b < 0xE0; ++b) {
    const bool block = b <= 0xB2 || b >= 0xDB;
    EXPECT_NE(std::string_view(block ? "#" : "|-=+").find(plain[static_cast<std::size_t>(b)].bytes),
              std::string_view::npos)
        << "byte " << b;
  }
  // Nothing outside printable ASCII, or Latin-1 where that is the set.
  for (int b = 0; b < 256; ++b) {
    for (const char c : ascii[static_cast<std::size_t>(b)].bytes) {
      EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << b;
    }
    for (const char c : latin1[static_cast<std::size_t>(b)].bytes) {
      const auto u = static_cast<unsigned char>(c);
      EXPECT_TRUE((u >= 0x20 && u < 0x7F) || u >= 0xA0) << "byte " << b;
    }
  }
  EXPECT_EQ(PlainText("caf\x82 \xc9\xcd\xbb", Charset::Ascii), "cafe +=+");
  EXPECT_EQ(PlainLines({"caf\x82", "", "\xc9\xcd\xbb"}, Charset::Ascii), "cafe\n\n+=+\n");
  EXPECT_EQ(PlainLines({"caf\x82", "\xc9"}, Charset::Latin1), "caf\xe9\n+\n");
}

TEST(ScreenWriter, LineDrawingGoesOnAndOffAroundTheBoxLines) {
  TerminalCodes codes;
  codes.cup = [](int row, int col) {
    return "<" + std::to_string(row) + "," + std::to_string(col) + ">";
  };
  codes.sgr0 = "<0>";
  codes.clear = "<clear>";
  codes.glyphs = GlyphsFor(Charset::Ascii, "qqxx");
  codes.smacs = "<acs>";
  codes.rmacs = "</acs>";
  ScreenWriter writer(codes, ColorDepth::Mono);
  CellScreen cells;
  writer.Frame(cells);
  cells.Text(2, 3,
             "a\xc4\xc4"
             "b\xb3",
             7, 0);
  EXPECT_EQ(writer.Frame(cells), "<2,3>a<acs>qq</acs>b<acs>x");
  EXPECT_EQ(writer.HandOver().substr(0, 6), "</acs>");
}

}  // namespace
}  // namespace lumeno::terminal
