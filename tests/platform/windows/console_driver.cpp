// Drives the console of a running program the way a reader's mouse and window do, for the
// end-to-end tests under Wine, whose console on a terminal passes neither on: it attaches
// to the console of the program named and writes mouse records into its input, or gives
// its window another size, which the console reports to the program as a resize.
//
//   lumeno_console_driver PROGRAM.EXE mouse ROW COL BUTTONS   (1 left, 2 right, 0 none)
//   lumeno_console_driver PROGRAM.EXE wheel ROW COL NOTCHES   (up from the user when > 0)
//   lumeno_console_driver PROGRAM.EXE size COLS ROWS
//
// Rows and columns are cells of the window, from 0. Exit status 0 when it was done.
#include <windows.h>
// After windows.h, whose types it uses.
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

DWORD ProcessNamed(const std::wstring& name) {
  const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  DWORD found = 0;
  for (BOOL more = ::Process32FirstW(snapshot, &entry); more;
       more = ::Process32NextW(snapshot, &entry)) {
    if (::_wcsicmp(entry.szExeFile, name.c_str()) == 0) found = entry.th32ProcessID;
  }
  ::CloseHandle(snapshot);
  return found;
}

HANDLE Open(const wchar_t* name) {
  return ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

SHORT Number(const char* text) {
  return static_cast<SHORT>(std::atoi(text));
}

// `flags` MOUSE_WHEELED: the high word of `buttons` is the wheel's signed distance.
bool Mouse(SHORT row, SHORT col, DWORD buttons, DWORD flags = 0) {
  const HANDLE output = Open(L"CONOUT$");
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(output, &info)) return false;
  INPUT_RECORD record{};
  record.EventType = MOUSE_EVENT;
  record.Event.MouseEvent.dwMousePosition = COORD{static_cast<SHORT>(info.srWindow.Left + col),
                                                  static_cast<SHORT>(info.srWindow.Top + row)};
  record.Event.MouseEvent.dwButtonState = buttons;
  record.Event.MouseEvent.dwEventFlags = flags;
  DWORD written = 0;
  return ::WriteConsoleInputW(Open(L"CONIN$"), &record, 1, &written) && written == 1;
}

// The buffer never smaller than the window: shrink the window first, grow the buffer first.
// The console reports the buffer's change at once, perhaps before the window follows; a
// reader's window reports once both are done, so the report goes again at the end.
bool Size(SHORT cols, SHORT rows) {
  const HANDLE output = Open(L"CONOUT$");
  const COORD size{cols, rows};
  const SMALL_RECT window{0, 0, static_cast<SHORT>(cols - 1), static_cast<SHORT>(rows - 1)};
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(output, &info)) return false;
  const bool shrinking = cols < info.dwSize.X || rows < info.dwSize.Y;
  const bool resized = shrinking ? ::SetConsoleWindowInfo(output, TRUE, &window) &&
                                       ::SetConsoleScreenBufferSize(output, size)
                                 : ::SetConsoleScreenBufferSize(output, size) &&
                                       ::SetConsoleWindowInfo(output, TRUE, &window);
  if (!resized) return false;
  INPUT_RECORD record{};
  record.EventType = WINDOW_BUFFER_SIZE_EVENT;
  record.Event.WindowBufferSizeEvent.dwSize = size;
  DWORD written = 0;
  return ::WriteConsoleInputW(Open(L"CONIN$"), &record, 1, &written) && written == 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr,
                 "usage: lumeno_console_driver PROGRAM.EXE mouse ROW COL BUTTONS\n"
                 "       lumeno_console_driver PROGRAM.EXE wheel ROW COL NOTCHES\n"
                 "       lumeno_console_driver PROGRAM.EXE size COLS ROWS\n");
    return 2;
  }
  const std::string program = argv[1];
  const DWORD process = ProcessNamed(std::wstring(program.begin(), program.end()));
  ::FreeConsole();
  if (process == 0 || !::AttachConsole(process)) {
    std::fprintf(stderr, "lumeno_console_driver: cannot attach to %s\n", argv[1]);
    return 1;
  }
  const std::string what = argv[2];
  bool done = false;
  if (what == "mouse" && argc == 6) {
    done = Mouse(Number(argv[3]), Number(argv[4]), static_cast<DWORD>(std::atoi(argv[5])));
  } else if (what == "wheel" && argc == 6) {
    const auto distance = static_cast<WORD>(static_cast<SHORT>(std::atoi(argv[5]) * WHEEL_DELTA));
    done =
        Mouse(Number(argv[3]), Number(argv[4]), static_cast<DWORD>(distance) << 16, MOUSE_WHEELED);
  } else if (what == "size" && argc == 5) {
    done = Size(Number(argv[3]), Number(argv[4]));
  }
  return done ? 0 : 1;
}
