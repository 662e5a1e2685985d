// Fixed for a delivered copy; the program reads no settings.
#pragma once

#include <array>
#include <string_view>

#include "core/version.h"

namespace lumeno::build {

// The name the book file is looked for by; letter case does not count.
inline constexpr std::string_view kBookFilePattern = "pagoruna.EXE";
inline constexpr std::string_view kBareViewerName = "LUMENO.EXE";
inline constexpr std::string_view kErrorLogName = "LUMENO.ERR";

struct PublisherBlock {
  std::string_view company;
  std::string_view street;
  std::string_view city;
  std::string_view phone;
  std::string_view fax;
  std::string_view bbs;
};

inline constexpr PublisherBlock kPublisherBlock{
    .company = "Lumeno Publishing",
    .street = "12 Harbour Lane",
    .city = "Porthaven, PH 40210",
    .phone = "(555) 014-2290",
    .fax = "(555) 014-2291",
    .bbs = "(555) 014-2291",
};

// The report prints the build's version.
inline constexpr std::string_view kVersionLabel = kVersion;
inline constexpr std::string_view kSerialLabel = "LUM-0001";
// The viewer's own format codes V, B and S.
inline constexpr std::array<float, 3> kViewerCodes{2.0f, 0.0f, 0.0f};

}  // namespace lumeno::build
