// The two dialogs over the window layer. Box heights depend on the frame
// type: the title-bar frames need a row more for their bar.
#include "ui/dialogs.h"

#include <cstring>

#include "screen/console.h"
#include "screen/key_map.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "sjis/text.h"
#include "ui/window.h"

namespace ui {

namespace {

constexpr int kBoxTypes = kFrameCharacter;  // from the tables; the others are character frames

// Rows below the top row: input_box bottom = row + height. Types 8 and 9
// get the row their title bar needs, like 3 and 4.
constexpr int kInputHeight[kBoxTypes] = {2, 2, 2, 3, 3, 3, 4, 2, 3, 3};
constexpr int kInputHeightCharacterFrame = 2;
// confirm_box bottom = row + lines + extra.
constexpr int kConfirmExtra[kBoxTypes] = {1, 2, 2, 3, 3, 2, 2, 3, 3, 3};
constexpr int kConfirmExtraCharacterFrame = 2;

int by_type(const int* table, int other, int type) { return type < kBoxTypes ? table[type] : other; }

constexpr int kMaxInputLength = 79;  // the working text is 80 bytes
constexpr int kMinConfirmWidth = 20;
constexpr uint8_t kButtonAttr = 0xE5;

int text_length(const char* s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

// What the key map says of the boxes' keys; the input box's field adds its
// editing keys.
constexpr screen::KeyMapRow kInputKeys[] = {
    {screen::MapKey::Return, "確定（空のままでは働かない）"_sj},
    {screen::MapKey::Esc, "中断"_sj},
};
constexpr screen::KeyMapRow kConfirmKeys[] = {
    {screen::MapKey::F1, "実行"_sj},
    {screen::MapKey::F10, "中断"_sj},
};

const char* map_title(const char* title, const char* otherwise) { return title && *title ? title : otherwise; }

// Runs the field until Return on a non-empty text (0, the text stays in
// work) or ESC (-1); any other ending key starts the field again.
int ask(int id, int maxlen, int width, char* work, const char* title, IdleRoutine idle) {
  int16_t insert = 1;  // the box's own mode, insert at the start
  const screen::ModeKeys keys = {map_title(title, "入力"_sj), kInputKeys};
  static constexpr screen::KeyCode kEnding[] = {screen::kKeyEscape, 0};
  for (;;) {
    screen::KeyCode k = win_field_input(id, {.maxlen = maxlen,
                                             .width = width,
                                             .attr = screen::kWhite,
                                             .buffer = work,
                                             .insert = &insert,
                                             .keys = kEnding,
                                             .counter_col = width - 4,
                                             .counter_row = -1,
                                             .idle = idle,
                                             .key_map = &keys});
    if (k == screen::kKeyEscape) return -1;
    if (k != screen::kKeyReturn) continue;
    if (work[0] != 0) return 0;
    screen::beep();
  }
}

}  // namespace

int input_box(int type, int col, int row, int maxlen, int width, char* buffer, const char* title, uint8_t attr,
              IdleRoutine idle) {
  if (type < 0) return kBoxDoesNotFit;
  int height = by_type(kInputHeight, kInputHeightCharacterFrame, type);
  if (col < 0 || col > 79 || col + width + 1 > 79 || row < 0 || row > 24 || row + height > 24) return kBoxDoesNotFit;
  int id = win_open(type, col, row, col + width + 1, row + height, attr, title);
  if (id < 0) return id;
  char work[kMaxInputLength + 1] = {};
  sjis::copy_text(work, sizeof work, buffer);
  int result = ask(id, maxlen < kMaxInputLength ? maxlen : kMaxInputLength, width, work, title, idle);
  if (result == 0) sjis::copy_text(buffer, sizeof work, work);
  win_close(id);
  return result;
}

int confirm_box(int type, int col, int row, uint8_t attr, const char* title, const char* const* lines) {
  if (type < 0) return kBadPosition;
  int n = 0;
  int w = text_length(title);
  for (; lines && n < 4 && lines[n]; ++n) w = text_length(lines[n]) > w ? text_length(lines[n]) : w;
  if (w < kMinConfirmWidth) w = kMinConfirmWidth;
  int id = win_open(type, col, row, col + w + 3, row + n + by_type(kConfirmExtra, kConfirmExtraCharacterFrame, type),
                    attr, title);
  if (id < 0) return id;
  for (int j = 0; j < n; ++j) win_put_text(id, 1, j, screen::kWhite, lines[j]);
  int inner_width = w + 2;
  uint8_t reversed = attr | screen::kReverse;
  win_put_text(id, 0, n, kButtonAttr, " F1  実行 "_sj);
  win_set_attr(id, 0, n, reversed, 4);
  win_put_text(id, inner_width - 11, n, kButtonAttr, " F10  中断 "_sj);
  win_set_attr(id, inner_width - 11, n, reversed, 5);
  screen::console_text(screen::kCursorOff);
  screen::beep();
  const screen::KeyMap map = screen::map_of({map_title(title, n > 0 ? lines[0] : "確認"_sj), kConfirmKeys});
  screen::KeyMapScope map_shown(map);
  int result = -1;
  while (result < 0) {
    screen::KeyCode k = screen::poll_command_key();
    if (k == screen::kKeyF1) result = 0;
    if (k == screen::kKeyF10) result = 1;
  }
  win_close(id);
  return result;
}

}  // namespace ui
