/*
 * Writes the leave text and puts the saved console state back once, whichever ending comes first.
 * Arming fills one fixed record and sets a flag; the control, crash, abort and exit handlers all
 * end in RestoreArmed, which clears that flag before it acts. Frame writers share the lock, while
 * arming and ordinary restores take it exclusively.
 */
#include "platform/windows/console_restore.h"

#include <csignal>
#include <cstring>

#include "platform/windows/unfinished_file.h"

namespace lumeno::platform {
namespace {

// Read by the handlers: fixed storage, written only while disarmed.
struct Restore {
  ConsoleState saved;
  HANDLE screen = INVALID_HANDLE_VALUE;
  wchar_t leave[512];
  DWORD leaveLength = 0;
};
Restore gRestore;
volatile LONG gArmed = 0;
SRWLOCK gLock = SRWLOCK_INIT;
bool gInstalled = false;
LPTOP_LEVEL_EXCEPTION_FILTER gPreviousFilter = nullptr;

// Ends the way a signal ends a program elsewhere: at once, without the exit hooks of an
// ordinary end.
BOOL WINAPI OnConsoleControl(DWORD event) {
  const int code = EndingExitCode(event);
  // FALSE passes an event that is no ending to the next handler in the chain.
  if (code == 0) return FALSE;
  RestoreConsoleNow();
  RemoveUnfinishedFileNow();
  ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(code));
  return TRUE;
}

// A crash or an abort may come in the middle of a frame on this very thread: they do not
// wait for the lock.
void RestoreAfterCrash();

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* exception) {
  RestoreAfterCrash();
  // The filter that was there before still decides what becomes of the exception.
  return gPreviousFilter != nullptr ? gPreviousFilter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

extern "C" void OnAbort(int) {
  RestoreAfterCrash();
  std::signal(SIGABRT, SIG_DFL);
  std::raise(SIGABRT);
}

extern "C" void OnExit() {
  RestoreConsoleNow();
}

}  // namespace

int EndingExitCode(DWORD controlEvent) {
  switch (controlEvent) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      return 128 + 2;
    case CTRL_CLOSE_EVENT:
      return 128 + 1;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      return 128 + 15;
    default:
      return 0;
  }
}

void InstallConsoleRestore() {
  if (gInstalled) return;
  gInstalled = true;
  ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
  gPreviousFilter = ::SetUnhandledExceptionFilter(OnUnhandledException);
  std::signal(SIGABRT, OnAbort);
  std::atexit(OnExit);
}

void ArmConsoleRestore(const ConsoleState& saved, HANDLE screen, std::wstring_view leave) {
  ::AcquireSRWLockExclusive(&gLock);
  // Disarmed while the record changes: a crash in here finds 0 and leaves the half-filled record
  // alone. The flag goes up again only after the last field.
  gArmed = 0;
  gRestore.saved = saved;
  gRestore.screen = screen;
  gRestore.leaveLength = static_cast<DWORD>(
      leave.size() < std::size(gRestore.leave) ? leave.size() : std::size(gRestore.leave) - 1);
  // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (gRestore.leaveLength > 0) {
    std::memcpy(gRestore.leave, leave.data(), gRestore.leaveLength * sizeof(wchar_t));
  }
  gArmed = 1;
  ::ReleaseSRWLockExclusive(&gLock);
}

void DisarmConsoleRestore() {
  ::InterlockedExchange(&gArmed, 0);
}

namespace {

void RestoreArmed() {
  // The exchange lets one caller through: the first gets 1 and restores, a later one gets 0 and
  // returns.
  if (::InterlockedExchange(&gArmed, 0) == 0) return;
  const Restore& r = gRestore;
  // The text goes out first, while its screen buffer is still the active one.
  if (r.leaveLength > 0) {
    DWORD written = 0;
    ::WriteConsoleW(r.screen, r.leave, r.leaveLength, &written, nullptr);
  }
  if (r.screen != r.saved.output) ::SetConsoleActiveScreenBuffer(r.saved.output);
  ::SetConsoleMode(r.saved.input, r.saved.inputMode);
  ::SetConsoleMode(r.saved.output, r.saved.outputMode);
  ::SetConsoleCursorInfo(r.saved.output, &r.saved.cursor);
}

void RestoreAfterCrash() {
  // Only tries: if the crashing thread holds the lock itself, waiting would never end. It is
  // released only if it was taken here.
  const bool locked = ::TryAcquireSRWLockExclusive(&gLock) != 0;
  RestoreArmed();
  if (locked) ::ReleaseSRWLockExclusive(&gLock);
}

}  // namespace

// Not for a thread that holds a ConsoleWriteLock: the lock is not recursive, so the call would
// wait for itself.
void RestoreConsoleNow() {
  ::AcquireSRWLockExclusive(&gLock);
  RestoreArmed();
  ::ReleaseSRWLockExclusive(&gLock);
}

ConsoleWriteLock::ConsoleWriteLock() {
  ::AcquireSRWLockShared(&gLock);
}

ConsoleWriteLock::~ConsoleWriteLock() {
  ::ReleaseSRWLockShared(&gLock);
}

}  // namespace lumeno::platform
