#include "terminal/look_changes.h"

namespace lumeno::terminal {

LookChanges::LookChanges(ColorDepth depth, LookCodes codes)
    : codes_(std::move(codes)), looks_(&LooksByColours(depth)) {}

void LookChanges::AppendAfresh(FrameBytes& out, const CellLook& to) {
  out.Add(codes_.sgr0);
  if (to.bold) out.Add(codes_.bold);
  if (to.reverse) out.Add(codes_.rev);
  if (to.underline) out.Add(codes_.smul);
  if (to.pair == 0) return;
  if (codes_.setBoth) {
    out.Add(Both(to.fore, to.back));
    return;
  }
  const auto fore = static_cast<std::size_t>(to.fore);
  const auto back = static_cast<std::size_t>(to.back);
  if (fore < codes_.setaf.size()) out.Add(codes_.setaf[fore]);
  if (back < codes_.setab.size()) out.Add(codes_.setab[back]);
}

void LookChanges::AppendChange(FrameBytes& out, const CellLook& from, const CellLook& to) {
  if (to.bold && !from.bold) out.Add(codes_.bold);
  if (to.reverse && !from.reverse) out.Add(codes_.rev);
  if (to.underline && !from.underline) out.Add(codes_.smul);
  if (to.pair == 0) return;
  if (from.fore != to.fore && from.back != to.back && codes_.setBoth) {
    out.Add(Both(to.fore, to.back));
    return;
  }
  const auto fore = static_cast<std::size_t>(to.fore);
  const auto back = static_cast<std::size_t>(to.back);
  if (from.fore != to.fore && fore < codes_.setaf.size()) out.Add(codes_.setaf[fore]);
  if (from.back != to.back && back < codes_.setab.size()) out.Add(codes_.setab[back]);
}

const std::string& LookChanges::Formatted(std::string& bytes, int fore, int back) {
  bytes = codes_.setBoth(fore, back);
  return bytes;
}

}  // namespace lumeno::terminal
