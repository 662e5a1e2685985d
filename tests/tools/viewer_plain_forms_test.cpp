// The viewer's small table of plain forms, which lets a reader type a character the book
// cannot hold, spells each character as the publisher puts it in a book.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/plain_forms.h"
#include "core/utf8.h"
#include "publish/chars/cp437_text.h"

namespace lumeno::publish {
namespace {

TEST(ViewerPlainForms, SpellEveryCharacterAsThePublisherDoesInsideAWord) {
  for (char32_t ch = 0xA0; ch <= 0xFFFF; ++ch) {
    const std::string_view plain = PlainForm(ch);
    if (plain.empty()) continue;
    // Inside a word of its own script: a few letters are spelt otherwise at a word's start,
    // and a lone capital is a word in capitals.
    const char32_t around = ch >= 0x370 && ch < 0x400   ? U'β'
                            : ch >= 0x400 && ch < 0x530 ? U'б'
                                                        : U'b';
    std::string utf8;
    AppendUtf8(utf8, around);
    AppendUtf8(utf8, ch);
    AppendUtf8(utf8, around);
    std::vector<CharIssue> issues;
    const std::string word = CellBytes(ConvertLine(utf8, 1, 1, issues));
    EXPECT_EQ(word, "b" + std::string(plain) + "b")
        << "U+" << std::hex << static_cast<unsigned>(ch);
  }
}

}  // namespace
}  // namespace lumeno::publish
