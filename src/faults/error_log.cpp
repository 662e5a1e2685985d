/*
 * Gathers all lines into one string before the single platform call, which keeps an entry
 * together.
 */
#include "faults/error_log.h"

#include "platform/log_file.h"

namespace lumeno::faults {

void AppendToErrorLog(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) {
    text += line;
    text += "\r\n";
  }
  platform::AppendToLogFile(path, text);
}

}  // namespace lumeno::faults
