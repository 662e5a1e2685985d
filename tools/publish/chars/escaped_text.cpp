/*
 * Rebuilds text one UTF-8 step at a time, writing controls, format characters and ill-formed bytes
 * as hex escapes; the single-character check shares its category test.
 */
#include "publish/chars/escaped_text.h"

#include <utf8proc.h>

#include <cstdio>

#include "core/utf8.h"

namespace lumeno::publish {
namespace {

bool IsHiddenMark(char32_t ch) {
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(ch))) {
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_CF:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
      return true;
    default:
      return false;
  }
}

void AppendEscape(std::string& out, const char* format, unsigned value) {
  char escape[8];
  std::snprintf(escape, sizeof escape, format, value);
  out += escape;
}

}  // namespace

bool IsHiddenInMessages(char32_t ch) {
  // The range test comes first, so the signed casts only see real code points.
  return ch > 0x10FFFF || IsHiddenMark(ch) ||
         utf8proc_category(static_cast<utf8proc_int32_t>(ch)) == UTF8PROC_CATEGORY_CS ||
         utf8proc_category(static_cast<utf8proc_int32_t>(ch)) == UTF8PROC_CATEGORY_CN;
}

std::string EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const Utf8Step step = DecodeUtf8Front(text);
    if (step.kind != Utf8Step::Kind::Character) {
      AppendEscape(out, "\\x%02x", static_cast<unsigned char>(text.front()));
      // Only one byte goes, so a good character right after a bad byte is still decoded.
      text.remove_prefix(1);
      continue;
    }
    if (step.ch < 0x20 || step.ch == 0x7F) {
      AppendEscape(out, "\\x%02x", static_cast<unsigned>(step.ch));
    } else if (IsHiddenMark(step.ch)) {
      AppendEscape(out, "\\u%04x", static_cast<unsigned>(step.ch));
    } else {
      out.append(text.substr(0, step.length));
    }
    text.remove_prefix(step.length);
  }
  return out;
}

}  // namespace lumeno::publish
