// The only small files a page reads are the reader's state, kept in the browser's storage.
#include "platform/small_file.h"

#include "platform/web/browser_storage.h"

namespace lumeno::platform {
namespace {

// The storage key of a path inside the state folder; nullopt for any other path.
std::optional<std::string_view> StateName(std::string_view path) {
  const std::string_view folder = web::kStateFolder;
  if (!path.starts_with(folder) || path.size() <= folder.size() + 1 || path[folder.size()] != '/') {
    return std::nullopt;
  }
  return path.substr(folder.size() + 1);
}

}  // namespace

std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t limit) {
  std::optional<std::string> text = ReadWholeSmallFile(path, SIZE_MAX);
  if (text && text->size() > limit) text->resize(limit);
  return text;
}

std::optional<std::string> ReadWholeSmallFile(const std::string& path, std::size_t limit) {
  const std::optional<std::string_view> name = StateName(path);
  if (!name) return std::nullopt;
  std::optional<std::string> text =
      web::StoredText(std::string(web::kStateFolder) + "/" + std::string(*name));
  if (!text || text->size() > limit) return std::nullopt;
  return text;
}

}  // namespace lumeno::platform
