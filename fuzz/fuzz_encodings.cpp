// Chapter files in the encodings a reader names, on any bytes: decoded, laid out and warned
// of without a fault. In UTF-16 each unit without its pair is one "?" and one warning, at a
// byte that holds that unit; the warnings stand CheckWarnings.
//
// The first byte picks the encoding (kEncodings, or none: UTF-8 unless a byte-order mark).
#include <cstdint>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz_dir.h"
#include "publish/chars/text_encoding.h"
#include "publish/chars/utf8.h"
#include "publish/read/chapter_text.h"
#include "warnings_check.h"

namespace {

using lumeno::fuzz::Finding;
using namespace lumeno::publish;

constexpr const char* kFile = "ch.txt";
constexpr const char* kEncodings[] = {"UTF-16",  "UTF-16LE",     "UTF-16BE", "UCS-2",
                                      "latin1",  "windows-1252", "cp437",    "Shift_JIS",
                                      "GB18030", "UTF-32",       "EUC-KR",   "ISO-2022-JP"};

std::optional<std::string> EncodingOf(std::uint8_t pick) {
  if (pick % 16 >= std::size(kEncodings)) return std::nullopt;
  return kEncodings[pick % 16];
}

struct Decoded {
  DecodedText text;
  std::size_t count = 0;
  std::string printed;
};

Decoded Read(const std::string& bytes, const std::optional<std::string>& encoding,
             Diagnostics diagnostics, std::ostringstream* listing) {
  Decoded out;
  out.text = DecodeText(bytes, encoding, diagnostics, kFile);
  ChapterSource source{kFile, "ch"};
  source.encoding = out.text.encoding;
  std::string printed;
  out.count = lumeno::fuzz::ReadWarnings(source, out.text.utf8, diagnostics, printed);
  out.printed = (listing != nullptr ? listing->str() : std::string()) + printed;
  return out;
}

std::size_t Surrogates(std::string_view utf8) {
  std::size_t count = 0;
  for (const char32_t ch : DecodeUtf8Leniently(utf8)) count += IsSurrogate(ch) ? 1 : 0;
  return count;
}

// Each listed unit without its pair is at the byte it names, in the file's byte order.
std::size_t CheckUnpairedPlaces(const std::string& listed, std::string_view bytes,
                                const std::string& encoding) {
  const bool little = encoding == "UTF-16LE";
  std::size_t found = 0;
  std::size_t at = 0;
  while ((at = listed.find(": warning: unit 0x", at)) != std::string::npos) {
    unsigned unit = 0;
    std::size_t offset = 0;
    if (std::sscanf(listed.c_str() + at, ": warning: unit 0x%4X at byte %zu", &unit, &offset) !=
        2) {
      Finding("an unpaired unit's warning without its unit and byte");
    }
    if (offset + 1 >= bytes.size())
      Finding("an unpaired unit past the end", static_cast<long long>(offset));
    const auto first = static_cast<unsigned>(static_cast<unsigned char>(bytes[offset]));
    const auto second = static_cast<unsigned>(static_cast<unsigned char>(bytes[offset + 1]));
    const unsigned there = little ? first | second << 8U : first << 8U | second;
    if (there != unit || unit < 0xD800 || unit > 0xDFFF) {
      Finding("an unpaired unit's warning names another byte", static_cast<long long>(offset));
    }
    ++found;
    ++at;
  }
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::optional<std::string> encoding = EncodingOf(data[0]);
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  const Decoded grouped = Read(bytes, encoding, Diagnostics(), nullptr);
  std::ostringstream listing;
  const Decoded listed = Read(bytes, encoding, Diagnostics(Listing{listing, false}), &listing);
  if (listed.count != grouped.count)
    Finding("--verbose counts otherwise", static_cast<long long>(listed.count));
  lumeno::fuzz::CheckWarnings(kFile, grouped.count, grouped.printed, listed.printed);

  if (grouped.text.encoding.starts_with("UTF-16")) {
    const std::size_t unpaired = CheckUnpairedPlaces(listed.printed, bytes, grouped.text.encoding);
    if (unpaired != Surrogates(grouped.text.utf8)) {
      Finding("not one warning for each unit without its pair", static_cast<long long>(unpaired));
    }
  }
  return 0;
}
