// Puts the console back however the program ends: an ordinary end, Ctrl+C or Ctrl+Break,
// the window closed, the user logging off or the system shutting down, an exception that
// nothing handled, an abort. The console control handler runs on a thread of its own, so
// the console is put back under a lock that a frame being written also holds.
#pragma once

#include <windows.h>

#include <string_view>

namespace lumeno::platform {

// The reader's console as the program found it.
struct ConsoleState {
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE output = INVALID_HANDLE_VALUE;  // the reader's own screen buffer
  DWORD inputMode = 0;
  DWORD outputMode = 0;
  CONSOLE_CURSOR_INFO cursor{};
};

// The exit code of an ending: those a shell reports on other systems for SIGINT (Ctrl+C,
// Ctrl+Break: 130), SIGHUP (the window closed: 129) and SIGTERM (logging off, shutting
// down: 143); 0 for an event that is no ending.
int EndingExitCode(DWORD controlEvent);

// Installs (once) the console control handler, the filter for exceptions that nothing
// handled and the handler of aborts.
void InstallConsoleRestore();

// From now on every ending writes `leave` to the screen buffer `screen` (the one the form
// shows on), makes the reader's own buffer the active one again and puts `saved` back.
// `leave` is cut at 511 characters.
void ArmConsoleRestore(const ConsoleState& saved, HANDLE screen, std::wstring_view leave);
void DisarmConsoleRestore();
// Restores now if armed, then disarms.
void RestoreConsoleNow();

// Holds off the restore of an ending while a frame is being written, so that no frame
// lands on the reader's screen after it.
class ConsoleWriteLock {
 public:
  ConsoleWriteLock();
  ConsoleWriteLock(const ConsoleWriteLock&) = delete;
  ConsoleWriteLock& operator=(const ConsoleWriteLock&) = delete;
  ~ConsoleWriteLock();
};

}  // namespace lumeno::platform
