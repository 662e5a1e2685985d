// Random key and mouse events: every key the terminal decoder can produce, with any
// modifiers, and presses and releases anywhere, most of them where the form reacts.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

#include "toolkit/input_event.h"

namespace lumeno::stress {

class RandomEvents {
 public:
  // Without `apostrophe`, no "'" is typed: in the chapter list it opens the chapter and
  // leaves no entry selected, so that the next opening reads position 0 — by design, but
  // no chapter of a valid book.
  RandomEvents(std::uint64_t seed, bool apostrophe) : rng_(seed), apostrophe_(apostrophe) {}

  tk::InputEvent Next();

 private:
  tk::KeyInput AnyKey();
  tk::MouseInput AnyPress();
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  std::mt19937_64 rng_;
  bool apostrophe_;
  std::optional<tk::MouseInput> pressed_;  // a press still to be released
};

}  // namespace lumeno::stress
