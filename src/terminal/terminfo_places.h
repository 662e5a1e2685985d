// The places of the standard capabilities that the viewer reads, in the flags, numbers and
// strings of every compiled terminfo entry: the format fixes one order for all entries.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace lumeno::terminal::terminfo {

struct Place {
  std::string_view name;
  std::size_t index;
};

inline constexpr Place kFlags[] = {
    {"am", 1},    // automatic margins
    {"xenl", 4},  // the wrap deferred after the last column
    {"gn", 6},    // a generic type, no terminal of its own
    {"hc", 7},    // a printing terminal
    {"km", 8},    // Meta sets the eighth bit
    {"bce", 28},  // erasing in the background colour
};

inline constexpr Place kNumbers[] = {{"colors", 13}, {"pairs", 14}};

inline constexpr Place kStrings[] = {
    {"cr", 2},      {"clear", 5},  {"el", 6},      {"hpa", 8},     {"cup", 10},    {"cud1", 11},
    {"civis", 13},  {"cnorm", 16}, {"smacs", 25},  {"bold", 27},   {"smcup", 28},  {"rev", 34},
    {"smul", 36},   {"ech", 37},   {"rmacs", 38},  {"sgr0", 39},   {"rmcup", 40},  {"kdch1", 59},
    {"kcud1", 61},  {"kf1", 66},   {"kf10", 67},   {"kf2", 68},    {"kf3", 69},    {"kf4", 70},
    {"kf5", 71},    {"kf6", 72},   {"kf7", 73},    {"kf8", 74},    {"kf9", 75},    {"khome", 76},
    {"kich1", 77},  {"kcub1", 79}, {"knp", 81},    {"kpp", 82},    {"kcuf1", 83},  {"kcuu1", 87},
    {"rmkx", 88},   {"smkx", 89},  {"smm", 102},   {"cuf", 112},   {"acsc", 146},  {"kcbt", 148},
    {"enacs", 155}, {"kend", 164}, {"kent", 165},  {"kf11", 216},  {"kf12", 217},  {"op", 297},
    {"setf", 302},  {"setb", 303}, {"kmous", 355}, {"setaf", 359}, {"setab", 360},
};

// The place of `name` among `places`, if the table has it.
template <std::size_t N>
constexpr std::optional<std::size_t> FindPlace(const Place (&places)[N], std::string_view name) {
  for (const Place& place : places) {
    if (place.name == name) return place.index;
  }
  return std::nullopt;
}

// The same where the name is known at compile time: a name missing from the table does
// not compile.
template <std::size_t N>
consteval std::size_t PlaceOf(const Place (&places)[N], std::string_view name) {
  const auto place = FindPlace(places, name);
  if (!place) throw std::logic_error("no such capability in the table");
  return *place;
}

// Extended capabilities go by name: the terminal takes colours as red, green and blue.
inline constexpr std::string_view kDirectColour = "RGB";
inline constexpr std::string_view kTrueColour = "Tc";
// The xterm mouse's extended string: the entry speaks of a mouse.
inline constexpr std::string_view kMouseFormat = "XM";

}  // namespace lumeno::terminal::terminfo
