// Random books for the random-input runs: valid ones from the writer, and damaged ones.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace lumeno::stress {

struct RandomBook {
  std::vector<std::uint8_t> bytes;
  std::string description;  // what was made, for the failure message
};

// A book as the writer lays it out: every chapter has pages, lines of any bytes.
RandomBook ValidBook(std::mt19937_64& rng);
// A valid book damaged in one to three ways: cut, lengthened, record fields set to edge
// values, bytes changed, or no book at all but random bytes.
RandomBook DamagedBook(std::mt19937_64& rng);

}  // namespace lumeno::stress
