// The reader's state in the browser's storage, and saved screens as downloads: a page has
// no folders of its own.
#include "platform/reader_files.h"

#include "platform/web/browser_storage.h"

namespace lumeno::platform {

std::optional<std::string> ReaderStateFolder() {
  return std::string(web::kStateFolder);
}

void ReplaceFile(const std::string& folder, const std::string& name, std::string_view text) {
  // One storage entry is replaced whole, never in part.
  web::StoreText(folder + "/" + name, text);
}

bool CreateNewFile(const std::string& path, std::string_view text) {
  // Every download is a new file: the browser picks another name where one is taken.
  const std::size_t slash = path.rfind('/');
  web::OfferDownload(slash == std::string::npos ? path : path.substr(slash + 1), text);
  return true;
}

}  // namespace lumeno::platform
