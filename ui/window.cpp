// The window table: opening a window over the screen, and closing one, also
// from beneath others, through an off-screen copy of the screen.
//
// Stacking numbers only grow; before one would pass 32766 the open windows
// are numbered afresh from 0 in the same order. Rectangles are saved with
// the 80-column rows of the text screen.
#include "ui/window.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "screen/text_screen.h"
#include "sjis/text.h"
#include "ui/window_frame.h"

namespace ui {

namespace {

using screen::kScreenColumns;
using screen::kScreenRows;
constexpr int kScreenCells = kScreenColumns * kScreenRows;
constexpr int kPlaneWords = screen::kPlaneCells;
constexpr int16_t kLastSequence = 32766;

WindowTable make_table() {
  WindowTable t{};
  for (Window& w : t.window) w.sequence = -1;
  t.counter = -1;
  return t;
}

WindowTable g_table = make_table();

void mark_all_free() {
  for (Window& w : g_table.window) w.sequence = -1;
  g_table.open_count = 0;
}

bool is_open(const Window& w) { return w.sequence >= 0; }

// The ids of the open windows with a sequence above `above`, lowest first.
int windows_above(int above, int* ids) {
  int n = 0;
  for (int i = 0; i < kWindowCount; ++i) {
    if (is_open(g_table.window[i]) && g_table.window[i].sequence > above) ids[n++] = i;
  }
  for (int i = 1; i < n; ++i) {  // insertion sort by sequence
    int id = ids[i];
    int j = i;
    for (; j > 0 && g_table.window[ids[j - 1]].sequence > g_table.window[id].sequence; --j) ids[j] = ids[j - 1];
    ids[j] = id;
  }
  return n;
}

void renumber() {
  int ids[kWindowCount];
  int n = windows_above(-1, ids);
  for (int k = 0; k < n; ++k) g_table.window[ids[k]].sequence = static_cast<int16_t>(k);
}

int free_entry() {
  for (int i = 0; i < kWindowCount; ++i) {
    if (!is_open(g_table.window[i])) return i;
  }
  return -1;
}

int cells(const Rect& r) { return (r.right - r.left + 1) * (r.bottom - r.top + 1); }

bool allocate(CellBlock* b, int words) {
  b->codes = new (std::nothrow) uint16_t[2 * words];
  b->attrs = b->codes ? b->codes + words : nullptr;
  return b->codes != nullptr;
}

void release(CellBlock* b) {
  delete[] b->codes;
  b->codes = b->attrs = nullptr;
}

void save(const Rect& r, const CellBlock& b) { screen::save_area(r.left, r.top, r.right, r.bottom, b.codes, b.attrs); }
void restore(const Rect& r, const CellBlock& b) {
  screen::restore_area(r.left, r.top, r.right, r.bottom, b.codes, b.attrs);
}

Rect outer_of(int type, const Rect& f) {
  int extra = has_shadow(type) ? 1 : 0;
  return {f.left, f.top, static_cast<int16_t>(f.right + extra), static_cast<int16_t>(f.bottom + extra)};
}

// The outer rectangle and the column on each side, where there is one, so
// that a double-width character cut by an edge is saved whole.
Rect save_of(const Rect& o) {
  Rect s = o;
  if (s.left > 0) --s.left;
  if (s.right < kScreenColumns - 1) ++s.right;
  return s;
}

bool allowed(const Rect& f, const Rect& o) {
  return f.left >= 0 && f.top >= 0 && o.right < kScreenColumns && o.bottom < kScreenRows && f.right >= f.left &&
         f.bottom >= f.top;
}

// Builds the entry for a window with both of its blocks, or fails with
// kOutOfMemory leaving nothing allocated.
int make_window(int type, const Rect& frame, Window* w) {
  w->frame = frame;
  w->text_row = static_cast<int16_t>(frame.top + (has_title_bar(type) ? 1 : 0));
  w->outer = outer_of(type, frame);
  w->save = save_of(w->outer);
  int saved_cells = (w->outer.right - w->outer.left + 3) * (w->outer.bottom - w->outer.top + 1);
  if (!allocate(&w->background, saved_cells)) return kOutOfMemory;
  if (!allocate(&w->content, cells(w->outer))) {
    release(&w->background);
    return kOutOfMemory;
  }
  return 0;
}

// The drawing target while a close rebuilds the stack.
struct Offscreen {
  screen::ScreenTarget remembered;
  int words;  // cells copied to and from the screen
};

void copy_planes(const screen::ScreenTarget& to, const screen::ScreenTarget& from, int words) {
  std::memcpy(to.code_plane, from.code_plane, words * sizeof(uint16_t));
  std::memcpy(to.attr_plane, from.attr_plane, words * sizeof(uint16_t));
}

// Points the target at a copy of the screen. Without memory for the copy the
// stack is rebuilt on the screen itself: the same result, only visible while
// it happens.
Offscreen begin_offscreen() {
  screen::ScreenTarget& target = screen::screen_target();
  Offscreen off{target, std::min(kScreenCells, target.capacity)};
  if (!g_table.offscreen) g_table.offscreen = new (std::nothrow) uint16_t[2 * kPlaneWords]();
  if (!g_table.offscreen) return off;
  screen::ScreenTarget copy{g_table.offscreen, g_table.offscreen + kPlaneWords, kScreenColumns, kScreenRows,
                            kPlaneWords};
  copy_planes(copy, target, off.words);
  target = copy;
  return off;
}

void end_offscreen(const Offscreen& off) {
  screen::ScreenTarget& target = screen::screen_target();
  if (g_table.offscreen) {
    screen::ScreenTarget copy = target;
    target = off.remembered;
    copy_planes(target, copy, off.words);
  }
  if (g_table.open_count == 0) {
    delete[] g_table.offscreen;
    g_table.offscreen = nullptr;
  }
}

// Takes a window off the screen, keeping its look.
void lift(const Window& w) {
  save(w.outer, w.content);
  restore(w.save, w.background);
}

// Puts a lifted window back over what now lies beneath it.
void put_back(const Window& w) {
  save(w.save, w.background);
  screen::fill_area(w.outer.left, w.outer.top, w.outer.right, w.outer.bottom, screen::kWhite, 0x20);
  restore(w.outer, w.content);
}

}  // namespace

WindowTable& window_table() { return g_table; }

int win_open(int type, int left, int top, int right, int bottom, uint8_t attr, const char* title) {
  if (++g_table.counter == 0) mark_all_free();
  if (g_table.counter > kLastSequence) {
    renumber();
    g_table.counter = static_cast<int16_t>(g_table.open_count);
  }
  int id = free_entry();
  if (id < 0) return kAllWindowsInUse;
  Rect frame{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
             static_cast<int16_t>(bottom)};
  if (type < 0 || !allowed(frame, outer_of(type, frame))) return kBadPosition;
  // The title is cut to the frame's width (at most 80 bytes).
  char cut[kScreenColumns + 1] = {};
  if (title) sjis::copy_text(cut, right - left + 2, title);
  Window w{};
  int made = make_window(type, frame, &w);
  if (made < 0) return made;
  save(w.save, w.background);
  if (attr != 0) {
    screen::fill_area(w.outer.left, w.outer.top, w.outer.right, w.outer.bottom, screen::kWhite, 0x20);
    draw_window_frame(type, frame, attr, cut);
  }
  w.sequence = g_table.counter;
  g_table.window[id] = w;
  ++g_table.open_count;
  return id;
}

int win_close(int id) {
  if (id < 0 || id >= kWindowCount) return kBadWindowId;
  Window& x = g_table.window[id];
  if (!is_open(x)) return kCloseNotOpen;
  Offscreen off = begin_offscreen();
  int above[kWindowCount];
  int n = windows_above(x.sequence, above);
  for (int k = n - 1; k >= 0; --k) lift(g_table.window[above[k]]);
  restore(x.save, x.background);
  release(&x.background);
  release(&x.content);
  x.sequence = -1;
  --g_table.open_count;
  for (int k = 0; k < n; ++k) put_back(g_table.window[above[k]]);
  end_offscreen(off);
  return 0;
}

const Window* find_window(int id) {
  if (id < 0 || id >= kWindowCount || !is_open(g_table.window[id])) return nullptr;
  return &g_table.window[id];
}

TextOrigin win_text_origin(int id) {
  const Window* w = find_window(id);
  if (!w) return {0, 0};
  return {w->frame.left + 1, w->text_row + 1};
}

}  // namespace ui
