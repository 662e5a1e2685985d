// Paths as Windows' file calls take them, and what an open handle says of the name it was
// opened by.
#pragma once

#include <windows.h>

#include <string>

namespace lumeno::platform {

// `path` whole, from the current folder where it is relative; past the old limit of 260
// characters in the \\?\ form, which the wide calls take at any length. A device or a pipe
// (\\.\...) and a path in the \\?\ form already stay as they are.
std::wstring SystemPath(const std::string& path);

// The same for a file the viewer writes where the reader is. Where the reader's folder
// could not be the current one, Windows (and Wine, for a folder longer than it can name)
// starts the program in the Windows folder instead: nothing is written there (fault 75),
// so that the reader hears that the file was not written rather than finds it nowhere.
std::wstring PathToWrite(const std::string& path);

// Whether `file`, opened on a disk by the system path `path`, is the file that name holds
// in its folder: false when a link led elsewhere that no attribute shows (Wine follows a
// link made on the Unix side as if it were the file itself, reparse point flag or not).
// True where the system cannot name the open file.
bool OpenedByItsOwnName(HANDLE file, const std::wstring& path);

}  // namespace lumeno::platform
