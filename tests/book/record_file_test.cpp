/*
 * Tests reading fixed-size records from a file by a number counted from one. The size of the
 * output span sets the record length, so a record starts at (number - 1) * size. Bytes past the
 * end of the file are given as zeros, while bad numbers, overflowing offsets, failed opens and
 * closed files raise a Fault. Small cases share a 25-byte file; the last one uses a sparse file
 * larger than 4 GB.
 */
#include "book/record_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <limits>
#include <numeric>

#include "book_writer/book_image.h"
#include "common/fault_code.h"
#include "common/work_dir.h"
#include "core/fault.h"

namespace lumeno::book {
namespace {

using testing::InWorkDir;

using lumeno::testing::FaultCode;

class RecordFileTest : public InWorkDir {
 protected:
  // 25 bytes: 0, 1, 2, ... 24.
  void SetUp() override {
    // Each byte equals its own offset, so the bytes read show directly where the read began.
    std::vector<std::uint8_t> bytes(25);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    book_writer::WriteImage(In("records"), bytes);
  }
};

TEST_F(RecordFileTest, ReadsRecordsCountedFromOne) {
  const RecordFile file(In("records"));
  EXPECT_EQ(file.Length(), 25);
  std::array<std::uint8_t, 10> out{};
  file.ReadRecord(2, out);
  EXPECT_EQ(out, (std::array<std::uint8_t, 10>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
}

TEST_F(RecordFileTest, BytesBeyondTheEndReadAsZero) {
  const RecordFile file(In("records"));
  std::array<std::uint8_t, 10> out;
  // Filled with a value other than zero, so the zeros expected below must have been written by
  // ReadRecord.
  out.fill(0xAA);
  file.ReadRecord(3, out);  // bytes 20..29, five of them missing
  EXPECT_EQ(out, (std::array<std::uint8_t, 10>{20, 21, 22, 23, 24, 0, 0, 0, 0, 0}));
  out.fill(0xAA);
  file.ReadRecord(1000, out);
  EXPECT_EQ(out, (std::array<std::uint8_t, 10>{}));
}

TEST_F(RecordFileTest, BadAndOverflowingRecordNumbers) {
  const RecordFile file(In("records"));
  std::array<std::uint8_t, 10> out{};
  EXPECT_EQ(FaultCode([&] { file.ReadRecord(0, out); }), fault_code::kBadRecordNumber);
  EXPECT_EQ(FaultCode([&] { file.ReadRecord(-1, out); }), fault_code::kBadRecordNumber);
  // The number itself is valid, but multiplied by the record length of 10 it comes to about twice
  // the 64-bit maximum.
  EXPECT_EQ(FaultCode([&] { file.ReadRecord(std::numeric_limits<std::int64_t>::max() / 5, out); }),
            fault_code::kOverflow);
}

TEST_F(RecordFileTest, OpenFailuresMapToFaults) {
  EXPECT_EQ(FaultCode([&] { RecordFile(In("missing")); }), fault_code::kFileNotFound);
  EXPECT_EQ(FaultCode([&] { RecordFile(In("no-dir/missing")); }), fault_code::kPathNotFound);
  ::mkdir(In("folder").c_str(), 0755);
  // Opening a directory for reading can succeed on POSIX systems and fail only at the read, so the
  // lambda does both and accepts the fault from either step.
  EXPECT_EQ(FaultCode([&] {
              const RecordFile folder(In("folder"));
              std::array<std::uint8_t, 4> out{};
              folder.ReadRecord(1, out);
            }),
            fault_code::kPathFileAccessError);
}

TEST_F(RecordFileTest, ClosedFileRefusesToRead) {
  RecordFile file(In("records"));
  RecordFile moved = std::move(file);
  // Moving hands over the open file, so only the new object may read or close it.
  EXPECT_FALSE(file.IsOpen());
  EXPECT_TRUE(moved.IsOpen());
  moved.Close();
  std::array<std::uint8_t, 4> out{};
  EXPECT_EQ(FaultCode([&] { moved.ReadRecord(1, out); }), fault_code::kIllegalFunctionCall);
}

// Offsets past 2^31 and 2^32 need 64-bit arithmetic all the way down.
TEST_F(RecordFileTest, ReadsPastTwoAndFourGigabytesInASparseFile) {
  constexpr std::int64_t kLength = 1242;
  // Adding 2 puts the start just past each boundary: record 1,729,054 begins at byte
  // 2,147,483,826, which is 178 bytes beyond 2^31.
  const std::int64_t records[] = {(std::int64_t{1} << 31) / kLength + 2,
                                  (std::int64_t{1} << 32) / kLength + 2};
  std::vector<book_writer::Piece> pieces;
  for (const std::int64_t record : records) {
    // The fill differs between the two records (30 and 59), so reading one in place of the other
    // would show.
    std::vector<std::uint8_t> bytes(kLength, static_cast<std::uint8_t>(record & 0x7F));
    bytes.front() = 0xA5;
    pieces.push_back({(record - 1) * kLength, bytes});
  }
  book_writer::WriteSparseFile(In("big"), records[1] * kLength + 100, pieces);

  const RecordFile file(In("big"));
  std::vector<std::uint8_t> out(kLength);
  for (const std::int64_t record : records) {
    ASSERT_GT((record - 1) * kLength, std::int64_t{1} << 31);
    file.ReadRecord(record, out);
    EXPECT_EQ(out.front(), 0xA5);
    EXPECT_EQ(out.back(), static_cast<std::uint8_t>(record & 0x7F));
    // The record before starts below the boundary and ends above it, so this also covers a read
    // that crosses it.
    file.ReadRecord(record - 1, out);
    EXPECT_EQ(out, std::vector<std::uint8_t>(kLength, 0));  // a hole
  }
}

}  // namespace
}  // namespace lumeno::book
