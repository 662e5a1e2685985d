/*
 * Decodes one page record from its raw bytes at each call; text comes back as views into the
 * record, which change when it is refilled.
 */
#include "book/page_record.h"

#include "book/little_endian.h"
#include "core/fault.h"

namespace lumeno::book {

using namespace page_layout;

float PageRecord::codeV() const {
  return ReadSingle(bytes_, kCodeV.offset);
}

float PageRecord::codeB() const {
  return ReadSingle(bytes_, kCodeB.offset);
}

float PageRecord::codeS() const {
  return ReadSingle(bytes_, kCodeS.offset);
}

std::string_view PageRecord::pageChapterCode() const {
  return ReadText(bytes_, kPageChapterCode);
}

std::string_view PageRecord::line(int number) const {
  if (number < 1 || number > kLineCount) throw Fault(fault_code::kIllegalFunctionCall);
  return ReadText(bytes_, kLines.offset + static_cast<std::size_t>(kLineWidth * (number - 1)),
                  static_cast<std::size_t>(kLineWidth));
}

}  // namespace lumeno::book
