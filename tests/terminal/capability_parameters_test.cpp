#include "terminal/capability_parameters.h"

#include <gtest/gtest.h>

#include <string>

namespace lumeno::terminal {
namespace {

struct Expansion {
  const char* capability;
  int first;
  int second;
  std::string expected;
};

TEST(CapabilityParameters, TheLanguageAsTerminalsUseIt) {
  const std::string kAnsi256 = "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  const Expansion cases[] = {
      // Cursor addressing: counted from 1, as characters, in hex and by arithmetic.
      {"\033[%i%p1%d;%p2%dH", 4, 16, "\033[5;17H"},
      {"\033=%p1%' '%+%c%p2%' '%+%c", 2, 9, "\033=\")"},
      {"\020%p2%c%p1%c", 0, 10, std::string("\020\n\x80")},  // a zero byte goes as 0200
      {"\033[%p1%x;%p2%XH", 171, 255, "\033[ab;FFH"},
      {"\033&a%p1%dy%p2%dC", 3, 79, "\033&a3y79C"},
      {"%p1%{10}%/%{16}%*%p1%{10}%m%+%c", 37, 0, "7"},  // BCD: 37 is 0x37
      // 256-colour forms: each branch of a three-way condition.
      {kAnsi256.c_str(), 3, 0, "\033[33m"},
      {kAnsi256.c_str(), 12, 0, "\033[94m"},
      {kAnsi256.c_str(), 200, 0, "\033[38;5;200m"},
      // printf forms.
      {"%p1%02d|%p1%3d|%p1%:-3d|%p1%.3d", 7, 0, "07|  7|7  |007"},
      {"%p1%#x|%p1%#o|%p1%o|%p1%:+d|%p1% d", 8, 0, "0x8|010|10|+8| 8"},
      {"%p1%d", -42, 0, "-42"},
      {"%p1%.0d|", 0, 0, "|"},
      {"%p1%x", -1, 0, "ffffffff"},
      // Constants, variables, logic; a missing else; nested conditions.
      {"%{1234}%d%'A'%c", 0, 0, "1234A"},
      {"%p1%Pa%p2%PZ%gZ%ga%-%d", 5, 12, "7"},
      {"%p1%p2%=%d%p1%p2%<%d%p1%p2%>%d%p1%!%d%p1%~%d", 3, 3, "1000-4"},
      {"%p1%p2%A%d%p1%p2%O%d%p1%p2%&%d%p1%p2%|%d%p1%p2%^%d", 6, 0, "01066"},
      {"[%?%p1%t1%;]", 0, 0, "[]"},
      {"%?%p1%t%?%p2%tboth%eone%;%enone%;", 1, 0, "one"},
      {"%?%p1%{1}%=%ta%e%p1%{2}%=%tb%ec%;", 2, 0, "b"},
      {"%%%p1%d%%", 50, 0, "%50%"},
      // What no terminal has: nothing breaks, nothing is read from outside.
      {"%p1%{0}%/%d %p1%{0}%m%d", 9, 0, "0 0"},
      {"%+%d%c", 0, 0, std::string("0\x80")},  // an empty stack gives 0
      {"%p1%{2147483647}%+%d", 1, 0, "-2147483648"},
      {"a%zb%", 1, 0, "ab"},  // operations of no meaning are dropped
      {"trailing %", 0, 0, "trailing "},
      {"%e%;%t", 0, 0, ""},
      {"%p1%999999999d", 1, 0, std::string(255, ' ') + "1"},
  };
  for (const Expansion& c : cases) {
    SCOPED_TRACE(c.capability);
    EXPECT_EQ(ExpandCapability(c.capability, c.first, c.second), c.expected);
  }
}

TEST(CapabilityParameters, OnlyNumbersAreGiven) {
  // String parameters (%s, %l) make the capability count as missing; "%%s" is no parameter.
  EXPECT_EQ(ExpandCapability("\033]0;%p1%s\007", 1), "");
  EXPECT_EQ(ExpandCapability("%p1%:-10s", 1), "");
  EXPECT_EQ(ExpandCapability("%?%p2%t%p1%l%d%;x", 1, 0), "");  // even where not reached
  EXPECT_EQ(ExpandCapability("100%%s\033[%p1%dG", 4), "100%s\033[4G");
  EXPECT_EQ(ExpandCapability("", 4), "");
}

TEST(CapabilityParameters, AnExpansionBeyondAnyControlStringIsNone) {
  std::string huge;
  for (int i = 0; i < 40; ++i) huge += "%p1%200d";
  EXPECT_EQ(ExpandCapability(huge, 1), "");
  EXPECT_EQ(ExpandCapability("%p1%200d", 1).size(), 200u);
}

}  // namespace
}  // namespace lumeno::terminal
