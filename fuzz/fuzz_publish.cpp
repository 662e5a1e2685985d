// The publisher on any bytes, run in process: as one chapter's text, as a set of chapter
// files, as a book project (a manifest and the files it names, beside links out of the
// project, a FIFO, a device and a folder), and as a damaged book for --extract into a folder
// that may hold links and FIFOs already, whose project is then published again. It may
// refuse what it is given, but never crash, hang or leak, never read a file outside the
// project or write one outside the folder, and a book it writes must stand
// CheckPublishedBook.
//
// The first byte picks the kind (its low two bits) and the options (the rest); the parts
// of the sets and projects are separated by kSeparator. One chapter is read as Markdown
// when the byte's top bit is set.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "book_check.h"
#include "fake_viewer.h"
#include "fuzz_dir.h"
#include "publish/commands/publish_main.h"
#include "publish/read/book_project.h"

namespace {

namespace fs = std::filesystem;
using lumeno::fuzz::Finding;

constexpr std::string_view kSeparator = "\x1e\x1e";
constexpr std::size_t kMostParts = 12;
// The files a project's manifest can name; seeds name them, the fuzzer finds others.
constexpr const char* kProjectFiles[] = {"01.txt", "02.txt", "03.txt", "-C.txt", "a.txt", "b"};
// What no book may hold: the text of a file outside the project.
constexpr std::string_view kSecret = "SECRET-OUTSIDE-THE-PROJECT";
constexpr std::string_view kPrecious = "precious, outside the folder";
constexpr const char* kTitles[] = {"", "A Book", "Caf\xc3\xa9 \xe2\x95\x94\xe2\x95\x90",
                                   "A title of forty-six characters, the longest.."};

enum Kind { kChapter, kChapters, kProject, kExtract };

struct Paths {
  fs::path run = lumeno::fuzz::PrivateDir() / "run";
  fs::path source = run / "source";
  fs::path secret = run / "secret.txt";    // what a project links to
  fs::path victim = run / "victim";        // what an extract folder links to
  fs::path unmade = run / "unmade";        // where a dangling link in it points
  fs::path elsewhere = run / "elsewhere";  // where an extract folder that is a link points
  fs::path books = run / "book";           // the book, alone, where the viewer looks for it
  fs::path book = books / "pagoruna.EXE";
  fs::path viewer = lumeno::fuzz::PrivateDir() / "viewer";
};

void WriteFile(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Finding("cannot write an input file");
}

std::vector<std::string_view> Split(std::string_view bytes) {
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < kMostParts) {
    const std::size_t at = bytes.find(kSeparator);
    if (at == std::string_view::npos) break;
    parts.push_back(bytes.substr(0, at));
    bytes.remove_prefix(at + kSeparator.size());
  }
  parts.push_back(bytes);
  return parts;
}

struct Run {
  int status = 0;
  std::string err;
};

Run Publish(const std::vector<std::string>& args, std::string_view input = {}) {
  std::istringstream in{std::string(input)};
  std::ostringstream out;
  std::ostringstream err;
  const int status = lumeno::publish::PublishMain(args, in, out, err);
  // The readers turn a fault of their own into this refusal, naming the file and line.
  if (err.str().find(": cannot be laid out: ") != std::string::npos) {
    std::fprintf(stderr, "%s", err.str().c_str());
    Finding("the layout failed on its input");
  }
  return {status, err.str()};
}

std::vector<std::string> BookOptions(const Paths& paths, unsigned flags) {
  std::vector<std::string> args{"--viewer", paths.viewer.string(), "-o", paths.book.string()};
  if (flags & 1) args.push_back("--strict");
  const char* title = kTitles[(flags >> 1) & 3];
  if (*title != '\0') args.insert(args.end(), {"--title", title, "--id", "FUZZ"});
  return args;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void MakeFifo(const fs::path& path) {
  if (::mkfifo(path.c_str(), 0644) != 0) Finding("cannot make a FIFO");
}

// Beside the files the parts give, what a hostile project brings: links out of it, to a
// device and to a folder, a FIFO and a folder, under names a manifest may give. The flags
// may make the manifest itself a link out of the project or a FIFO, and the files the parts
// leave empty links to the secret.
void PlantInProject(const Paths& paths, unsigned flags, std::string_view manifest) {
  WriteFile(paths.secret, "Title: Secret\n" + std::string(kSecret) + "\n");
  fs::create_directory_symlink("..", paths.source / "up.txt");
  fs::create_symlink("../secret.txt", paths.source / "link.txt");
  fs::create_symlink("/dev/zero", paths.source / "zero.txt");
  MakeFifo(paths.source / "fifo.txt");
  fs::create_directory(paths.source / "dir.txt");
  const fs::path manifestPath = paths.source / lumeno::publish::kManifestName;
  switch ((flags >> 3) & 3) {
    case 1:
      WriteFile(paths.run / "outside.lumeno", manifest);
      fs::create_symlink("../outside.lumeno", manifestPath);
      break;
    case 2:
      MakeFifo(manifestPath);
      break;
    default:
      WriteFile(manifestPath, manifest);
      break;
  }
}

// The viewer lists a book's special codes as they stand; the publisher takes only one or two
// characters without blanks, each once.
bool HasCodeNotPublished(const fs::path& manifest) {
  std::set<std::string> seen;
  const std::string text = ReadAll(manifest);
  for (const auto& special : lumeno::publish::ParseManifest(text, manifest.string()).specials) {
    if (special.code.empty() || special.code.find(' ') != std::string::npos ||
        !seen.insert(special.code).second) {
      return true;
    }
  }
  return false;
}

// What may be in the folder --extract writes to: links out of it under the names it
// writes, FIFOs under them, or the folder itself a link to another.
void PlantInFolder(const Paths& paths, const fs::path& folder, unsigned flags) {
  WriteFile(paths.victim, kPrecious);
  fs::create_directories(paths.elsewhere);
  switch ((flags >> 4) & 3) {
    case 1:
      fs::create_directories(folder);
      fs::create_symlink("../victim", folder / "01.txt");
      fs::create_symlink("../unmade", folder / lumeno::publish::kManifestName);
      break;
    case 2:
      fs::create_directories(folder);
      MakeFifo(folder / "01.txt");
      MakeFifo(folder / "-C.txt");
      break;
    case 3:
      fs::create_directory_symlink("elsewhere", folder);
      break;
    default:
      break;
  }
}

void CheckNothingWrittenOutside(const Paths& paths) {
  if (ReadAll(paths.victim) != kPrecious) Finding("--extract wrote through a link");
  if (fs::exists(paths.unmade)) Finding("--extract made a file through a link");
  if (!fs::is_empty(paths.elsewhere)) Finding("--extract wrote into a folder through a link");
}

int PublishInput(Kind kind, unsigned flags, std::string_view payload, const Paths& paths) {
  std::vector<std::string> args = BookOptions(paths, flags);
  switch (kind) {
    case kChapter: {
      const bool markdown = (flags & 32) != 0;
      if (flags & 8) args.insert(args.end(), {"--contents", "-C"});
      // Markdown split at its headings of level 1 or 2 as the options' bits say.
      if (markdown && (flags & 6)) args.push_back((flags & 4) ? "--split=2" : "--split");
      if (flags & 16) {
        if (markdown) args.insert(args.end(), {"--format", "markdown"});
        args.push_back("-");
        return Publish(args, payload).status;
      }
      const fs::path file = paths.source / (markdown ? "chapter.md" : "chapter.txt");
      WriteFile(file, payload);
      args.push_back(file.string());
      return Publish(args).status;
    }
    case kChapters: {
      const std::vector<std::string_view> parts = Split(payload);
      // Up to two of them as special chapters, and perhaps the contents among them.
      const std::size_t specials = std::min<std::size_t>((flags >> 3) & 3, parts.size() - 1);
      if (flags & 32) args.insert(args.end(), {"--contents", "-C"});
      for (std::size_t i = 0; i < parts.size(); ++i) {
        const fs::path file = paths.source / ("part" + std::to_string(i) + ".txt");
        WriteFile(file, parts[i]);
        if (i < specials) {
          args.insert(args.end(), {"--special", std::string(1, static_cast<char>('A' + i)) + "=" +
                                                    file.string()});
        }
      }
      for (std::size_t i = specials; i < parts.size(); ++i) {
        args.push_back((paths.source / ("part" + std::to_string(i) + ".txt")).string());
      }
      return Publish(args).status;
    }
    case kProject: {
      const std::vector<std::string_view> parts = Split(payload);
      fs::create_directories(paths.source);
      PlantInProject(paths, flags, parts[0]);
      for (std::size_t i = 1; i < parts.size() && i <= std::size(kProjectFiles); ++i) {
        const fs::path file = paths.source / kProjectFiles[i - 1];
        if (parts[i].empty() && (flags & 32)) {
          fs::create_symlink("../secret.txt", file);
        } else {
          WriteFile(file, parts[i]);
        }
      }
      args.push_back(paths.source.string());
      const int status = Publish(args).status;
      if (status == 0 && ReadAll(paths.book).find(kSecret) != std::string::npos &&
          payload.find(kSecret) == std::string_view::npos) {
        Finding("a book holds a file from outside its project");
      }
      return status;
    }
    case kExtract: {
      const fs::path damaged = paths.run / "damaged.EXE";
      const fs::path project = paths.run / "extracted";
      WriteFile(damaged, payload);
      PlantInFolder(paths, project, flags);
      std::vector<std::string> extract{"--extract", damaged.string(), project.string()};
      if (flags & 8) extract.push_back("--force");
      const int extracted = Publish(extract).status;
      CheckNothingWrittenOutside(paths);
      if (extracted != 0) return 1;
      // What comes out of a book publishes again, but for special codes that a damaged book
      // may hold and the publisher refuses.
      if (HasCodeNotPublished(project / lumeno::publish::kManifestName)) return 1;
      args.push_back(project.string());
      const Run run = Publish(args);
      // Only --strict may refuse it, for the warnings of a damaged book.
      if (run.status != 0 && !(flags & 1)) {
        std::fprintf(stderr, "%s", run.err.c_str());
        Finding("an extracted project does not publish", run.status);
      }
      return run.status;
    }
  }
  return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const Paths paths;
  static const bool viewerWritten = (WriteFile(paths.viewer, lumeno::fuzz::FakeViewer()), true);
  (void)viewerWritten;
  std::error_code ignored;
  fs::remove_all(paths.run, ignored);
  fs::create_directories(paths.books);

  const auto kind = static_cast<Kind>(data[0] & 3);
  const unsigned flags = data[0] >> 2;
  const std::string_view payload(reinterpret_cast<const char*>(data + 1), size - 1);
  const int status = PublishInput(kind, flags, payload, paths);
  if (status == 0) {
    if (!fs::exists(paths.book)) Finding("exit status 0 but no book");
    lumeno::fuzz::CheckPublishedBook(paths.books, std::hash<std::string_view>{}(payload));
  } else if (fs::exists(paths.book)) {
    Finding("a book written though the publisher failed", status);
  }
  return 0;
}
