/*
 * Gives the viewer its book through calls to the page's host object, which holds the bytes.
 * Offsets and lengths cross as doubles, JavaScript's own number type, exact up to 2^53. Reading
 * tries what the page holds first and suspends the program only when a slice has to be fetched.
 * Failures come back as negative numbers, which become faults or an empty optional here.
 */
#include "platform/web/book_source.h"

#include <emscripten.h>

#include "core/build_constants.h"
#include "core/fault.h"

namespace lumeno::platform::web {
namespace {

// clang-format off
EM_JS(int, js_has_book, (), { return Module.host.hasBook() ? 1 : 0; });
EM_JS(double, js_book_length, (), { return Module.host.bookLength(); });
// Copies what the page holds already; -1 when a slice must be read first.
EM_JS(double, js_read_held, (double offset, std::uint8_t* out, double size), {
  return Module.host.readHeld(offset, HEAPU8.subarray(out, out + size));
});
// Reads the slices that hold [offset, offset + size); -1 when the file cannot be read.
EM_ASYNC_JS(int, js_read_slices, (double offset, double size), {
  return await Module.host.readSlices(offset, size);
});
EM_JS(int, js_book_picked, (), { return Module.host.bookPicked() ? 1 : 0; });
EM_JS(void, js_refuse_book, (const char* reason, int size), {
  Module.host.refuseBook(UTF8ToString(reason, size));
});
EM_JS(void, js_name_book, (const char* key, int keySize, const char* title, int titleSize), {
  Module.host.setBookKey(Module.host.bytesText(key, keySize));
  if (titleSize > 0) document.title = UTF8ToString(title, titleSize);
});
// -1 where the page says nothing.
EM_JS(double, js_said_features, (), { return Module.host.bookFeatures(); });
// clang-format on

int Size(std::string_view text) {
  return static_cast<int>(text.size());
}

// Only ASCII letters change, whatever the locale; other bytes must match exactly.
char Fold(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

// One leading "./" is dropped, then the lengths must agree before the letters are compared without
// regard to case, so the loop never runs past either name.
bool IsBookName(std::string_view path) {
  if (path.starts_with("./")) path.remove_prefix(2);
  const std::string_view name = build::kBookFilePattern;
  if (path.size() != name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (Fold(path[i]) != Fold(name[i])) return false;
  }
  return true;
}

bool HasBook() {
  return js_has_book() != 0;
}

std::int64_t BookLength() {
  return static_cast<std::int64_t>(js_book_length());
}

// At most three steps: copy what is held; if that answers -1, wait for the slices and copy again.
// A second -1 is a fault, not another wait, so a page that cannot supply the range does not keep
// the reader in a loop.
std::size_t ReadBook(std::int64_t offset, std::span<std::uint8_t> out) {
  const auto at = static_cast<double>(offset);
  const auto size = static_cast<double>(out.size());
  double got = js_read_held(at, out.data(), size);
  if (got < 0) {
    if (js_read_slices(at, size) < 0) throw Fault(fault_code::kDeviceIoError);
    got = js_read_held(at, out.data(), size);
    if (got < 0) throw Fault(fault_code::kDeviceIoError);
  }
  return static_cast<std::size_t>(got);
}

bool BookPicked() {
  return js_book_picked() != 0;
}

void RefuseBook(std::string_view reason) {
  js_refuse_book(reason.data(), Size(reason));
}

void NameBook(std::string_view key, std::string_view title) {
  js_name_book(key.data(), Size(key), title.data(), Size(title));
}

std::optional<std::uint32_t> SaidFeatures() {
  const double said = js_said_features();
  // Zero is an answer, no features on; only a negative number means the page said nothing.
  if (said < 0) return std::nullopt;
  return static_cast<std::uint32_t>(said);
}

}  // namespace lumeno::platform::web
