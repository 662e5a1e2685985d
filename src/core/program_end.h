// Thrown to end the program: unwinds to main, which returns the exit code.
// Deliberately not a std::exception, so nothing catches it by accident.
#pragma once

namespace lumeno {

struct ProgramEnd {
  int exitCode;
};

}  // namespace lumeno
