// Chapter files in UTF-16 and in encodings other than the one named: what the page shows and
// what the warnings say.
#include "publish/chars/text_encoding.h"

#include <gtest/gtest.h>

#include <sstream>

#include "publish/read/chapter_text.h"
#include "utf16_bytes.h"

namespace lumeno::publish {
namespace {

struct Read {
  std::string line;  // the page's first line
  std::string warnings;
  std::string second;  // and its second
};

// As the publisher reads a chapter file: decoded, then laid out.
Read ReadFile(std::string bytes, std::optional<std::string> encoding = std::nullopt) {
  Diagnostics diagnostics;
  const DecodedText decoded = DecodeText(std::move(bytes), encoding, diagnostics, "ch.txt");
  ChapterSource source{"ch.txt", "ch"};
  source.encoding = decoded.encoding;
  const ChapterText chapter = ParseChapter(source, decoded.utf8, diagnostics);
  std::ostringstream warnings;
  diagnostics.Print(warnings, false);
  const auto trimmed = [&](std::size_t k) {
    const auto& lines = chapter.pages.at(0).lines;
    std::string line = k < lines.size() ? lines[k] : std::string();
    return line.erase(line.find_last_not_of(' ') + 1);
  };
  return {trimmed(0), warnings.str(), trimmed(1)};
}

using testing::Utf16Be;
using testing::Utf16Le;

TEST(Utf16, AnUnpairedSurrogateIsOneQuestionMarkAndOneWarningAtItsByte) {
  // After the byte-order mark and the title line: "A", a high surrogate alone, "B".
  const std::u16string text =
      u"\uFEFFTitle: T\nA\xD800"
      u"B \U0001F600 \xDC00";
  const Read le = ReadFile(Utf16Le(text));
  EXPECT_EQ(le.line, "A?B ?  ?");  // the wide emoji's second column kept
  EXPECT_EQ(le.warnings,
            "ch.txt:2:2: warning: units that are half of a surrogate pair without the other "
            "half, not valid UTF-16LE, shown as \"?\" each, the first 0xD800 at byte 22 (2 times, "
            "at 2:2, 2:7)\n"
            "ch.txt:2:5: warning: character U+1F600 (\xF0\x9F\x98\x80) GRINNING FACE has no "
            "form in code page 437; shown as \"?\"\n"
            "ch.txt: 3 warnings (1 character shown as \"?\", 2 unpaired surrogates)\n");
  // Named, big-endian, without a byte-order mark: the same, at its own byte.
  const Read be = ReadFile(Utf16Be(u"Title: T\nA\xDBFF!"), "UTF-16BE");
  EXPECT_EQ(be.line, "A?!");
  EXPECT_EQ(be.warnings,
            "ch.txt:2:2: warning: units that are half of a surrogate pair without the other "
            "half, not valid UTF-16BE, shown as \"?\" each, the first 0xDBFF at byte 20\n"
            "ch.txt: 1 warning (1 unpaired surrogate)\n");
  // The "?" takes the unit's column: a table's columns stay.
  const Read table = ReadFile(Utf16Le(u"Title: T\n  a\xDC00"
                                      u"b   next\n  ab    next\n"),
                              "UTF-16LE");
  EXPECT_EQ(table.line, "  a?b   next");
  EXPECT_EQ(table.second, "  ab    next");
  // A last odd byte is half a unit.
  EXPECT_EQ(ReadFile(Utf16Le(u"Title: T\nok") + "x", "UTF-16LE").warnings,
            "ch.txt:2:3: warning: the last byte, 0x78 at byte 22, is half of a UTF-16LE unit; "
            "dropped\n"
            "ch.txt: 1 warning (1 invalid byte)\n");
}

TEST(Utf16, TextThatLooksLikeAnotherEncodingSaysSo) {
  const struct {
    std::string bytes;
    std::optional<std::string> encoding;
    const char* hint;
  } cases[] = {
      {"Title: T\nplain words\n", "UTF-16", "looks like ASCII, not UTF-16BE"},
      {"Title: T\ncaf\xC3\xA9 au lait\n", "UTF-16LE", "looks like UTF-8, not UTF-16LE"},
      {Utf16Be(u"Title: T\nwords\n"), "UTF-16LE", "looks like UTF-16BE, not UTF-16LE"},
      {Utf16Le(u"Title: T\nwords\n"), std::nullopt, "looks like UTF-16LE: one of every two"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(ReadFile(c.bytes, c.encoding).warnings.find(c.hint), std::string::npos) << c.hint;
  }
  // "UTF-16" without a byte-order mark takes the order its zero bytes show.
  const Read guessed = ReadFile(Utf16Le(u"Title: T\nwords\n"), "UTF-16");
  EXPECT_EQ(guessed.line, "words");
  EXPECT_EQ(guessed.warnings, "");
  // Real UTF-16 and real UTF-8 get no hint.
  EXPECT_EQ(ReadFile(Utf16Le(u"\uFEFFTitle: T\n\u00e9t\u00e9\n")).warnings, "");
  EXPECT_EQ(ReadFile("Title: T\n\xC3\xA9t\xC3\xA9\n").warnings, "");
}

}  // namespace
}  // namespace lumeno::publish
