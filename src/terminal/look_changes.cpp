/*
 * Appends the codes that switch a terminal's attributes and colours to the caller's FrameBytes.
 * StartsAfresh decides which method applies: AppendChange can only add, so a look that loses an
 * attribute must go through AppendAfresh. Single colours are put in slots at construction,
 * combined ones on first use.
 */
#include "terminal/look_changes.h"

namespace lumeno::terminal {

LookChanges::LookChanges(ColorDepth depth, LookCodes codes)
    : codes_(std::move(codes)), looks_(&LooksByColours(depth)) {
  for (std::size_t i = 0; i < fore_.size(); ++i) {
    if (i < codes_.setaf.size()) fore_[i].Hold(codes_.setaf[i]);
    if (i < codes_.setab.size()) back_[i].Hold(codes_.setab[i]);
  }
}

void LookChanges::AppendAfresh(FrameBytes& out, const CellLook& to) {
  out.Add(codes_.sgr0);
  if (to.bold) out.Add(codes_.bold);
  if (to.reverse) out.Add(codes_.rev);
  if (to.underline) out.Add(codes_.smul);
  if (to.pair == 0) return;
  if (codes_.setBoth) {
    AddBoth(out, to.fore, to.back);
    return;
  }
  // As an unsigned index a negative colour becomes huge, so the size checks below skip it too.
  const auto fore = static_cast<std::size_t>(to.fore);
  const auto back = static_cast<std::size_t>(to.back);
  // A fresh start is rare: its colours go out from their strings.
  if (fore < codes_.setaf.size()) out.Add(codes_.setaf[fore]);
  if (back < codes_.setab.size()) out.Add(codes_.setab[back]);
}

void LookChanges::AppendChange(FrameBytes& out, const CellLook& from, const CellLook& to) {
  if (to.bold && !from.bold) out.Add(codes_.bold);
  if (to.reverse && !from.reverse) out.Add(codes_.rev);
  if (to.underline && !from.underline) out.Add(codes_.smul);
  // StartsAfresh rules out a step from a colour pair to none, so `from` has no pair here either.
  if (to.pair == 0) return;
  // One combined sequence pays only when both colours differ: 7 on 1 to 7 on 4 sends just
  // setab[4].
  if (from.fore != to.fore && from.back != to.back && codes_.setBoth) {
    AddBoth(out, to.fore, to.back);
    return;
  }
  const auto fore = static_cast<std::size_t>(to.fore);
  const auto back = static_cast<std::size_t>(to.back);
  if (from.fore != to.fore && fore < codes_.setaf.size()) {
    AddColour(out, fore_[fore], codes_.setaf[fore]);
  }
  if (from.back != to.back && back < codes_.setab.size()) {
    AddColour(out, back_[back], codes_.setab[back]);
  }
}

void LookChanges::AddBoth(FrameBytes& out, int fore, int back) {
  // Fore 7 on back 1 takes slot 7 * 16 + 1 = 113; the masks keep the index below 256.
  CodeSlot& slot = both_[static_cast<std::size_t>((fore & 15) * 16 + (back & 15))];
  if (slot.size == 0) {
    const std::string both = codes_.setBoth(fore, back);
    if (!slot.Hold(both)) {
      out.Add(both);
      return;
    }
  }
  out.Add(slot);
}

}  // namespace lumeno::terminal
