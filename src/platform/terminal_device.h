// The terminal the program runs in, as the operating system offers it: its modes, its size,
// input and output, and the terminal put back however the program ends. The terminal layer
// reaches the terminal only through this.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/cell_screen.h"
#include "core/input_event.h"

namespace lumeno::platform {

// What the device is, beyond what it reads and writes. A terminal takes the screen
// writer's bytes and sends bytes back; its type is what TERM names. A console (Windows')
// hands over keys and clicks decoded, and says so from the start; once its modes are saved
// it is either a terminal of its own known type or a console that takes the cells
// themselves (Cells).
enum class DeviceKind { kTerminal, kConsole };

struct TerminalSize {
  int rows = 0;
  int cols = 0;
};

// What one wait for input brought. A terminal that sends bytes hands them to the terminal
// layer's decoder; a console that reports keys and clicks itself hands them over decoded.
struct InputBytes {
  std::string bytes;
};
struct InputEvents {
  std::vector<InputEvent> events;
};
struct WindowResized {};
struct InputTimedOut {};
struct InputEnded {};  // end of file, or the terminal hung up
using DeviceInput = std::variant<InputBytes, InputEvents, WindowResized, InputTimedOut, InputEnded>;

// The output of a console without virtual-terminal processing: no bytes for a screen
// writer, but the cells themselves.
class CellOutput {
 public:
  CellOutput() = default;
  CellOutput(const CellOutput&) = delete;
  CellOutput& operator=(const CellOutput&) = delete;
  virtual ~CellOutput() = default;

  // In raw modes: shows `cells` with their top left at (`top`, `left`) of the window and
  // blank cells around them; false when the console did not take them.
  virtual bool ShowCells(const CellScreen& cells, int top, int left) = 0;
  // Off the full screen: the window blank, the cursor at its top left.
  virtual void ClearPlainScreen() = 0;
};

class TerminalDevice {
 public:
  TerminalDevice() = default;
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;
  virtual ~TerminalDevice() = default;

  // Keeps the terminal's modes as they are now, to be put back later; false when they
  // cannot be read.
  virtual bool SaveModes() = 0;
  // The full screen's modes: every key as it comes, no echo, no signals from keys (Ctrl+C
  // is a key, and the program restores the terminal itself), output exactly as written.
  virtual void UseRawModes() = 0;
  virtual void UseSavedModes() = 0;

  // From now on every way the program ends (exit, a signal that ends it, a crash) writes
  // `leave` and puts the saved modes back. A stop does the same; going on again writes
  // `resume`, sets the raw modes and reports a resize, so that the screen is drawn afresh.
  // Each sequence is cut at 511 bytes.
  virtual void ArmRestore(std::string_view leave, std::string_view resume) = 0;
  // The terminal was put back in the ordinary way: ends do nothing to it any more.
  virtual void DisarmRestore() = 0;
  // Puts the terminal back now if armed, then disarms.
  virtual void RestoreNow() = 0;

  // Writes all of `bytes`, whatever interrupts it; false when the terminal takes no more.
  virtual bool Write(std::string_view bytes) = 0;
  // The window's size; nullopt where the system does not say.
  virtual std::optional<TerminalSize> Size() = 0;
  // From now on a change of the window's size comes as WindowResized, before any input
  // waiting beside it. False, with a one-line reason in `error`, when that cannot be set up.
  virtual bool WatchResizes(std::string& error) = 0;
  // Waits for input for at most `timeout`, or for ever without one.
  virtual DeviceInput Wait(std::optional<std::chrono::milliseconds> timeout) = 0;
  // Drops whatever was typed and not read yet.
  virtual void DiscardTypeAhead() = 0;
  // Off the full screen, and only where input and output are terminals: after `pause`,
  // type-ahead dropped, one key read without echo; the modes are put back afterwards, also
  // when a signal ends the wait.
  virtual void WaitForOneKey(std::chrono::milliseconds pause) = 0;

  virtual DeviceKind Kind() const { return DeviceKind::kTerminal; }
  // A console, its modes saved, that takes the cells themselves: its output of cells, which
  // lives as long as the device; nullptr for every device that takes bytes.
  virtual CellOutput* Cells() { return nullptr; }
};

// The terminal of standard input and output. Nothing is sent to it and its modes stay as
// they are; nullptr with a one-line reason in `error` when either is not a terminal.
std::unique_ptr<TerminalDevice> OpenTerminalDevice(std::string& error);

}  // namespace lumeno::platform
