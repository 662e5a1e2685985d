/*
 * Turns record numbers, counted from 1, into byte offsets and fills the caller's buffer from
 * there. A single record takes the same checked path as a block of them.
 */
#include "book/record_file.h"

#include <algorithm>

#include "core/fault.h"

namespace lumeno::book {

std::int64_t RecordFile::Length() const {
  if (!file_.IsOpen()) throw Fault(fault_code::kIllegalFunctionCall);
  return file_.Length();
}

void RecordFile::ReadRecord(std::int64_t number, std::span<std::uint8_t> out) const {
  ReadRecords(number, out.size(), out);
}

void RecordFile::ReadRecords(std::int64_t first, std::size_t length,
                             std::span<std::uint8_t> out) const {
  if (first <= 0) throw Fault(fault_code::kBadRecordNumber);
  if (!file_.IsOpen()) throw Fault(fault_code::kIllegalFunctionCall);
  std::int64_t offset = 0;
  std::int64_t end = 0;
  // Record 3 of 138 bytes starts at 2 * 138 = 276. The end is checked as well as the start, since
  // a large buffer could push it past 64 bits.
  if (__builtin_mul_overflow(first - 1, static_cast<std::int64_t>(length), &offset) ||
      __builtin_add_overflow(offset, static_cast<std::int64_t>(out.size()), &end)) {
    throw Fault(fault_code::kOverflow);
  }
  // What lies beyond the file's end reads as zero bytes.
  const std::size_t got = file_.ReadAt(offset, out);
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(got), out.end(), std::uint8_t{0});
}

}  // namespace lumeno::book
