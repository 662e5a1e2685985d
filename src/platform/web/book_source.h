// The one book the page was given: embedded in it as bytes, or a file the reader picked,
// read a slice at a time. The page's script holds it; this side only reads.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace lumeno::platform::web {

// The name the book goes by here: the name the viewer looks for.
bool IsBookName(std::string_view path);
// True when the page holds a book that the viewer may open.
bool HasBook();
// Its length in bytes.
std::int64_t BookLength();
// Reads from `offset` until `out` is full or the book ends; returns how many bytes came.
// A slice of a picked file not read yet is waited for, the browser going on meanwhile.
std::size_t ReadBook(std::int64_t offset, std::span<std::uint8_t> out);

// True for a file the reader picked, false for the book the page holds.
bool BookPicked();
// The page refuses its book: the viewer then finds none, and the page says why in a line.
void RefuseBook(std::string_view reason);
// Names the book for the page: its error log is kept under `key` (bytes), the browser's
// tab shows `title` (UTF-8; none leaves the page's own).
void NameBook(std::string_view key, std::string_view title);
// The feature bits that the page says the publisher turned on (a web book's); nullopt for
// a book whose viewer notes hold them.
std::optional<std::uint32_t> SaidFeatures();

}  // namespace lumeno::platform::web
