// The order in which the presenter draws the spans of a frame. Every order
// of a few spans is weighed; of more spans, the nearest first (the one
// whose way there and pen change cost the fewest bytes from where the last
// one left the cursor and the pen) is weighed against the natural order,
// line by line. The shortest frame wins, counting at its end the cursor's
// way to where it is shown and the pen change that a glyph typed there next
// would need; the natural order wins a tie. A frame of many spans, such as
// a redraw, is drawn line by line.
#include <cstdint>
#include <numeric>
#include <utility>

#include "terminal/presenter.h"

namespace platform {

namespace {

constexpr size_t kOrderedSpans = 6;   // at most 6! = 720 orders
constexpr size_t kNearestSpans = 40;  // at most 40 x 41 / 2 spans drawn to choose

}  // namespace

std::vector<size_t> Presenter::order_spans(const ConsoleState& console) const {
  std::vector<size_t> natural(spans_.size());
  std::iota(natural.begin(), natural.end(), size_t{0});
  if (spans_.size() <= kOrderedSpans) {
    Search s{natural, natural, SIZE_MAX, Rests(spans_.size())};
    search(0, head_, 0, console, s);
    return s.best;
  }
  if (spans_.size() <= kNearestSpans) {
    Rests rests(spans_.size());
    std::vector<size_t> nearest = nearest_first(rests);
    if (frame_bytes(nearest, console, rests) < frame_bytes(natural, console, rests)) return nearest;
  }
  return natural;
}

// Tries every order of the spans not yet placed (s.order[depth..]) after
// `head`, with `spent` bytes sent, and keeps the order of the shortest
// frame. The first order tried is the natural one, and only a shorter one
// replaces it.
void Presenter::search(size_t depth, const Head& head, size_t spent, const ConsoleState& console,
                       Search& s) const {
  if (spent >= s.best_bytes) return;
  if (depth == s.order.size()) {
    size_t bytes = spent + end_bytes(console, head);
    if (bytes < s.best_bytes) {
      s.best_bytes = bytes;
      s.best = s.order;
    }
    return;
  }
  for (size_t i = depth; i < s.order.size(); ++i) {
    std::swap(s.order[depth], s.order[i]);
    Head next = head;
    size_t bytes = span_bytes(s.order[depth], next, s.rests);
    search(depth + 1, next, spent + bytes, console, s);
    std::swap(s.order[depth], s.order[i]);
  }
}

// The spans, each next one the cheapest to reach and set the pen for (the
// first of the cheapest in the natural order).
std::vector<size_t> Presenter::nearest_first(Rests& rests) const {
  std::vector<size_t> left(spans_.size()), order;
  std::iota(left.begin(), left.end(), size_t{0});
  Head head = head_;
  while (!left.empty()) {
    size_t best = 0, best_cost = SIZE_MAX;
    Head best_head;
    for (size_t k = 0; k < left.size(); ++k) {
      Head next = head;
      size_t cost = span_bytes(left[k], next, rests) - spans_[left[k]].glyph_bytes;
      if (cost < best_cost) {
        best = k;
        best_cost = cost;
        best_head = next;
      }
    }
    order.push_back(left[best]);
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(best));
    head = best_head;
  }
  return order;
}

// The bytes of the frame drawn in this order, and those of its end.
size_t Presenter::frame_bytes(const std::vector<size_t>& order, const ConsoleState& console, Rests& rests) const {
  Head head = head_;
  size_t bytes = 0;
  for (size_t i : order) bytes += span_bytes(i, head, rests);
  return bytes + end_bytes(console, head);
}

// The bytes of the cursor's way from the head to where it is shown, and
// those of the pen change that a glyph typed there would need next: the
// next frame most often draws at the cursor, in the look of what is there.
size_t Presenter::end_bytes(const ConsoleState& console, const Head& head) const {
  if (!cursor_inside(console)) return 0;
  Head end = head;
  std::string bytes;
  move_to_cursor(console, end, bytes);
  set_pen(frame_line(console.cursor_row)[console.cursor_col].pen, end, bytes);
  return bytes.size();
}

// The bytes that drawing the span sends from the head, which it moves: the
// way to the first glyph and that glyph, then the rest as the first time
// it was drawn after the same glyph with the same pen.
size_t Presenter::span_bytes(size_t span, Head& head, Rests& rests) const {
  const Span& s = spans_[span];
  int second = s.first + (frame_line(s.line)[s.first].part == WideLeft ? 2 : 1);
  std::string first;
  draw_cells(s.line, s.first, second, head, first);
  for (const Rest& r : rests[span]) {
    if (r.from == head) {
      head = r.to;
      return first.size() + r.bytes;
    }
  }
  Rest rest{head, head, 0};
  std::string bytes;
  draw_cells(s.line, second, s.last, rest.to, bytes);
  rest.bytes = bytes.size();
  rests[span].push_back(rest);
  head = rest.to;
  return first.size() + rest.bytes;
}

}  // namespace platform
