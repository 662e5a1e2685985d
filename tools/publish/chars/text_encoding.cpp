#include "publish/chars/text_encoding.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <utility>

#include "core/utf8.h"
#include "publish/chars/utf8.h"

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

bool IsHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}
char32_t FromSurrogates(char32_t high, char32_t low) {
  return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

void AppendUtf16(std::string& out, const UChar* units, std::size_t count, UChar& pendingHigh) {
  for (std::size_t k = 0; k < count; ++k) {
    const UChar unit = units[k];
    if (pendingHigh != 0) {
      const UChar high = std::exchange(pendingHigh, 0);
      if (IsLowSurrogate(unit)) {
        AppendUtf8(out, FromSurrogates(high, unit));
        continue;
      }
      AppendUtf8(out, 0xFFFD);
    }
    if (IsHighSurrogate(unit)) {
      pendingHigh = unit;
    } else if (IsLowSurrogate(unit)) {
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

enum class ByteOrder { kLittle, kBig };

const char* NameOf(ByteOrder order) {
  return order == ByteOrder::kLittle ? "UTF-16LE" : "UTF-16BE";
}

// Zero bytes at even and at odd offsets: text in Latin letters as UTF-16 has one of every
// two bytes zero, on the side its byte order puts the high byte.
struct ZeroBytes {
  std::size_t even = 0;
  std::size_t odd = 0;
};

ZeroBytes CountZeroBytes(std::string_view bytes) {
  ZeroBytes zeros;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\0') continue;
    if (i % 2 == 0) {
      ++zeros.even;
    } else {
      ++zeros.odd;
    }
  }
  return zeros;
}

// The byte order that the zero bytes show, if they show one clearly: at least one unit in
// eight with a zero high byte (two at least), and four times as many on that side as on
// the other.
std::optional<ByteOrder> OrderShown(std::string_view bytes) {
  const ZeroBytes zeros = CountZeroBytes(bytes);
  const std::size_t units = bytes.size() / 2;
  if (units == 0) return std::nullopt;
  if (zeros.odd >= 2 && zeros.odd * 8 >= units && zeros.odd >= 4 * zeros.even) {
    return ByteOrder::kLittle;
  }
  if (zeros.even >= 2 && zeros.even * 8 >= units && zeros.even >= 4 * zeros.odd) {
    return ByteOrder::kBig;
  }
  return std::nullopt;
}

// Where the decoded text stands: lines and columns counted as the chapter's reading counts
// them, in characters from 1.
class PlaceCount {
 public:
  void Add(char32_t ch) {
    if (ch == U'\n') {
      ++line_;
      column_ = 1;
    } else if (!(ch == 0xFEFF && line_ == 1 && column_ == 1 && !started_)) {
      ++column_;  // a byte-order mark at the start is no character of the text
    }
    started_ = true;
  }
  std::uint32_t line() const { return line_; }
  std::uint32_t column() const { return column_; }

 private:
  std::uint32_t line_ = 1;
  std::uint32_t column_ = 1;
  bool started_ = false;
};

std::string HexUnit(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

// UTF-16 from `bytes`, the first of them at `offset` in the file: a unit without its pair
// becomes one "?", warned of with the unit and its byte; a last odd byte is dropped, warned
// of too.
std::string DecodedUtf16(std::string_view bytes, ByteOrder order, std::size_t offset,
                         Diagnostics& diagnostics, const std::string& file) {
  const std::string encoding = NameOf(order);
  const auto unitAt = [&](std::size_t i) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char32_t>(order == ByteOrder::kLittle ? first | second << 8
                                                             : first << 8 | second);
  };
  std::string out;
  out.reserve(bytes.size());
  PlaceCount place;
  const auto unpaired = [&](char32_t unit, std::size_t at) {
    const std::string where =
        HexUnit(static_cast<unsigned>(unit), 4) + " at byte " + std::to_string(offset + at);
    diagnostics.Warn({file, place.line(), place.column(), WarningKind::kUnpaired,
                      "unit " + where +
                          " is half of a surrogate pair without the other half, "
                          "which is not valid " +
                          encoding + "; shown as \"?\"",
                      "unpaired",
                      "units that are half of a surrogate pair without the other half, not "
                      "valid " +
                          encoding + ", shown as \"?\" each, the first " + where,
                      0});
    AppendUtf8(out, unit);  // a surrogate in UTF-8's form: "?" on the page
    place.Add(unit);
  };
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const char32_t unit = unitAt(i);
    if (IsHighSurrogate(unit) && i + 3 < bytes.size()) {
      const char32_t low = unitAt(i + 2);
      if (IsLowSurrogate(low)) {
        const char32_t ch = FromSurrogates(unit, low);
        AppendUtf8(out, ch);
        place.Add(ch);
        i += 2;
        continue;
      }
    }
    if (IsSurrogate(unit)) {
      unpaired(unit, i);
      continue;
    }
    AppendUtf8(out, unit);
    place.Add(unit);
  }
  if (i < bytes.size()) {
    diagnostics.Warn(SingleWarning(
        file, place.line(), place.column(), WarningKind::kInvalidByte,
        "the last byte, " + HexUnit(static_cast<unsigned char>(bytes[i]), 2) + " at byte " +
            std::to_string(offset + i) + ", is half of a " + encoding + " unit; dropped"));
  }
  return out;
}

// A hint where text read as UTF-16 reads as another encoding: no zero byte and well-formed
// UTF-8, or zero bytes on the other byte order's side.
void CheckLooksLikeUtf16(std::string_view bytes, ByteOrder order, Diagnostics& diagnostics,
                         const std::string& file) {
  const std::string encoding = NameOf(order);
  const ZeroBytes zeros = CountZeroBytes(bytes);
  if (bytes.size() >= 2 && zeros.even + zeros.odd == 0 && DecodeUtf8(bytes)) {
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    diagnostics.Warn(SingleWarning(file, 0, 0, WarningKind::kOther,
                                   std::string("the text looks like ") +
                                       (ascii ? "ASCII" : "UTF-8") + ", not " + encoding +
                                       ": it has no zero byte and is well-formed UTF-8; without "
                                       "--encoding it is read as UTF-8"));
    return;
  }
  const std::optional<ByteOrder> shown = OrderShown(bytes);
  if (shown && *shown != order) {
    diagnostics.Warn(SingleWarning(file, 0, 0, WarningKind::kOther,
                                   "the text looks like " + std::string(NameOf(*shown)) + ", not " +
                                       encoding +
                                       ": its zero bytes are on that "
                                       "side; name it with --encoding " +
                                       NameOf(*shown)));
  }
}

struct Utf16 {
  ByteOrder order;
  std::size_t bom;  // bytes of a byte-order mark that named the order
};

// UTF-16 as `name` gives it, if it is UTF-16: of one byte order, or of the one that a
// byte-order mark or else the zero bytes show.
std::optional<Utf16> Utf16Named(const std::string& name, std::string_view bytes) {
  const Converter converter = Open(name);
  if (!converter) return std::nullopt;
  switch (ucnv_getType(converter.get())) {
    case UCNV_UTF16_LittleEndian:
      return Utf16{ByteOrder::kLittle, 0};
    case UCNV_UTF16_BigEndian:
      return Utf16{ByteOrder::kBig, 0};
    case UCNV_UTF16:
      if (bytes.starts_with("\xFF\xFE")) return Utf16{ByteOrder::kLittle, 2};
      if (bytes.starts_with("\xFE\xFF")) return Utf16{ByteOrder::kBig, 2};
      return Utf16{OrderShown(bytes).value_or(ByteOrder::kBig), 0};
    default:
      return std::nullopt;
  }
}

}  // namespace

bool IsKnownEncoding(const std::string& name) {
  return Open(name) != nullptr;
}

DecodedText DecodeText(std::string bytes, const std::optional<std::string>& encoding,
                       Diagnostics& diagnostics, const std::string& file) {
  if (encoding) {
    if (const std::optional<Utf16> utf16 = Utf16Named(*encoding, bytes)) {
      const std::string_view text = std::string_view(bytes).substr(utf16->bom);
      CheckLooksLikeUtf16(text, utf16->order, diagnostics, file);
      return {DecodedUtf16(text, utf16->order, utf16->bom, diagnostics, file),
              NameOf(utf16->order)};
    }
    const Converter converter = Open(*encoding);
    if (!converter) return {std::move(bytes), *encoding};
    return {Converted(bytes, converter.get()), *encoding};
  }
  std::optional<ByteOrder> bom;
  if (bytes.starts_with("\xFF\xFE")) bom = ByteOrder::kLittle;
  if (bytes.starts_with("\xFE\xFF")) bom = ByteOrder::kBig;
  if (!bom) {
    if (const std::optional<ByteOrder> shown = OrderShown(bytes)) {
      diagnostics.Warn(SingleWarning(file, 0, 0, WarningKind::kOther,
                                     "the text looks like " + std::string(NameOf(*shown)) +
                                         ": one of every two bytes is zero; name it with "
                                         "--encoding " +
                                         NameOf(*shown)));
    }
    return {std::move(bytes), "UTF-8"};
  }
  return {DecodedUtf16(std::string_view(bytes).substr(2), *bom, 2, diagnostics, file),
          NameOf(*bom)};
}

}  // namespace lumeno::publish
