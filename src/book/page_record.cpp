#include "book/page_record.h"

#include "book/little_endian.h"
#include "core/fault.h"

namespace lumeno::book {

float PageRecord::codeV() const {
  return ReadSingle(bytes_, 0);
}

float PageRecord::codeB() const {
  return ReadSingle(bytes_, 4);
}

float PageRecord::codeS() const {
  return ReadSingle(bytes_, 8);
}

std::string_view PageRecord::pageChapterCode() const {
  return ReadText(bytes_, 86, 12);
}

std::string_view PageRecord::line(int number) const {
  if (number < 1 || number > kLineCount) throw Fault(fault_code::kIllegalFunctionCall);
  return ReadText(bytes_, 98 + static_cast<std::size_t>(kLineWidth * (number - 1)),
                  static_cast<std::size_t>(kLineWidth));
}

}  // namespace lumeno::book
