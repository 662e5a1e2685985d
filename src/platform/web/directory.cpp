// The page's one directory holds the book, when the page has one.
#include "platform/directory.h"

#include "core/build_constants.h"
#include "platform/web/book_source.h"

namespace lumeno::platform {

void VisitDirectory(const std::string& directory,
                    const std::function<void(std::string_view name)>& visit) {
  if (directory == "." && web::HasBook()) visit(build::kBookFilePattern);
}

bool IsOrdinaryFile(const std::string& path) {
  return web::IsBookName(path) && web::HasBook();
}

}  // namespace lumeno::platform
