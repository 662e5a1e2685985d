// A failure of the run that is not bad usage: exit status 1.
#pragma once

#include <stdexcept>

namespace lumeno::publish {

class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace lumeno::publish
