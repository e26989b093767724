// The text buffer table and the drawing operations into a buffer.
//
// While a drawing operation runs, the screen target is the buffer: its two
// planes, its column count as the row length and its cells as the capacity,
// so that a write past the buffer's last cell is dropped like one past the
// screen's spare end.
#include "editor/text_buffer.h"

#include <cstdint>
#include <new>

#include "screen/text_screen.h"

namespace editor {

namespace {

constexpr int kSpareWords = 8;  // room to move a plane to a 16-byte boundary

TextBufferTable g_table = {};

TextBuffer* slot_in_use(int number) {
  if (number < 0 || number >= kTextBufferCount || g_table.slot[number].in_use != 1) return nullptr;
  return &g_table.slot[number];
}

int free_slot() {
  for (int i = 0; i < kTextBufferCount; ++i) {
    if (g_table.slot[i].in_use != 1) return i;
  }
  return -1;
}

uint16_t* aligned_plane(uint16_t* block) {
  uintptr_t at = reinterpret_cast<uintptr_t>(block);
  return block + ((16 - at % 16) % 16) / sizeof(uint16_t);
}

// Points the screen target at a buffer for one drawing operation.
class Redirect {
 public:
  explicit Redirect(const TextBuffer& b) : remembered_(screen::screen_target()) {
    screen::screen_target() = {b.code_plane, b.attr_plane, b.columns, b.rows, b.columns * b.rows};
  }
  ~Redirect() { screen::screen_target() = remembered_; }
  Redirect(const Redirect&) = delete;
  Redirect& operator=(const Redirect&) = delete;

 private:
  screen::ScreenTarget remembered_;
};

template <typename Draw>
int draw_into(int number, Draw draw) {
  TextBuffer* b = slot_in_use(number);
  if (!b) return kBufferNotInUse;
  Redirect redirect(*b);
  draw();
  return 0;
}

}  // namespace

const TextBufferTable& text_buffer_table() { return g_table; }

const TextBuffer* find_text_buffer(int number) { return slot_in_use(number); }

int create_text_buffer(int columns, int rows) {
  if (g_table.in_use_count == 0) g_table = {};
  int number = free_slot();
  if (number < 0) return kNoFreeBuffer;
  if (columns < 1 || columns > kMaxBufferColumns || rows < 1 || rows > kMaxBufferRows) return kBufferTooLarge;
  int words = rows * columns + kSpareWords;
  uint16_t* codes = new (std::nothrow) uint16_t[words]();
  uint16_t* attrs = codes ? new (std::nothrow) uint16_t[words]() : nullptr;
  if (!attrs) {
    delete[] codes;
    return kBufferOutOfMemory;
  }
  const screen::ScreenTarget& screen = screen::screen_target();
  TextBuffer& b = g_table.slot[number];
  b = TextBuffer{1, codes, attrs, aligned_plane(codes), aligned_plane(attrs),
                 static_cast<int16_t>(columns), static_cast<int16_t>(rows), 0, 0, 0, 0,
                 static_cast<int16_t>(screen.columns - 1), static_cast<int16_t>(screen.rows - 1)};
  ++g_table.in_use_count;
  return number;
}

int free_text_buffer(int number) {
  TextBuffer* b = slot_in_use(number);
  if (!b) return kFreeNotInUse;
  delete[] b->codes;
  delete[] b->attrs;
  *b = TextBuffer{};
  --g_table.in_use_count;
  return 0;
}

int set_buffer_scroll(int number, int x, int y) {
  TextBuffer* b = slot_in_use(number);
  if (!b) return kBufferNotInUse;
  b->scroll_x = static_cast<int16_t>(x);
  b->scroll_y = static_cast<int16_t>(y);
  return 0;
}

int set_buffer_view(int number, int left, int top, int right, int bottom) {
  TextBuffer* b = slot_in_use(number);
  if (!b) return kBufferNotInUse;
  b->view_left = static_cast<int16_t>(left);
  b->view_top = static_cast<int16_t>(top);
  b->view_right = static_cast<int16_t>(right);
  b->view_bottom = static_cast<int16_t>(bottom);
  return 0;
}

int buffer_fill_area(int number, int left, int top, int right, int bottom, uint8_t attr, uint16_t code) {
  return draw_into(number, [&] { screen::fill_area(left, top, right, bottom, attr, code); });
}

int buffer_put_text(int number, int col, int row, uint8_t attr, const char* text) {
  return draw_into(number, [&] { screen::put_text(col, row, attr, text); });
}

int buffer_put_field(int number, int col, int row, uint8_t attr, const char* text, int width) {
  return draw_into(number, [&] { screen::put_field(col, row, attr, text, width); });
}

}  // namespace editor
