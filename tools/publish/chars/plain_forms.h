// One character in code page 437: its own glyph, a plain form, or nothing fair.
#pragma once

#include <string>

namespace lumeno::publish {

enum class Rendering {
  kGlyph,       // code page 437 has it
  kPlainForm,   // a fair equivalent: "--" for an em dash, "..." for an ellipsis, "e" for "ē"
  kInvisible,   // a format character (zero-width space, soft hyphen): nothing to show
  kMarkLost,    // a combining mark that composed with nothing: dropped
  kUnshowable,  // no fair equivalent: "?"
};

struct Cp437Form {
  Rendering rendering;
  std::string bytes;  // code page 437
};

// `ch` is taken as it stands after composition (NFC).
Cp437Form RenderInCp437(char32_t ch);

}  // namespace lumeno::publish
