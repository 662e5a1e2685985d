// Random key and mouse events: every key the terminal decoder can produce, with any
// modifiers, and presses and releases anywhere, most of them where the form reacts.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

#include "core/input_event.h"

namespace lumeno::stress {

class RandomEvents {
 public:
  explicit RandomEvents(std::uint64_t seed) : rng_(seed) {}

  InputEvent Next();

 private:
  KeyInput AnyKey();
  MouseInput AnyPress();
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  std::mt19937_64 rng_;
  std::optional<MouseInput> pressed_;  // a press still to be released
};

}  // namespace lumeno::stress
