/*
 * Maps reading, storing, logging and downloading onto the page's host object. Stored text comes
 * back in a buffer allocated on the script side and freed here after copying, while the answers to
 * storing and logging pass through one check that turns refusals into faults.
 */
#include "platform/web/browser_storage.h"

#include <emscripten.h>

#include <cstdlib>

#include "core/fault.h"

namespace lumeno::platform::web {
namespace {

// Bytes cross as strings of one character per byte, so that nothing is lost whatever the
// bytes are. The answers: 0 kept, 1 the storage is full, 2 no storage for this page.
// clang-format off
EM_JS(char*, js_stored_text, (const char* key, int keySize, int* size), {
  const text = Module.host.storedText(Module.host.bytesText(key, keySize));
  if (text === null) return 0;
  const out = _malloc(text.length + 1);
  for (let i = 0; i < text.length; ++i) HEAPU8[out + i] = text.charCodeAt(i) & 255;
  HEAP32[size >> 2] = text.length;
  return out;
});
EM_JS(int, js_store_text, (const char* key, int keySize, const char* text, int textSize), {
  return Module.host.storeText(Module.host.bytesText(key, keySize),
                               Module.host.bytesText(text, textSize));
});
EM_JS(int, js_append_log, (const char* text, int textSize), {
  return Module.host.appendLog(Module.host.bytesText(text, textSize));
});
// slice makes a copy, where subarray would only be a view of the program's memory; the download
// therefore does not depend on the caller's buffer after the call.
EM_JS(void, js_download, (const char* name, int nameSize, const char* bytes, int size), {
  Module.host.download(Module.host.bytesText(name, nameSize), HEAPU8.slice(bytes, bytes + size));
});
// clang-format on

int Size(std::string_view text) {
  return static_cast<int>(text.size());
}

// Any answer other than 0 or 1 counts as storage denied, so an unexpected one is not taken for
// success.
void CheckKept(int answer) {
  if (answer == 1) throw Fault(fault_code::kDiskFull);
  if (answer != 0) throw Fault(fault_code::kPermissionDenied);
}

}  // namespace

std::optional<std::string> StoredText(std::string_view key) {
  int size = 0;
  char* const bytes = js_stored_text(key.data(), Size(key), &size);
  // Null means no entry. An entry with empty text still gets a buffer, since one byte more than
  // its length is allocated, and so comes back as an empty string.
  if (bytes == nullptr) return std::nullopt;
  std::string text(bytes, static_cast<std::size_t>(size));
  std::free(bytes);
  return text;
}

void StoreText(std::string_view key, std::string_view text) {
  CheckKept(js_store_text(key.data(), Size(key), text.data(), Size(text)));
}

void AppendToBookLog(std::string_view text) {
  CheckKept(js_append_log(text.data(), Size(text)));
}

void OfferDownload(std::string_view name, std::string_view bytes) {
  js_download(name.data(), Size(name), bytes.data(), Size(bytes));
}

}  // namespace lumeno::platform::web
