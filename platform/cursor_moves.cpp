// Cursor moves: the strings of each move made once from terminfo, and the
// shortest of the candidates for a move along a row.
#include "platform/cursor_moves.h"

namespace platform {

CursorMoves::CursorMoves(const TermCaps& caps)
    : cup_(caps.cup),
      hpa_(caps.hpa),
      cr_(caps.cr),
      up_(direction(caps.cuu1, caps.cuu)),
      down_(direction(caps.cud1, caps.cud)),
      left_(direction(caps.cub1, caps.cub)),
      right_(direction(caps.cuf1, caps.cuf)) {
  // Filled row by row, the order that to() indexes as row * kColumns + col; the two must change
  // together.
  places_.reserve(kRows * kColumns);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) places_.push_back(cap_with(cup_, r, c));
  }
  for (int c = 0; c < kColumns; ++c) columns_.push_back(cap_with(hpa_, c));
}

// Keeps for each distance the shorter of the one-step string repeated and the string with a
// parameter, the repeated one on a tie. With ESC [ C and ESC [ n C, distance 1 takes 3 bytes over
// 4, distance 2 takes 4 over 6. An entry stays empty when neither form exists.
CursorMoves::Direction CursorMoves::direction(const std::string& one, const std::string& many) {
  Direction d{one, many, std::vector<std::string>(kMade)};
  for (int n = 1; n < kMade; ++n) {
    std::string repeated;
    for (int i = 0; i < n && !one.empty(); ++i) repeated += one;
    std::string parameter = cap_with(many, n);
    bool use_repeated = !repeated.empty() && (parameter.empty() || repeated.size() <= parameter.size());
    d.made[static_cast<size_t>(n)] = use_repeated ? repeated : parameter;
  }
  return d;
}

// False means the move cannot be made and out is unchanged. Distance 0 succeeds with nothing
// added; a negative one fails.
bool CursorMoves::Direction::add(int n, std::string& out) const {
  if (n <= 0) return n == 0;
  if (n < kMade) {
    const std::string& s = made[static_cast<size_t>(n)];
    out += s;
    return !s.empty();
  }
  std::string s = cap_with(many, n);  // beyond a screen, one-step strings never pay
  out += s;
  return !s.empty();
}

std::string CursorMoves::to(int row, int col) const {
  if (row >= 0 && row < kRows && col >= 0 && col < kColumns) return places_[static_cast<size_t>(row * kColumns + col)];
  return cap_with(cup_, row, col);
}

bool CursorMoves::vertical(int from, int to, std::string& out) const {
  return to < from ? up_.add(from - to, out) : down_.add(to - from, out);
}

bool CursorMoves::horizontal(int from, int to, std::string& out) const {
  if (from == to) return true;
  std::string best;
  bool found = to < from ? left_.add(from - to, best) : right_.add(to - from, best);
  // Only a strictly shorter string replaces the relative move, so that one wins ties.
  auto consider = [&](const std::string& move) {
    if (!move.empty() && (!found || move.size() < best.size())) {
      best = move;
      found = true;
    }
  };
  // Back to column 0, then right; for column 0 itself the carriage return is enough, as add
  // succeeds on 0.
  if (!cr_.empty()) {
    std::string back = cr_;
    if (right_.add(to, back)) consider(back);
  }
  consider(to < kColumns ? columns_[static_cast<size_t>(to)] : cap_with(hpa_, to));
  if (found) out += best;
  return found;
}

}  // namespace platform
