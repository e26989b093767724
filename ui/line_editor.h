// The one-line editing core under line_input, field_input and the menu
// tool's scrolling field: the working text and its cursor, typing that keeps
// a double-byte character whole, insert and overwrite, the cursor keys,
// sideways scrolling with the position counter, and waiting for a key with
// the idle routine (screen::wait_key). Each editor brings its own key table
// (which codes move, clear, delete, store or end the input) and decides what
// the keys outside it do; the full-screen text editor shares the pairing of
// typed bytes.
//
// While a field waits for keys, the key map (F12) shows the keys of the
// mode that the caller names (screen::ModeKeys), which say what the keys
// that end the input do there, and then the field's own keys, made from its
// key table.
#pragma once

#include <cstdint>
#include <span>

#include "screen/key_map.h"
#include "screen/keyboard.h"
#include "sjis/literal.h"
#include "ui/work_text.h"

namespace ui {

using IdleRoutine = screen::IdleRoutine;

// A double-byte character arrives as two printable bytes in a row. This
// tells which byte is which: after a first byte comes its second, whatever
// its value (書 is 8F 91: a second byte may lie in the first-byte range).
class TypedPairs {
 public:
  enum class Byte { kSingle, kLead, kTrail, kDroppedTrail };
  Byte next(uint8_t b);
  // The first byte just read was refused: its second byte goes with it.
  void drop_trail();
  // Whether the next byte is the second byte of a refused first byte.
  bool dropping() const { return drop_; }
  // The first byte of the pair whose second byte was just read.
  uint8_t lead() const { return lead_; }
  // A key other than a printable byte: a first byte without its second is
  // over.
  void reset();

 private:
  bool trail_next_ = false;
  bool drop_ = false;
  uint8_t lead_ = 0;
};

// What an editing key does. A key table maps codes to actions; each editor
// says what the codes outside its table do.
enum class EditAction { kLeft, kRight, kReturn, kClear, kDelete, kToggleInsert, kEnd, kIgnore };
struct EditKey {
  screen::KeyCode key;
  EditAction action;
};
EditAction action_of(std::span<const EditKey> table, screen::KeyCode key, EditAction otherwise);

// The key map rows of a key table: each code by the PC-98 keys that type
// it, with what its action does in a field; the cursor-left and -right
// codes also with SHIFT. A code that no key types, and kIgnore, give none.
using EditKeyRows = screen::KeyRows<24>;
constexpr EditKeyRows edit_key_rows(std::span<const EditKey> table) {
  constexpr const char* kActionTexts[] = {
      "1文字左へ"_sj, "1文字右へ"_sj, "確定"_sj, "入力欄を空にする"_sj, "カーソル位置の1文字を消す"_sj,
      "挿入と上書の切り換え"_sj, "入力を終える"_sj, nullptr,
  };
  EditKeyRows out;
  for (const EditKey& k : table) {
    const char* text = kActionTexts[static_cast<int>(k.action)];
    if (!text || !out.add_code(k.key, text)) continue;
    if (k.action == EditAction::kLeft) out.add(screen::MapKey::ShiftLeft, "先頭へ"_sj);
    if (k.action == EditAction::kRight) out.add(screen::MapKey::ShiftRight, "末尾へ"_sj);
  }
  return out;
}

// Where a field is drawn: `cells` cells from (col, row), wrapping at column
// 79. A scrolling field shows the cells from its first shown byte on and the
// cursor position as a counter of maxlen's digits at (counter_col,
// counter_row), on the code plane only.
struct FieldArea {
  int col = 0;
  int row = 0;
  int cells = 0;
  uint8_t attr = 0;
  bool scrolls = false;
  int counter_col = 0;
  int counter_row = 0;
};

struct LineEdit {
  FieldArea area;
  int16_t* insert;          // the caller's flag: 1 insert, 0 overwrite
  bool left_at_start_ends;  // cursor-left at position 0 ends the input, else beeps
  WorkText w{};
  int s = 0;  // the first byte shown
  TypedPairs pairs{};
  // The key map while the field waits: its own keys, and the mode's (or
  // none).
  std::span<const screen::KeyMapRow> own_keys{};
  const screen::ModeKeys* mode_keys = nullptr;

  // The caller's text (at most 512 bytes of it) with the cursor at its
  // start, or at its end (the shown part then ends at the cursor).
  void start(const char* text, int maxlen, bool cursor_at_end);
  void draw();
  // A printable byte that the editor's own rules let through (refused:
  // beep). A first byte without room for its second is dropped with it: in
  // insert mode with a beep, in overwrite mode silently.
  void type(uint8_t b, bool refused);
  // A key other than a printable byte, by its action in the editor's
  // table; Return stores the whole text into buffer, or (whole false) the
  // bytes before the cursor and nothing when it is at 0. True when the key
  // ends the input.
  bool key(EditAction a, char* buffer, bool whole);
  // The field once more, from the caller's buffer, as the input ends.
  void show(const char* buffer) const;
  screen::KeyMap key_map() const;
};

// The key loop: draws, waits and hands each key to on_key(key, character)
// until it says the input ends; then shows the caller's buffer.
template <class OnKey>
void edit_loop(LineEdit& e, IdleRoutine idle, const char* buffer, OnKey on_key) {
  screen::KeyMap map = e.key_map();
  screen::KeyMapScope shown(map);
  for (;;) {
    e.draw();
    uint16_t character = 0;
    screen::KeyCode k = screen::wait_key(&character, idle);
    if (on_key(k, character)) break;
  }
  e.show(buffer);
}

}  // namespace ui
