// The browser's storage for this page's origin (localStorage) and its downloads: where a
// page keeps what the other systems keep in files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumeno::platform::web {

// The folder name the reader's state is kept under; its files are storage entries.
inline constexpr std::string_view kStateFolder = "lumeno-state";

// The text kept under `key` (bytes as they were stored), if any.
std::optional<std::string> StoredText(std::string_view key);
// Keeps `text` under `key`, replacing what was there; fault 61 when the storage is full,
// 70 when the browser allows the page none.
void StoreText(std::string_view key, std::string_view text);
// Adds `text` to the error log kept for the book the page shows.
void AppendToBookLog(std::string_view text);
// Offers `bytes` to the reader as a download named `name`.
void OfferDownload(std::string_view name, std::string_view bytes);

}  // namespace lumeno::platform::web
