// The publisher on any bytes, run in process: as one chapter's text, as a set of chapter
// files, as a book project (a manifest and the files it names), and as a damaged book for
// --extract, whose project is then published again. It may refuse what it is given, but
// never crash, hang or leak, and a book it writes must stand CheckPublishedBook.
//
// The first byte picks the kind (its low two bits) and the options (the rest); the parts
// of the sets and projects are separated by kSeparator.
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
#include "publish/book_project.h"
#include "publish/publish_main.h"

namespace {

namespace fs = std::filesystem;
using lumeno::fuzz::Finding;

constexpr std::string_view kSeparator = "\x1e\x1e";
constexpr std::size_t kMostParts = 12;
// The files a project's manifest can name; seeds name them, the fuzzer finds others.
constexpr const char* kProjectFiles[] = {"01.txt", "02.txt",      "03.txt",
                                         "-C.txt", "notes/a.txt", "b"};
constexpr const char* kTitles[] = {"", "A Book", "Caf\xc3\xa9 \xe2\x95\x94\xe2\x95\x90",
                                   "A title of forty-six characters, the longest.."};

enum Kind { kChapter, kChapters, kProject, kExtract };

struct Paths {
  fs::path run = lumeno::fuzz::PrivateDir() / "run";
  fs::path source = run / "source";
  fs::path books = run / "book";  // the book, alone, where the viewer looks for it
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
  return {status, err.str()};
}

std::vector<std::string> BookOptions(const Paths& paths, unsigned flags) {
  std::vector<std::string> args{"--viewer", paths.viewer.string(), "-o", paths.book.string()};
  if (flags & 1) args.push_back("--strict");
  const char* title = kTitles[(flags >> 1) & 3];
  if (*title != '\0') args.insert(args.end(), {"--title", title, "--id", "FUZZ"});
  return args;
}

// Only names inside the project: a manifest may name any file, and this one is the
// fuzzer's own.
bool StaysInside(const std::string& name) {
  const fs::path path(name);
  if (name.empty() || path.is_absolute()) return false;
  for (const fs::path& part : path) {
    if (part == "..") return false;
  }
  return true;
}

bool ProjectStaysInside(std::string_view manifest) {
  try {
    const lumeno::publish::Project project = lumeno::publish::ParseManifest(manifest, "fuzz");
    for (const auto& special : project.specials) {
      if (!StaysInside(special.file)) return false;
    }
    for (const std::string& chapter : project.chapters) {
      if (!StaysInside(chapter)) return false;
    }
  } catch (const std::exception&) {
    // The publisher refuses it as well.
  }
  return true;
}

// The viewer lists a book's special codes as they stand; the publisher takes only one or two
// characters without blanks, each once.
bool HasCodeNotPublished(const fs::path& manifest) {
  std::ifstream in(manifest, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::set<std::string> seen;
  for (const auto& special : lumeno::publish::ParseManifest(text, manifest.string()).specials) {
    if (special.code.find(' ') != std::string::npos || !seen.insert(special.code).second) {
      return true;
    }
  }
  return false;
}

int PublishInput(Kind kind, unsigned flags, std::string_view payload, const Paths& paths) {
  std::vector<std::string> args = BookOptions(paths, flags);
  switch (kind) {
    case kChapter: {
      if (flags & 8) args.insert(args.end(), {"--contents", "-C"});
      if (flags & 16) {
        args.push_back("-");
        return Publish(args, payload).status;
      }
      WriteFile(paths.source / "chapter.txt", payload);
      args.push_back((paths.source / "chapter.txt").string());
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
      if (!ProjectStaysInside(parts[0])) return 1;
      WriteFile(paths.source / lumeno::publish::kManifestName, parts[0]);
      for (std::size_t i = 1; i < parts.size() && i <= std::size(kProjectFiles); ++i) {
        WriteFile(paths.source / kProjectFiles[i - 1], parts[i]);
      }
      args.push_back(paths.source.string());
      return Publish(args).status;
    }
    case kExtract: {
      const fs::path damaged = paths.run / "damaged.EXE";
      const fs::path project = paths.run / "extracted";
      WriteFile(damaged, payload);
      if (Publish({"--extract", damaged.string(), project.string()}).status != 0) return 1;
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
