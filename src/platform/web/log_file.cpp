// The error log of a page is kept in the browser's storage for the book, whatever its name:
// a page has no current folder to write it in.
#include "platform/log_file.h"

#include "platform/web/browser_storage.h"

namespace lumeno::platform {

void AppendToLogFile(const std::string& /*path*/, std::string_view text) {
  web::AppendToBookLog(text);
}

}  // namespace lumeno::platform
