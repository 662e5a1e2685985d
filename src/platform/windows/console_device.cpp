// The Windows console as the terminal device. Output goes through the console's virtual-
// terminal processing, the same screen writer's bytes as on other systems, where the
// console interprets them; elsewhere (consoles before Windows 10) the cells themselves go
// to a screen buffer of the program's own. Input comes as the console's own records.
#include <windows.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

#include "core/cp437.h"
#include "platform/terminal_device.h"
#include "platform/windows/console_input.h"
#include "platform/windows/console_restore.h"
#include "platform/windows/wide_text.h"

namespace lumeno::platform {
namespace {

using Clock = std::chrono::steady_clock;

// Enough for a frame at a time; older consoles take at most 64 KB in one call.
constexpr std::size_t kWriteChunk = 8192;
constexpr WORD kPlainAttributes = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
// Below the report, on a console that closes with the program.
constexpr std::wstring_view kCloseAfterAKey = L"Press any key to close this window";

bool IsModifierKey(WORD vk) {
  switch (vk) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

std::optional<CONSOLE_SCREEN_BUFFER_INFO> BufferInfo(HANDLE screen) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(screen, &info)) return std::nullopt;
  return info;
}

// Writes all of `text`, in pieces that never split a surrogate pair.
bool WriteAll(HANDLE screen, std::wstring_view text) {
  while (!text.empty()) {
    std::size_t piece = std::min(text.size(), kWriteChunk);
    if (piece < text.size() && text[piece - 1] >= 0xD800 && text[piece - 1] <= 0xDBFF) --piece;
    DWORD written = 0;
    if (!::WriteConsoleW(screen, text.data(), static_cast<DWORD>(piece), &written, nullptr) ||
        written == 0) {
      return false;
    }
    text.remove_prefix(std::min<std::size_t>(written, text.size()));
  }
  return true;
}

// The cursor of `screen` after writing `motion`, if the console moved it as asked.
bool CursorLandsAt(HANDLE screen, std::wstring_view motion, SHORT row, SHORT col) {
  if (!WriteAll(screen, motion)) return false;
  const auto info = BufferInfo(screen);
  return info && info->dwCursorPosition.X == col &&
         info->dwCursorPosition.Y == info->srWindow.Top + row;
}

// Whether the console interprets what virtual-terminal processing promises: two cursor
// motions, on the alternate screen, must move its cursor. A console that passes them on
// without (Wine's, on a terminal) counts their characters as text instead.
bool InterpretsVirtualTerminal(HANDLE screen) {
  WriteAll(screen, L"\x1b[?1049h");
  const bool moved =
      CursorLandsAt(screen, L"\x1b[2;12H", 1, 11) && CursorLandsAt(screen, L"\x1b[5;3H", 4, 2);
  WriteAll(screen, L"\x1b[?1049l");
  return moved;
}

class WindowsConsole final : public TerminalDevice, public CellOutput {
 public:
  WindowsConsole(HANDLE input, HANDLE output, bool ownConsole) : ownConsole_(ownConsole) {
    saved_.input = input;
    saved_.output = output;
  }
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;

  // A console made for this program alone closes with it: the report stays until a key,
  // and the last line says so.
  ~WindowsConsole() override {
    RestoreNow();
    if (ownConsole_ && wrotePlainText_) {
      WriteAll(saved_.output, kCloseAfterAKey);
      WaitForOneKey(std::chrono::milliseconds(300));
      // Under Wine on a terminal the window stays: its shell goes on below.
      WriteAll(saved_.output, L"\n");
    }
    if (own_ != INVALID_HANDLE_VALUE) ::CloseHandle(own_);
  }

  bool SaveModes() override {
    if (!::GetConsoleMode(saved_.input, &saved_.inputMode) ||
        !::GetConsoleMode(saved_.output, &saved_.outputMode) ||
        !::GetConsoleCursorInfo(saved_.output, &saved_.cursor)) {
      return false;
    }
    // Decided once: virtual-terminal processing where the console takes it and acts on it.
    cells_ = true;
    if (::SetConsoleMode(saved_.output, VirtualTerminalMode())) {
      if (InterpretsVirtualTerminal(saved_.output)) cells_ = false;
      ::SetConsoleMode(saved_.output, saved_.outputMode);
    }
    return true;
  }

  void UseRawModes() override {
    // Keys and clicks as records, resizes as events, Ctrl+C to the control handler; quick
    // edit off, so that a click is a click and not the start of a selection. A console
    // whose mode does not say whether quick edit is on is left as it is.
    DWORD input = ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT | ENABLE_PROCESSED_INPUT;
    if ((saved_.inputMode & ENABLE_EXTENDED_FLAGS) != 0) input |= ENABLE_EXTENDED_FLAGS;
    ::SetConsoleMode(saved_.input, input);
    if (!cells_) {
      ::SetConsoleMode(saved_.output, VirtualTerminalMode());
    } else if (HANDLE screen = OwnScreen(); screen != INVALID_HANDLE_VALUE) {
      ::SetConsoleActiveScreenBuffer(screen);
      shown_.reset();
    }
    fullScreen_ = true;
  }

  void UseSavedModes() override {
    if (cells_) ::SetConsoleActiveScreenBuffer(saved_.output);
    ::SetConsoleMode(saved_.input, saved_.inputMode);
    ::SetConsoleMode(saved_.output, saved_.outputMode);
    ::SetConsoleCursorInfo(saved_.output, &saved_.cursor);
    fullScreen_ = false;
  }

  void ArmRestore(std::string_view leave, std::string_view /*resume*/) override {
    // A console program is never stopped and resumed: `resume` has no use here.
    InstallConsoleRestore();
    ArmConsoleRestore(saved_, Screen(), WideFromUtf8(leave));
  }
  void DisarmRestore() override { DisarmConsoleRestore(); }
  void RestoreNow() override { RestoreConsoleNow(); }

  bool Write(std::string_view bytes) override {
    if (bytes.empty()) return true;
    if (!fullScreen_) wrotePlainText_ = true;
    const ConsoleWriteLock lock;
    // As UTF-16, whatever the console's code page: the report after the full screen shows
    // its glyphs in the reader's own code page too.
    return WriteAll(Screen(), WideFromUtf8(bytes));
  }

  std::optional<TerminalSize> Size() override {
    const auto info = BufferInfo(Screen());
    if (!info) return std::nullopt;
    return TerminalSize{info->srWindow.Bottom - info->srWindow.Top + 1,
                        info->srWindow.Right - info->srWindow.Left + 1};
  }

  // Resizes come as records of their own (ENABLE_WINDOW_INPUT).
  bool WatchResizes(std::string& /*error*/) override { return true; }

  DeviceInput Wait(std::optional<std::chrono::milliseconds> timeout) override {
    const std::optional<Clock::time_point> deadline =
        timeout ? std::optional(Clock::now() + *timeout) : std::nullopt;
    for (;;) {
      if (pending_.empty()) {
        DWORD wait = INFINITE;
        if (deadline) {
          const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
          wait = static_cast<DWORD>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
        }
        const DWORD ready = ::WaitForSingleObject(saved_.input, wait);
        if (ready == WAIT_TIMEOUT) return InputTimedOut{};
        if (ready != WAIT_OBJECT_0) return InputEnded{};
        INPUT_RECORD records[64];
        DWORD count = 0;
        if (!::ReadConsoleInputW(saved_.input, records, 64, &count)) return InputEnded{};
        pending_.insert(pending_.end(), records, records + count);
      }
      // A resize goes first, once for all that are waiting.
      const auto isResize = [](const INPUT_RECORD& r) {
        return r.EventType == WINDOW_BUFFER_SIZE_EVENT;
      };
      if (std::ranges::any_of(pending_, isResize)) {
        std::erase_if(pending_, isResize);
        return WindowResized{};
      }
      InputEvents events;
      for (const INPUT_RECORD& record : pending_) {
        std::vector<InputEvent> more;
        if (record.EventType == KEY_EVENT) {
          more = decoder_.Key(record.Event.KeyEvent);
        } else if (record.EventType == MOUSE_EVENT) {
          const auto info = BufferInfo(Screen());
          more = decoder_.Mouse(record.Event.MouseEvent, info ? info->srWindow.Top : 0,
                                info ? info->srWindow.Left : 0);
        }
        events.events.insert(events.events.end(), more.begin(), more.end());
      }
      pending_.clear();
      if (!events.events.empty()) return events;
      if (deadline && Clock::now() >= *deadline) return InputTimedOut{};
    }
  }

  void DiscardTypeAhead() override {
    ::FlushConsoleInputBuffer(saved_.input);
    pending_.clear();
  }

  void WaitForOneKey(std::chrono::milliseconds pause) override {
    wrotePlainText_ = false;  // kept on the screen until now
    ::Sleep(static_cast<DWORD>(pause.count()));
    DiscardTypeAhead();
    for (;;) {
      INPUT_RECORD record{};
      DWORD count = 0;
      if (!::ReadConsoleInputW(saved_.input, &record, 1, &count) || count == 0) return;
      if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
          !IsModifierKey(record.Event.KeyEvent.wVirtualKeyCode)) {
        return;
      }
    }
  }

  DeviceKind Kind() const override { return DeviceKind::kConsole; }
  CellOutput* Cells() override { return cells_ ? this : nullptr; }

  bool ShowCells(const CellScreen& cells, int top, int left) override {
    const HANDLE screen = Screen();
    const ConsoleWriteLock lock;
    if (!shown_ || top != shownTop_ || left != shownLeft_) {
      Blank(screen);
      shownTop_ = top;
      shownLeft_ = left;
    }
    // Only the rectangle around what changed goes out.
    int firstRow = kScreenRows, lastRow = -1, firstCol = kScreenCols, lastCol = -1;
    for (int row = 0; row < kScreenRows; ++row) {
      for (int col = 0; col < kScreenCols; ++col) {
        if (shown_ && shown_->At(row, col) == cells.At(row, col)) continue;
        firstRow = std::min(firstRow, row);
        lastRow = std::max(lastRow, row);
        firstCol = std::min(firstCol, col);
        lastCol = std::max(lastCol, col);
      }
    }
    bool ok = true;
    if (lastRow >= 0) {
      const int height = lastRow - firstRow + 1;
      const int width = lastCol - firstCol + 1;
      std::vector<CHAR_INFO> out(static_cast<std::size_t>(height * width));
      for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
          const Cell& cell = cells.At(firstRow + row, firstCol + col);
          CHAR_INFO& to = out[static_cast<std::size_t>(row * width + col)];
          to.Char.UnicodeChar = cell.ch == 0 ? L' ' : static_cast<WCHAR>(Cp437ToUnicode(cell.ch));
          to.Attributes = static_cast<WORD>((cell.fore & 15) | (cell.back & 15) << 4);
        }
      }
      SMALL_RECT region{static_cast<SHORT>(left + firstCol), static_cast<SHORT>(top + firstRow),
                        static_cast<SHORT>(left + lastCol), static_cast<SHORT>(top + lastRow)};
      ok = ::WriteConsoleOutputW(screen, out.data(),
                                 COORD{static_cast<SHORT>(width), static_cast<SHORT>(height)},
                                 COORD{0, 0}, &region) != 0;
    }
    shown_ = ok ? std::optional(cells) : std::nullopt;
    ShowCursor(screen, cells, top, left);
    return ok;
  }

  void ClearPlainScreen() override {
    const ConsoleWriteLock lock;
    Blank(saved_.output);
  }

 private:
  DWORD VirtualTerminalMode() const {
    // A line feed moves down without going back to the first column, as written.
    return saved_.outputMode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING |
           DISABLE_NEWLINE_AUTO_RETURN;
  }

  // Where output goes: the program's own screen buffer while it shows the cells.
  HANDLE Screen() const { return cells_ && fullScreen_ ? own_ : saved_.output; }

  // A screen buffer of the program's own, as large as the reader's window, so that the
  // form has no scroll bars beside it.
  HANDLE OwnScreen() {
    if (own_ != INVALID_HANDLE_VALUE) return own_;
    own_ = ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (own_ == INVALID_HANDLE_VALUE) return own_;
    if (const auto info = BufferInfo(saved_.output)) {
      const COORD size{static_cast<SHORT>(info->srWindow.Right - info->srWindow.Left + 1),
                       static_cast<SHORT>(info->srWindow.Bottom - info->srWindow.Top + 1)};
      ::SetConsoleScreenBufferSize(own_, size);
    }
    return own_;
  }

  // The window's cells blank, the cursor at its top left.
  static void Blank(HANDLE screen) {
    const auto info = BufferInfo(screen);
    if (!info) return;
    const SMALL_RECT& window = info->srWindow;
    const auto width = static_cast<DWORD>(window.Right - window.Left + 1);
    for (SHORT row = window.Top; row <= window.Bottom; ++row) {
      DWORD done = 0;
      ::FillConsoleOutputCharacterW(screen, L' ', width, COORD{window.Left, row}, &done);
      ::FillConsoleOutputAttribute(screen, kPlainAttributes, width, COORD{window.Left, row}, &done);
    }
    ::SetConsoleCursorPosition(screen, COORD{window.Left, window.Top});
  }

  void ShowCursor(HANDLE screen, const CellScreen& cells, int top, int left) const {
    CONSOLE_CURSOR_INFO cursor = saved_.cursor;
    cursor.bVisible = cells.cursor.has_value();
    if (cells.cursor) {
      ::SetConsoleCursorPosition(screen, COORD{static_cast<SHORT>(left + cells.cursor->second),
                                               static_cast<SHORT>(top + cells.cursor->first)});
    }
    ::SetConsoleCursorInfo(screen, &cursor);
  }

  ConsoleState saved_;
  bool ownConsole_;
  bool cells_ = false;  // takes the cells themselves: no virtual-terminal processing
  bool fullScreen_ = false;
  bool wrotePlainText_ = false;
  HANDLE own_ = INVALID_HANDLE_VALUE;
  std::optional<CellScreen> shown_;
  int shownTop_ = 0;
  int shownLeft_ = 0;
  ConsoleInputDecoder decoder_;
  std::deque<INPUT_RECORD> pending_;
};

}  // namespace

std::unique_ptr<TerminalDevice> OpenTerminalDevice(std::string& error) {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (!::GetConsoleMode(input, &mode)) {
    error = "standard input is not a console";
    return nullptr;
  }
  if (!::GetConsoleMode(output, &mode)) {
    error = "standard output is not a console";
    return nullptr;
  }
  // Started from Explorer, the console was made for this program alone: it is the only
  // process attached to it.
  DWORD processes[2];
  const bool ownConsole = ::GetConsoleProcessList(processes, 2) == 1;
  return std::make_unique<WindowsConsole>(input, output, ownConsole);
}

}  // namespace lumeno::platform
