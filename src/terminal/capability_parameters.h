// Terminfo's parameter language: a capability such as cup ("\033[%i%p1%d;%p2%dH") with its
// numbers filled in.
#pragma once

#include <string>
#include <string_view>

namespace lumeno::terminal {

// `capability` with its first two parameters set (the others are 0). Empty for an empty
// capability, one that takes a parameter as a string (%s, %l: only numbers are given), and
// one that would expand beyond any control string's length. Padding ("$<5>") stays.
std::string ExpandCapability(std::string_view capability, int first, int second = 0);

}  // namespace lumeno::terminal
