// Texts put together in one go: one call where a chain of `+` would inline an allocation
// for every link, which the viewer, copied into every book, keeps small this way.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace lumeno {

std::string Joined(std::initializer_list<std::string_view> parts);
// The decimal digits of `n`, "-" in front of a negative one.
std::string Decimal(long long n);

}  // namespace lumeno
