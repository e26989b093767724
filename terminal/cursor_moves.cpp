// Cursor moves: the strings of each move made once from terminfo, on first
// use, and the shortest of the candidates for a move along a row.
#include "terminal/cursor_moves.h"

namespace platform {

// Copies the terminfo strings and expands none yet; each move is made and cached when first asked
// for, and row moves then compete by byte length.
CursorMoves::CursorMoves(const TermCaps& caps)
    : cup_(caps.cup),
      hpa_(caps.hpa),
      cr_(caps.cr),
      up_{caps.cuu1, caps.cuu, {}},
      down_{caps.cud1, caps.cud, {}},
      left_{caps.cub1, caps.cub, {}},
      right_{caps.cuf1, caps.cuf, {}} {}

bool CursorMoves::Direction::add(int n, std::string& out) const {
  // Zero steps succeed with nothing appended; a negative n must stop here, before it becomes a
  // huge cache index.
  if (n <= 0) return n == 0;
  const std::string& move = by_distance.get(static_cast<size_t>(n), [&] {
    std::string parameter = cap_with(many, n);
    // A tie keeps the repeated form: with "\b" against "\e[4D", four steps stay as four
    // backspaces, five become "\e[5D".
    if (one.empty() || (!parameter.empty() && one.size() * static_cast<size_t>(n) > parameter.size())) {
      return parameter;
    }
    std::string repeated;
    for (int i = 0; i < n; ++i) repeated += one;
    return repeated;
  });
  out += move;
  return !move.empty();
}

std::string CursorMoves::to(int row, int col) const {
  // Off-page cells bypass the cache, where (0, 80) would share index 80 with (1, 0).
  if (row < 0 || row >= kRows || col < 0 || col >= kColumns) return cap_with(cup_, row, col);
  return places_.get(static_cast<size_t>(row * kColumns + col), [&] { return cap_with(cup_, row, col); });
}

bool CursorMoves::vertical(int from, int to, std::string& out) const {
  return to < from ? up_.add(from - to, out) : down_.add(to - from, out);
}

bool CursorMoves::horizontal(int from, int to, std::string& out) const {
  if (from == to) return true;
  std::string best;
  bool found = to < from ? left_.add(from - to, best) : right_.add(to - from, best);
  auto consider = [&](const std::string& move) {
    // Strictly shorter, so on equal length the earlier candidate stays.
    if (!move.empty() && (!found || move.size() < best.size())) {
      best = move;
      found = true;
    }
  };
  if (!cr_.empty()) {
    std::string back = cr_;
    // For column 0 this adds nothing and succeeds, leaving the bare carriage return.
    if (right_.add(to, back)) consider(back);
  }
  consider(to < kColumns ? columns_.get(static_cast<size_t>(to), [&] { return cap_with(hpa_, to); })
                         : cap_with(hpa_, to));
  if (found) out += best;
  return found;
}

}  // namespace platform
