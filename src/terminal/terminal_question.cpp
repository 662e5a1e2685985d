/*
 * Sends a question, then waits on the device in a loop, joining raw bytes until a stop condition
 * holds.
 */
#include "terminal/terminal_question.h"

#include <variant>

namespace lumeno::tk {

std::string AskAndGather(platform::TerminalDevice& device, std::string_view question,
                         std::chrono::steady_clock::time_point deadline, std::size_t enough,
                         const std::function<bool(std::string_view)>& answered) {
  std::string bytes;
  if (!device.Write(question)) return bytes;
  for (;;) {
    // Taken anew on each pass, so a reply trickling in cannot stretch the total wait.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (answered(bytes) || left.count() <= 0 || bytes.size() >= enough) return bytes;
    const platform::DeviceInput input = device.Wait(left);
    // A resize or ready-made events match neither branch: they are dropped and the wait goes on.
    if (const auto* read = std::get_if<platform::InputBytes>(&input)) {
      bytes += read->bytes;
    } else if (std::holds_alternative<platform::InputTimedOut>(input) ||
               std::holds_alternative<platform::InputEnded>(input)) {
      return bytes;
    }
  }
}

}  // namespace lumeno::tk
