#include "terminal/look_changes.h"

#include "core/cell_screen.h"

namespace lumeno::tk {

LookChanges::LookChanges(ColorDepth depth, LookCodes codes)
    : depth_(depth), codes_(std::move(codes)) {
  for (int colours = 0; colours < 256; ++colours) {
    const auto byte = static_cast<std::uint8_t>(colours);
    looks_[byte] = LookFor(depth, ForeOf(byte), BackOf(byte));
  }
}

bool LookChanges::StartsAfresh(const std::optional<CellLook>& from, const CellLook& to) {
  return !from || (from->bold && !to.bold) || (from->reverse && !to.reverse) ||
         (from->pair > 0) != (to.pair > 0);
}

void LookChanges::Append(std::string& out, const std::optional<CellLook>& from,
                         const CellLook& to) {
  const PairColors colours = PairColorsOf(depth_, to.pair);
  const auto fore = static_cast<std::size_t>(colours.fore);
  const auto back = static_cast<std::size_t>(colours.back);
  if (StartsAfresh(from, to)) {
    out += codes_.sgr0;
    if (to.bold) out += codes_.bold;
    if (to.reverse) out += codes_.rev;
    if (to.pair == 0) return;
    if (codes_.setBoth) {
      out += Both(colours.fore, colours.back);
    } else {
      if (fore < codes_.setaf.size()) out += codes_.setaf[fore];
      if (back < codes_.setab.size()) out += codes_.setab[back];
    }
    return;
  }
  if (to.bold && !from->bold) out += codes_.bold;
  if (to.reverse && !from->reverse) out += codes_.rev;
  if (to.pair == 0) return;
  const PairColors was = PairColorsOf(depth_, from->pair);
  if (was.fore != colours.fore && was.back != colours.back && codes_.setBoth) {
    out += Both(colours.fore, colours.back);
  } else {
    if (was.fore != colours.fore && fore < codes_.setaf.size()) out += codes_.setaf[fore];
    if (was.back != colours.back && back < codes_.setab.size()) out += codes_.setab[back];
  }
}

const std::string& LookChanges::Both(int fore, int back) {
  std::string& bytes = both_[static_cast<std::size_t>((fore & 15) * 16 + (back & 15))];
  if (bytes.empty()) bytes = codes_.setBoth(fore, back);
  return bytes;
}

}  // namespace lumeno::tk
