// The box glyphs of code page 437 that borders and the menu are drawn with.
#pragma once

#include <cstdint>

namespace lumeno::tk::glyph {

inline constexpr std::uint8_t kTopLeft = 218;
inline constexpr std::uint8_t kHorizontal = 196;
inline constexpr std::uint8_t kTopRight = 191;
inline constexpr std::uint8_t kVertical = 179;
inline constexpr std::uint8_t kBottomLeft = 192;
inline constexpr std::uint8_t kBottomRight = 217;
inline constexpr std::uint8_t kTeeRight = 195;  // ├
inline constexpr std::uint8_t kTeeLeft = 180;   // ┤

// The glyphs of one box's border.
struct BoxLines {
  std::uint8_t topLeft;
  std::uint8_t horizontal;
  std::uint8_t topRight;
  std::uint8_t vertical;
  std::uint8_t bottomLeft;
  std::uint8_t bottomRight;
};

inline constexpr BoxLines kSingleLines{kTopLeft,  kHorizontal, kTopRight,
                                       kVertical, kBottomLeft, kBottomRight};
// ╔═╗║╚╝
inline constexpr BoxLines kDoubleLines{201, 205, 187, 186, 200, 188};

}  // namespace lumeno::tk::glyph
