// Find / HyperSearch and Return to Hyp Start: a text found anywhere in the book.
#pragma once

#include <optional>
#include <string>

#include "book/book_place.h"

namespace lumeno::viewer {

struct FeatureView;

inline constexpr int kFindLength = 40;   // characters the field takes
inline constexpr int kMatchLimit = 999;  // entries the match list holds at most

struct FindState {
  std::string text;                      // code page 437, as last searched
  std::optional<book::BookPlace> start;  // where the first search of this run began
};

// The box: the text to find, then the matches from the page on screen on, wrapping, in a
// list; the one chosen is shown with every match of its page in reverse video.
void FindBox(const FeatureView& feature);
// The next page after the one on screen that holds a match of the text searched last; the
// box while nothing has been searched.
void FindNext(const FeatureView& feature);
// The page where the first search of this run began; nothing before a search.
void ReturnToFindStart(const FeatureView& feature);

}  // namespace lumeno::viewer
