// The publisher's warnings on any chapter text, plain or Markdown, split or not: whatever
// the text holds, every place is counted once, the default report stays about a screenful
// and names each change with its count, --verbose lists every place, and nothing printed
// is a control or an invisible character that a terminal would obey or that would hide text.
//
// The first byte picks the format (its low bit) and the split level (the next two bits).
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz_dir.h"
#include "publish/read/chapter_text.h"
#include "warnings_check.h"

namespace {

using lumeno::publish::ChapterSource;
using lumeno::publish::Diagnostics;
using lumeno::publish::Listing;
using lumeno::publish::TextFormat;

constexpr const char* kFile = "ch.txt";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  ChapterSource source{kFile, "ch"};
  source.format = (data[0] & 1) != 0 ? TextFormat::kMarkdown : TextFormat::kPlain;
  source.splitLevel = (data[0] >> 1) & 3;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  Diagnostics grouped;
  std::string groupedText;
  const std::size_t count = lumeno::fuzz::ReadWarnings(source, text, grouped, groupedText);
  std::ostringstream listing;
  Diagnostics listed(Listing{listing, false});
  std::string listedText;
  const std::size_t listedCount = lumeno::fuzz::ReadWarnings(source, text, listed, listedText);
  if (listedCount != count)
    lumeno::fuzz::Finding("--verbose counts otherwise", static_cast<long long>(listedCount));
  lumeno::fuzz::CheckWarnings(kFile, count, groupedText, listing.str() + listedText);
  return 0;
}
