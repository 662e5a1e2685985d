// Where every field of a book's two record kinds lies: the one place the reader, the writer,
// the publisher and the inspector take offsets, widths and lengths from.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumeno::book {

// A run of bytes inside a record. Numbers are 4 bytes, little-endian; character fields are
// code page 437, space-filled on the right.
struct Field {
  std::size_t offset;
  std::size_t width;

  constexpr std::size_t end() const { return offset + width; }
};

// The directory record, read as a chapter record or, over the same bytes, as the trailer.
namespace directory_layout {

inline constexpr std::size_t kLength = 138;

// As a chapter record.
inline constexpr Field kPageBase{0, 4};
inline constexpr Field kNextPageBase{4, 4};
inline constexpr Field kPageCount{8, 4};
inline constexpr Field kChapterCode{12, 2};
inline constexpr Field kChapterTitle{14, 54};

// As the trailer.
inline constexpr Field kDirectoryBase = kPageBase;
inline constexpr Field kTotalPages = kNextPageBase;
inline constexpr Field kFirstPageBase = kPageCount;
inline constexpr Field kLastChapterCode = kChapterCode;
inline constexpr Field kCopyrightLine = kChapterTitle;
inline constexpr Field kChapterRecordCount{68, 4};  // 0 in a chapter record
inline constexpr Field kReserved{72, 4};            // zero bytes
inline constexpr Field kBookId{76, 4};
inline constexpr Field kSpecialCodes{80, 12};  // codes of kChapterCode's width, packed
inline constexpr Field kBookTitle{92, 46};

static_assert(kChapterTitle.end() == kChapterRecordCount.offset);
static_assert(kReserved.end() == kBookId.offset);
static_assert(kBookTitle.end() == kLength);

}  // namespace directory_layout

// The page record: three format codes, blank filler, the chapter code and the page's lines.
namespace page_layout {

inline constexpr std::size_t kLength = 1242;

inline constexpr Field kCodeV{0, 4};
inline constexpr Field kCodeB{4, 4};
inline constexpr Field kCodeS{8, 4};
inline constexpr Field kReserved{12, 4};  // zero bytes
// Five blocks, each of twelve spaces followed by two zero bytes.
inline constexpr Field kBlankBlocks{16, 70};
inline constexpr std::size_t kBlankBlockCount = 5;
inline constexpr std::size_t kBlankBlockSpaces = 12;
inline constexpr std::size_t kBlankBlockLength = kBlankBlocks.width / kBlankBlockCount;
inline constexpr Field kPageChapterCode{86, 12};

// The page text: line i (from 1) at kLines.offset + kLineWidth * (i - 1).
inline constexpr int kLineCount = 18;
inline constexpr int kLineWidth = 60;
inline constexpr Field kLines{98, static_cast<std::size_t>(kLineCount* kLineWidth)};

// Sixty zero bytes, two spaces, two zero bytes.
inline constexpr Field kTail{1178, 64};
inline constexpr Field kTailSpaces{1238, 2};

static_assert(kReserved.end() == kBlankBlocks.offset);
static_assert(kBlankBlockLength * kBlankBlockCount == kBlankBlocks.width);
static_assert(kBlankBlocks.end() == kPageChapterCode.offset);
static_assert(kPageChapterCode.end() == kLines.offset);
static_assert(kLines.end() == kTail.offset);
static_assert(kTailSpaces.end() + 2 == kTail.end());
static_assert(kTail.end() == kLength);

}  // namespace page_layout

// Every page record also starts on a directory-record boundary.
static_assert(page_layout::kLength % directory_layout::kLength == 0);

// The two lengths as file offsets are counted: signed, 64 bits, for the byte arithmetic of
// record numbers and file lengths.
inline constexpr auto kDirectoryLength = static_cast<std::int64_t>(directory_layout::kLength);
inline constexpr auto kPageLength = static_cast<std::int64_t>(page_layout::kLength);

}  // namespace lumeno::book
