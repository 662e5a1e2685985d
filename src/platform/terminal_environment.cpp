/*
 * Gathers the environment variables that describe the terminal into one struct of owned strings. A
 * variable set to nothing and one not set at all both come out empty.
 */
#include "platform/terminal_environment.h"

#include <cstdlib>

namespace lumeno::platform {
namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  // A string must not be built from the null that getenv returns.
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

TerminalEnvironment TerminalEnvironmentOfProcess() {
  return {.term = Variable("TERM"),
          .colorterm = Variable("COLORTERM"),
          .lcAll = Variable("LC_ALL"),
          .lcCtype = Variable("LC_CTYPE"),
          .lang = Variable("LANG"),
          .terminfo = Variable("TERMINFO"),
          .home = Variable("HOME"),
          .terminfoDirs = Variable("TERMINFO_DIRS")};
}

}  // namespace lumeno::platform
