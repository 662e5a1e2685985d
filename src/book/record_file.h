// A book file opened for reading fixed-length records.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace lumeno::book {

class RecordFile {
 public:
  // Opens `path` for reading; a failure raises the fault that its errno maps to.
  explicit RecordFile(const std::string& path);
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();

  std::int64_t Length() const;
  // Reads record `number` (from 1) of out.size() bytes: fault 63 for 0 or less,
  // zero bytes for whatever lies beyond the end of the file. One read call for a record
  // inside the file.
  void ReadRecord(std::int64_t number, std::span<std::uint8_t> out) const;
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace lumeno::book
