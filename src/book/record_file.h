// A book file opened for reading fixed-length records.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/read_only_file.h"

namespace lumeno::book {

class RecordFile {
 public:
  // Opens `path` for reading; a failure raises the fault that the system's error maps to,
  // 75 for anything but an ordinary file.
  explicit RecordFile(const std::string& path) : file_(path) {}

  std::int64_t Length() const;
  // Reads record `number` (from 1) of out.size() bytes: fault 63 for 0 or less,
  // zero bytes for whatever lies beyond the end of the file. One read call for a record
  // inside the file.
  void ReadRecord(std::int64_t number, std::span<std::uint8_t> out) const;
  // Reads the records from `first` on, each `length` bytes, that fill `out`, as
  // ReadRecord reads one: a whole stretch of the book in one read call.
  void ReadRecords(std::int64_t first, std::size_t length, std::span<std::uint8_t> out) const;
  void Close() { file_.Close(); }
  bool IsOpen() const { return file_.IsOpen(); }

 private:
  platform::ReadOnlyFile file_;
};

}  // namespace lumeno::book
