// Entities and attributes of Markdown, as md4c hands them over, decoded to UTF-8.
#pragma once

#include <md4c.h>

#include <string>
#include <string_view>

namespace lumeno::publish {

// The character an entity ("&amp;", "&#233;", "&#xE9;") stands for; the entity itself
// when it is not known.
std::string DecodeEntity(std::string_view entity);

// A link's address or an image's source, its entities decoded.
std::string AttributeText(const MD_ATTRIBUTE& attribute);

}  // namespace lumeno::publish
