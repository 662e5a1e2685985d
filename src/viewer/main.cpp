// lumeno: shows the book appended to this executable, found in the current directory.
#include <cstdio>
#include <memory>
#include <string>

#include "core/program_end.h"
#include "toolkit/terminal_backend.h"
#include "toolkit/toolkit.h"
#include "viewer/viewer.h"

int main() {
  std::string error;
  std::unique_ptr<lumeno::tk::Backend> backend = lumeno::tk::OpenTerminalBackend(error);
  if (!backend) {
    std::fprintf(stderr, "lumeno: %s\n", error.c_str());
    return 1;
  }
  int exitCode = 1;  // input ended without a way out of the program
  try {
    lumeno::tk::Toolkit toolkit(*backend);
    lumeno::viewer::Viewer viewer(toolkit);
    toolkit.Show(viewer.form);
  } catch (const lumeno::ProgramEnd& end) {
    exitCode = end.exitCode;
  }
  backend.reset();  // restores the terminal if still in full-screen mode
  return exitCode;
}
