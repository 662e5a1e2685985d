#include "publish/chars/escaped_text.h"

#include <gtest/gtest.h>

namespace lumeno::publish {
namespace {

TEST(EscapeControls, WritesOutWhatATerminalWouldObey) {
  const struct {
    std::string text;
    std::string printed;
  } table[] = {
      {"plain caf\u00e9 \u2554\u2550\u2557 \xF0\x9F\x98\x80",
       "plain caf\u00e9 \u2554\u2550\u2557 \xF0\x9F\x98\x80"},
      {"\x1b]0;pwned\x07", "\\x1b]0;pwned\\x07"},
      {"\x1b[2J\r\n\t", "\\x1b[2J\\x0d\\x0a\\x09"},
      {std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
      {"\u009b2J", "\\u009b2J"},                               // the one-character CSI
      {"abc\u202Etxt.exe\u200B", "abc\\u202etxt.exe\\u200b"},  // direction and zero-width marks
      {"\x9b\xff\xc3", "\\x9b\\xff\\xc3"},                     // bytes of no character
      // Isolates, the line separator, the soft hyphen and a tag: every invisible format sign.
      {"\u2066x\u2069\u2028\u00ad\U000E0041", "\\u2066x\\u2069\\u2028\\u00ad\\ue0041"},
  };
  for (const auto& c : table) EXPECT_EQ(EscapeControls(c.text), c.printed) << c.printed;
}

}  // namespace
}  // namespace lumeno::publish
