// The publisher's usage, in --help and in its manual page, formatted from the option table
// and the constants that the rest of the publisher obeys, so that neither can drift.
#pragma once

#include <string>
#include <string_view>

namespace lumeno::publish {

// How a text shows: as it is, or in the manual page's roff (a '-' as "\-").
enum class Markup { kPlain, kRoff };

// `text` with every {fact} replaced by its value: the limits (title-width, copyright-width,
// id-width, code-width, chapter-title-width, special-count, page-lines, page-columns,
// page-limit, chapter-count, split-levels, chapter-size, manifest-size), the names
// (book-file, manifest, features, archs, windows-viewer, web-viewer, web-book-file) and the
// version.
// std::invalid_argument for a fact that does not exist.
std::string FillFacts(std::string_view text, Markup markup);

std::string HelpText();

// The manual page from its template: facts filled in, and each line "{option NAME}" made
// the option's tag from the option table. std::invalid_argument when the template leaves
// out an option of the table or names one it does not hold.
std::string ManPage(std::string_view manualTemplate);

}  // namespace lumeno::publish
