/*
 * Picks the viewer in a directory by its ELF machine number, trying the processor's own file name
 * before the plain one and noting why each is passed over, so that the final error can list the
 * reasons.
 */
#include "publish/viewer_choice.h"

#include <sys/stat.h>

#include <stdexcept>

namespace lumeno::publish {

std::string ViewerBeside(const std::string& directory, std::optional<Processor> processor) {
  // The directory is joined as it stands, so it must bring its own trailing slash.
  if (!processor) return directory + "lumeno";

  const std::string name(ProcessorName(*processor));
  std::string seen;
  for (const std::string& file : {"lumeno-" + name, std::string("lumeno")}) {
    const std::string path = directory + file;
    seen += seen.empty() ? "" : ", ";
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
      seen += file + " is missing";
      continue;
    }
    const std::optional<std::uint16_t> machine = FileElfMachine(path);
    if (machine && ProcessorOfMachine(*machine) == processor) return path;
    seen += file + " is " + (machine ? "for " : "") + MachineText(machine);
  }
  throw std::runtime_error("no viewer for " + name + " in " + directory + ": " + seen +
                           "; name one with --viewer");
}

}  // namespace lumeno::publish
