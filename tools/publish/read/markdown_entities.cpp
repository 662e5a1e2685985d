/*
 * Decodes entities to UTF-8, singly or within an attribute that md4c has cut into substrings,
 * where plain parts are copied and entity parts go through DecodeEntity.
 */
#include "publish/read/markdown_entities.h"

#include <cstdlib>

#include "core/utf8.h"

namespace lumeno::publish {

std::string DecodeEntity(std::string_view entity) {
  struct Named {
    std::string_view name;
    char32_t ch;
  };
  constexpr Named kNamed[] = {
      {"&amp;", U'&'},     {"&lt;", U'<'},      {"&gt;", U'>'},      {"&quot;", U'"'},
      {"&apos;", U'\''},   {"&nbsp;", 0xA0},    {"&copy;", 0xA9},    {"&reg;", 0xAE},
      {"&trade;", 0x2122}, {"&mdash;", 0x2014}, {"&ndash;", 0x2013}, {"&hellip;", 0x2026},
      {"&laquo;", 0xAB},   {"&raquo;", 0xBB},   {"&lsquo;", 0x2018}, {"&rsquo;", 0x2019},
      {"&ldquo;", 0x201C}, {"&rdquo;", 0x201D}, {"&times;", 0xD7},   {"&euro;", 0x20AC},
      {"&deg;", 0xB0},     {"&middot;", 0xB7},  {"&bull;", 0x2022},  {"&sect;", 0xA7},
  };
  // Stays 0 when no name matches, which the check below takes as unknown.
  char32_t ch = 0;
  if (entity.starts_with("&#x") || entity.starts_with("&#X")) {
    // strtoul needs the terminated copy and stops at the ';': "&#xE9;" leaves "E9;", giving 0xE9.
    ch = static_cast<char32_t>(std::strtoul(std::string(entity.substr(3)).c_str(), nullptr, 16));
  } else if (entity.starts_with("&#")) {
    ch = static_cast<char32_t>(std::strtoul(std::string(entity.substr(2)).c_str(), nullptr, 10));
  } else {
    for (const Named& named : kNamed) {
      if (named.name == entity) ch = named.ch;
    }
  }
  // Zero, surrogates and values past U+10FFFF are no characters to encode, so "&#xD800;" comes
  // back as written.
  if (ch == 0 || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return std::string(entity);
  std::string out;
  AppendUtf8(out, ch);
  return out;
}

std::string AttributeText(const MD_ATTRIBUTE& attribute) {
  std::string out;
  if (attribute.text == nullptr) return out;
  // md4c ends the offsets with one equal to the size, which stops the loop and makes reading k + 1
  // valid: "a&amp;b" has offsets 0, 1, 6, 7.
  for (unsigned k = 0;
       attribute.substr_offsets != nullptr && attribute.substr_offsets[k] < attribute.size; ++k) {
    const std::string_view part(attribute.text + attribute.substr_offsets[k],
                                attribute.substr_offsets[k + 1] - attribute.substr_offsets[k]);
    out += attribute.substr_types[k] == MD_TEXT_ENTITY ? DecodeEntity(part) : std::string(part);
  }
  return out;
}

}  // namespace lumeno::publish
