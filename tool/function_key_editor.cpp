// The function-key editor: the twenty definitions of ZORVA.CNF read afresh,
// edited in two columns (label, string) with a cursor that runs through the
// entries in order and wraps, written back with f1 and left with f3.
//
// The inputs hand back every key they do not handle; a label or string is
// stored only on Enter, so f1 writes the file without what was typed and
// not confirmed, and every key that starts an input again drops it.
#include "tool/function_key_editor.h"

#include "config/config_file.h"
#include "screen/console.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "sjis/text.h"
#include "tool/function_key_screen.h"
#include "tool/key_maps.h"
#include "tool/menu_display.h"
#include "tool/scroll_field.h"
#include "tool/zorve_state.h"
#include "ui/line_input.h"

namespace tool {

namespace {

using screen::KeyCode;

constexpr uint8_t kNameAttr = 0xC5;  // reversed yellow

// One column of the table: where it sits, what it edits and with which input.
struct KeyColumn {
  int col, width;
  char* (*text)(int entry);
  int size;
  KeyCode (*input)(int entry, char* buffer);
  void (*show)(int entry);
};

char* label_text(int entry) { return config::key_labels[entry]; }
char* string_text(int entry) { return config::key_strings[entry]; }

KeyCode label_input(int entry, char* buffer) {
  return ui::line_input({.col = kLabelCol,
                         .row = key_row(entry),
                         .maxlen = kLabelWidth,
                         .attr = key_edit_attr(),
                         .buffer = buffer,
                         .insert = &insert_mode,
                         .bs_exits = true,
                         .key_map = &kFunctionKeyLabelKeys});
}

KeyCode string_input(int entry, char* buffer) {
  return scroll_field({.col = kStringCol,
                       .row = key_row(entry),
                       .maxlen = kStringMax,
                       .width = kStringWidth,
                       .attr = key_edit_attr(),
                       .text = buffer,
                       .counter_col = kKeyCounterCol,
                       .counter_row = kKeyCounterRow,
                       .key_map = &kFunctionKeyStringKeys});
}

constexpr KeyColumn kLabels = {kLabelCol, kLabelWidth, label_text, config::kKeyLabelSize, label_input, show_key_label};
constexpr KeyColumn kStrings = {kStringCol,  kStringWidth, string_text, config::kKeyStringSize,
                                string_input, show_key_string};

// Keys on which an input ends; the others start it again.
bool ends_input(KeyCode key) {
  switch (key) {
    case screen::kKeyReturn:
    case screen::kKeyLeft:
    case screen::kKeyRight:
    case screen::kKeyDown:
    case screen::kKeyUp:
    case screen::kKeyF1:
    case screen::kKeyF3: return true;
    default: return false;
  }
}

KeyCode edit_column(const KeyColumn& k, int entry) {
  if (entry < 0 || entry >= kKeyEntries) return screen::kNoKey;
  char buffer[config::kKeyStringSize];
  sjis::copy_text(buffer, k.size, k.text(entry));
  KeyCode key;
  while (!ends_input(key = k.input(entry, buffer))) {
    if (key != screen::kKeyF2) continue;
    buffer[0] = 0;
    screen::clear_cells(k.col, key_row(entry), key_edit_attr(), k.width);
  }
  if (key == screen::kKeyReturn) sjis::copy_text(k.text(entry), k.size, buffer);
  k.show(entry);
  return key;
}

// The cursor: an entry and its column.
struct Cursor {
  int entry;
  bool on_string;
};

// Where a key moves the cursor: by a number of entries, to a column.
struct Move {
  KeyCode key;
  int step;
  bool to_string;
};

constexpr Move kFromLabel[] = {{screen::kKeyReturn, 0, true},
                               {screen::kKeyRight, 0, true},
                               {screen::kKeyLeft, -1, true},
                               {screen::kKeyDown, 1, false},
                               {screen::kKeyUp, -1, false}};
constexpr Move kFromString[] = {{screen::kKeyReturn, 1, false},
                                {screen::kKeyLeft, 0, false},
                                {screen::kKeyDown, 1, true},
                                {screen::kKeyUp, -1, true}};

template <size_t N>
void move(Cursor& c, const Move (&moves)[N], KeyCode key) {
  for (const Move& m : moves) {
    if (m.key == key) {
      c = {(c.entry + m.step + kKeyEntries) % kKeyEntries, m.to_string};
      return;
    }
  }
}

void show_row24() {
  screen::clear_cells(0, 24, key_data_attr(), 80);
  screen::put_text(0, 24, kNameAttr, "ｆキー"_sj);
  edit_position = kFunctionKeyPosition;
  shown_label_set = -1;  // the row was blanked under the labels
  show_key_labels();
}

}  // namespace

KeyCode edit_key_label(int entry) { return edit_column(kLabels, entry); }
KeyCode edit_key_string(int entry) { return edit_column(kStrings, entry); }

void edit_function_keys() {
  config::read_key_definitions();
  screen::clear_screen();
  draw_function_key_screen();
  show_row24();
  Cursor c = {0, false};
  for (;;) {
    KeyCode key = c.on_string ? edit_key_string(c.entry) : edit_key_label(c.entry);
    if (key == screen::kKeyF3) return;
    if (key == screen::kKeyF1) {
      config::write_config();
      draw_bottom_rule();
    } else if (c.on_string) {
      move(c, kFromString, key);
    } else {
      move(c, kFromLabel, key);
    }
  }
}

}  // namespace tool
