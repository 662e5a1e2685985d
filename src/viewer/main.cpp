// lumeno: shows the book appended to this executable; without one, the book found in the
// current directory or beside the executable itself.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/program_end.h"
#include "core/version.h"
#include "platform/program_path.h"
#include "platform/reader_files.h"
#include "platform/terminal_environment.h"
#include "terminal/terminal_backend.h"
#include "toolkit/toolkit.h"
#include "viewer/book_directories.h"
#include "viewer/viewer.h"

namespace {

constexpr const char* kHelp =
    "Usage: %s [-h | --help | --version]\n"
    "\n"
    "Shows the book appended to this program, full screen, in this terminal (80x25 or\n"
    "larger), whatever the program's file is called. A program without a book of its own\n"
    "looks for pagoruna.EXE in the current directory, then beside itself. F1 shows the\n"
    "keys, Alt+M opens the menu, Esc then Enter leaves.\n"
    "A caught fault is also written to LUMENO.ERR in the current directory.\n"
    "\n"
    "  -h, --help  show this help\n"
    "  --version   show the version\n"
    "\n"
    "Exit status: 0 after the report, 1 when the terminal cannot be used, stays too\n"
    "small (Ctrl+C, Esc or q at its notice) or input ended, 2 on bad usage, 255 after\n"
    "a fault that nothing caught.\n";

// The name after the last separator; Windows paths may use either.
const char* ProgramName(const char* argv0) {
  if (argv0 == nullptr || *argv0 == '\0') return "lumeno";
  const char* name = argv0;
  for (const char* at = argv0; *at != '\0'; ++at) {
    if (*at == '/' || *at == '\\') name = at + 1;
  }
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  const char* argv0 = argc > 0 ? argv[0] : nullptr;
  const char* name = ProgramName(argv0);
  if (argc > 1) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
      std::printf(kHelp, name);
      return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
      std::printf("lumeno %.*s\n", static_cast<int>(lumeno::build::kVersion.size()),
                  lumeno::build::kVersion.data());
      return 0;
    }
    std::fprintf(stderr,
                 "%s: the only arguments are -h (--help) and --version, one at a time\n"
                 "%s: try --help\n",
                 name, name);
    return 2;
  }
  std::string error;
  std::string warning;
  std::unique_ptr<lumeno::tk::Backend> backend = lumeno::terminal::OpenTerminalBackend(
      lumeno::platform::TerminalEnvironmentOfProcess(), error, warning);
  if (!backend) {
    std::fprintf(stderr, "%s: %s\n", name, error.c_str());
    return 1;
  }
  int exitCode = 1;  // input ended without a way out of the program
  try {
    lumeno::tk::Toolkit toolkit(*backend);
    // The log goes to the current directory, wherever the book was found.
    lumeno::viewer::Viewer viewer(
        toolkit, lumeno::viewer::BookDirectories(lumeno::platform::ProgramDirectory(argv0)), ".",
        lumeno::viewer::ReaderSetup{.features = lumeno::viewer::OwnFeatures(),
                                    .stateFolder = lumeno::platform::ReaderStateFolder(),
                                    .programFile = lumeno::platform::ProgramFile(argv0)});
    toolkit.Show(viewer.form);
  } catch (const lumeno::ProgramEnd& end) {
    exitCode = end.exitCode;
  }
  backend.reset();  // restores the terminal if still in full-screen mode
  // Said after the report, which clears the screen: said before the form, it would be gone.
  if (!warning.empty()) std::fprintf(stderr, "%s: %s\n", name, warning.c_str());
  return exitCode;
}
