/*
 * Picks the cheapest cursor move by formatting the relative candidates first and an absolute CUP
 * only if they might lose to it. Formatted HPA and CUF strings stay cached by column or count,
 * while CUP reuses one buffer. SetOrigin shifts form cells to terminal cells.
 */
#include "terminal/cursor_motion.h"

namespace lumeno::terminal {

CursorMotion::CursorMotion(std::function<std::string(int, int)> cup,
                           std::function<std::string(int)> hpa, std::function<std::string(int)> cuf,
                           bool crlf)
    : cup_(std::move(cup)),
      hpa_(std::move(hpa)),
      cuf_(std::move(cuf)),
      crlf_(crlf),
      shortestCup_(cup_ ? cup_(0, 0).size() : 0) {}

void CursorMotion::SetOrigin(int top, int left) {
  top_ = top;
  // HPA strings contain the left offset, so a new one makes them stale; CUF strings hold only
  // distances and stay valid.
  if (left != left_) {
    for (std::string& move : hpaCache_) move.clear();
  }
  left_ = left;
}

const std::string& CursorMotion::Formatted(std::string& bytes,
                                           const std::function<std::string(int)>& code,
                                           int parameter) {
  // Without a code the bytes stay empty, which Shortest skips as a candidate.
  if (code) bytes = code(parameter);
  return bytes;
}

const std::string& CursorMotion::ToTerminalCell(int row, int col) {
  move_ = cup_(row, col);
  return move_;
}

const std::string& CursorMotion::Shortest(const std::optional<std::pair<int, int>>& from, int row,
                                          int col) {
  const std::string* best = nullptr;
  const auto consider = [&best](const std::string& candidate) {
    if (!candidate.empty() && (best == nullptr || candidate.size() < best->size())) {
      best = &candidate;
    }
  };
  if (from && from->first == row) {
    consider(Cached(hpaCache_, hpa_, col, col + left_));
    if (col > from->second) {
      const int count = col - from->second;
      // With xterm's forms, column 10 to 13 is ESC [ 3 C: 4 bytes against at least 6 for CUP,
      // which is then never formatted.
      consider(Cached(cufCache_, cuf_, count, count));
    }
  } else if (from && crlf_ && col == 0 && left_ == 0 && from->first + 1 == row) {
    consider(crlfBytes_);
  }
  if (best != nullptr && best->size() <= shortestCup_) return *best;
  const std::string& cup = ToTerminalCell(row + top_, col + left_);
  consider(cup);
  // A damaged entry's cup may expand to nothing: then there is no move to send.
  return best != nullptr ? *best : cup;
}

std::size_t CursorMotion::JumpCost(int row, int from, int to) {
  // The distance indexes the cache, so `to` must not be left of `from`.
  const std::string& right = Cached(cufCache_, cuf_, to - from, to - from);
  return right.empty() ? ToTerminalCell(row + top_, to + left_).size() : right.size();
}

}  // namespace lumeno::terminal
