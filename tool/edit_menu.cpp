// The menu editor's dispatcher: the passes over edit_position that run one
// field editor at a time, and the table of where each key moves the cursor.
//
// Item fields run from 5 (header of item 0) to 64 (command of item 19). A
// move past the last field gives 65, which the next pass turns into 5, and
// a move before the first gives 4, which also becomes 5; up on item 0 goes
// to the same field of item 19.
#include "tool/edit_menu.h"

#include "tool/edit_fields.h"
#include "tool/menu_display.h"
#include "tool/zorve_state.h"

namespace tool {

namespace {

// One move: to a fixed position, or by a distance from the current one.
struct Step {
  bool to;
  int value;
};
constexpr Step kNone = {true, kStay};
constexpr Step to(int position) { return {true, position}; }
constexpr Step by(int distance) { return {false, distance}; }

struct Moves {
  Step enter, left, f3, down, up, up_from_item0;
};

// By field kind: title, menu directory, next menu, header, directory,
// command. "left" is cursor-left at the start of the text.
// Up from item 0 wraps to the same field of item 19.
constexpr int kItemWrap = kLastItemPosition + 1 - kFirstItemPosition - kFieldsPerItem;
constexpr Step kFirstItem = to(kFirstItemPosition);
constexpr Moves kMoves[] = {
    {to(kMenuDirPosition), to(kPromptPosition), to(kPromptPosition), kFirstItem, kNone, kNone},
    {to(kNextMenuPosition), to(kTitlePosition), to(kTitlePosition), kFirstItem, kNone, kNone},
    {to(kPassingPosition), to(kMenuDirPosition), to(kMenuDirPosition), kFirstItem, kNone, kNone},
    {by(1), by(-1), to(kTitlePosition), by(3), by(-3), by(kItemWrap)},
    {by(1), by(-1), by(-1), by(2), by(-4), by(kItemWrap)},
    {by(1), by(-1), by(-1), by(1), by(-5), by(kItemWrap)},
};

Step step_of(const Moves& m, screen::KeyCode key, int position) {
  switch (key) {
    case screen::kKeyReturn: return m.enter;
    case screen::kKeyLeft: return m.left;
    case screen::kKeyF3: return m.f3;
    case screen::kKeyDown: return m.down;
    case screen::kKeyUp: return position >= kFirstItemPosition && item_of(position) == 0 ? m.up_from_item0 : m.up;
    default: return kNone;
  }
}

void run_item_field(int position) {
  int item = item_of(position);
  switch (item_field_of(position)) {
    case kHeaderField: edit_item_header(item); break;
    case kDirField: edit_item_dir(item); break;
    default: edit_item_command(item); break;
  }
}

using TopEditor = int (*)();
constexpr TopEditor kTopEditors[] = {edit_title, edit_menu_dir, edit_next_menu};

}  // namespace

int moved_position(FieldKind kind, screen::KeyCode key, int position) {
  Step s = step_of(kMoves[static_cast<int>(kind)], key, position);
  if (s.to) return s.value;
  return position + s.value;
}

int edit_menu() {
  while (edit_position > kPromptPosition) {
    // Wrapped before the labels are drawn, so that the header of item 0
    // shows its own label set and not the one of position 65.
    if (edit_position > kLastItemPosition) edit_position = kFirstItemPosition;
    show_key_labels();
    if (edit_position < kPassingPosition) {
      int result = kTopEditors[edit_position - kTitlePosition]();
      if (result != 0) return result;
    } else if (edit_position == kPassingPosition) {
      edit_position = kFirstItemPosition;
    } else {
      run_item_field(edit_position);
    }
  }
  return 0;
}

}  // namespace tool
