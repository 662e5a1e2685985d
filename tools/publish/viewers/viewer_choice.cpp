/*
 * Tries the arch's own file name, then the plain one where its row allows that, and returns the
 * first that CheckViewer accepts for that arch; the reasons against the others are joined for the
 * final Failure.
 */
#include "publish/viewers/viewer_choice.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "publish/files/failure.h"
#include "publish/viewers/viewer_check.h"

namespace lumeno::publish {

std::string ViewerBeside(const std::string& directory, std::optional<Arch> arch) {
  if (!arch) return directory + "lumeno";

  std::vector<std::string> files{ViewerFileName(*arch)};
  // The plain name is the viewer of an installed Linux publisher.
  if (ArchRowOf(*arch).plainViewer) files.emplace_back("lumeno");
  std::string seen;
  for (const std::string& file : files) {
    const std::string path = directory + file;
    seen += seen.empty() ? "" : ", ";
    struct stat st {};
    std::ifstream in(path, std::ios::binary);
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
      seen += file + " is missing";
      continue;
    }
    if (!in) {
      seen += file + " cannot be read";
      continue;
    }
    // The whole file is read, since CheckViewer compares where the executable ends with the size
    // of what it is given.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
      const ViewerImage image = CheckViewer(bytes, file);
      if (image.arch == *arch) return path;
      seen += file + " is for " + std::string(ArchName(image.arch));
    } catch (const Failure& e) {
      // CheckViewer was given the file's name, so its message already carries it, unlike the texts
      // above.
      seen += e.what();
    }
  }
  throw Failure("no viewer for " + std::string(ArchName(*arch)) + " in " + directory + ": " + seen +
                "; name one with --viewer");
}

}  // namespace lumeno::publish
