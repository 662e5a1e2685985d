#include "publish/chars/text_encoding.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "core/utf8.h"

namespace lumeno::publish {
namespace {

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter Open(const std::string& name) {
  UErrorCode status = U_ZERO_ERROR;
  Converter converter(ucnv_open(name.c_str(), &status));
  if (U_FAILURE(status)) return nullptr;
  return converter;
}

void AppendUtf16(std::string& out, const UChar* units, std::size_t count, UChar& pendingHigh) {
  for (std::size_t k = 0; k < count; ++k) {
    const UChar unit = units[k];
    if (pendingHigh != 0) {
      const UChar high = std::exchange(pendingHigh, 0);
      if (unit >= 0xDC00 && unit <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) +
                            (static_cast<char32_t>(unit) - 0xDC00));
        continue;
      }
      AppendUtf8(out, 0xFFFD);
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      pendingHigh = unit;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      AppendUtf8(out, 0xFFFD);
    } else {
      AppendUtf8(out, unit);
    }
  }
}

// A byte that could not be converted stays as it is where UTF-8 never takes it for a
// character, whatever comes after it (a continuation byte, or one that never starts a
// sequence); any other becomes U+FFFD.
void AppendInvalid(std::string& out, const char* bytes, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    const auto byte = static_cast<unsigned char>(bytes[k]);
    if ((byte >= 0x80 && byte <= 0xC1) || byte >= 0xF5) {
      out += bytes[k];
    } else {
      AppendUtf8(out, 0xFFFD);
    }
  }
}

std::string Converted(std::string_view bytes, UConverter* converter) {
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  std::string out;
  out.reserve(bytes.size());
  std::array<UChar, 4096> buffer{};
  UChar pendingHigh = 0;
  const char* source = bytes.data();
  const char* const end = bytes.data() + bytes.size();
  while (true) {
    status = U_ZERO_ERROR;
    UChar* target = buffer.data();
    ucnv_toUnicode(converter, &target, buffer.data() + buffer.size(), &source, end, nullptr, true,
                   &status);
    AppendUtf16(out, buffer.data(), static_cast<std::size_t>(target - buffer.data()), pendingHigh);
    if (status == U_BUFFER_OVERFLOW_ERROR) continue;
    if (status == U_INVALID_CHAR_FOUND || status == U_ILLEGAL_CHAR_FOUND ||
        status == U_TRUNCATED_CHAR_FOUND) {
      std::array<char, 32> invalid{};
      int8_t length = static_cast<int8_t>(invalid.size());
      UErrorCode ignored = U_ZERO_ERROR;
      ucnv_getInvalidChars(converter, invalid.data(), &length, &ignored);
      AppendInvalid(out, invalid.data(), static_cast<std::size_t>(std::max<int8_t>(length, 0)));
      ucnv_reset(converter);
      if (source < end) continue;
    }
    break;
  }
  if (pendingHigh != 0) AppendUtf8(out, 0xFFFD);
  return out;
}

}  // namespace

bool IsKnownEncoding(const std::string& name) {
  return Open(name) != nullptr;
}

DecodedText DecodeText(std::string_view bytes, const std::optional<std::string>& encoding) {
  if (encoding) {
    const Converter converter = Open(*encoding);
    if (!converter) return {std::string(bytes), *encoding};
    return {Converted(bytes, converter.get()), *encoding};
  }
  const char* bom = nullptr;
  if (bytes.starts_with("\xFF\xFE")) bom = "UTF-16LE";
  if (bytes.starts_with("\xFE\xFF")) bom = "UTF-16BE";
  if (bom == nullptr) return {std::string(bytes), "UTF-8"};
  bytes.remove_prefix(2);
  return {Converted(bytes, Open(bom).get()), bom};
}

}  // namespace lumeno::publish
