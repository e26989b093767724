// The three fields of an item: its header, edited in place, and its
// directory and command, edited on row 23 while the item's second column
// shows the first bytes of the text in the reversed data colour. Besides
// moving the cursor, their keys write the file, clear the field, open the
// shell and insert, delete, hold and paste items.
//
// Row 23 is saved when a directory or command starts and put back when it
// ends. A message that registration leaves there stays until a key is
// waiting, since the field would cover it at once.
#include <cstring>

#include "config/settings.h"
#include "config/status_line.h"
#include "menufile/menu_model.h"
#include "screen/console.h"
#include "screen/text_screen.h"
#include "sjis/text.h"
#include "tool/command_editor.h"
#include "tool/directory_shell.h"
#include "tool/edit_fields.h"
#include "tool/edit_menu.h"
#include "tool/layout.h"
#include "tool/menu_display.h"
#include "tool/scroll_field.h"
#include "tool/zorve_state.h"
#include "ui/line_input.h"

namespace tool {

namespace {

using menufile::menu;
using screen::KeyCode;

struct ItemField {
  FieldKind kind;
  int offset;  // of the field's position from the item's header
  int maxlen;
  char* (*text)(int item);
  int size;  // of the model's field, with the NUL
};

char* header_text(int item) { return menu.file.body.item_header[item]; }
char* dir_text(int item) { return menu.item_dir_text[item]; }
char* command_text(int item) { return menu.item_command_text[item]; }

constexpr ItemField kHeader = {FieldKind::kHeader, kHeaderField, 20, header_text, menufile::kItemHeaderSize};
constexpr ItemField kDir = {FieldKind::kItemDir, kDirField, 80, dir_text, menufile::kDirTextSize};
constexpr ItemField kCommand = {FieldKind::kCommand, kCommandField, 496, command_text, menufile::kCommandTextSize};

bool on_row23(const ItemField& f) { return f.kind != FieldKind::kHeader; }
int position_of(const ItemField& f, int item) { return item_position(item, f.offset); }
uint8_t data_attr() { return static_cast<uint8_t>(config::settings.data); }

void show_column(int item, uint8_t attr, const char* text) {
  FieldPlace c = item_column_place(item);
  screen::clear_cells(c.col, c.row, attr, c.width);
  screen::put_text_n(c.col, c.row, attr, text, c.width);
}

// Before each input of a row-23 field: the cells right of the field
// (where its counter goes) blank, and the edit buffer's first bytes in the
// item's second column. Both are drawn again after anything that redrew
// the screen.
void show_row23_field(const ItemField& f, int item, const char* buffer) {
  FieldPlace p = row23_field_place(f.kind);
  screen::clear_cells(p.width, config::kStatusRow, data_attr(), screen::kScreenColumns - p.width);
  show_column(item, item_column_place(item).edit_attr, buffer);
}

KeyCode input(const ItemField& f, int item, char* buffer) {
  show_field_name(f.kind);
  if (f.kind == FieldKind::kHeader) {
    FieldPlace p = item_header_place(item);
    return ui::line_input(field_options(p, f.maxlen, buffer));
  }
  show_row23_field(f, item, buffer);
  FieldPlace p = row23_field_place(f.kind);
  return scroll_field(scroll_options(p, f.maxlen, buffer));
}

// The directory up to its first blank, if the rule takes it.
bool accepted(const ItemField& f, char* buffer) {
  if (f.kind != FieldKind::kItemDir) return true;
  char* blank = std::strchr(buffer, ' ');
  if (blank) *blank = 0;
  return item_dir_accepted(buffer);
}

void clear_field(const ItemField& f, int item, char* buffer) {
  buffer[0] = 0;
  if (f.kind == FieldKind::kHeader) {
    FieldPlace p = item_header_place(item);
    screen::clear_cells(p.col, p.row, p.edit_attr, p.width);
  } else {
    FieldPlace c = item_column_place(item);
    screen::clear_cells(c.col, c.row, c.edit_attr, c.width);
  }
}

// The file import and the command editor change the command being edited,
// which goes into the item at once.
void import_command(int item, char* buffer) {
  import_command_file(buffer);
  sjis::copy_text(command_text(item), kCommand.size, buffer);
}

void open_command_editor(int item, char* buffer) {
  screen::clear_cells(0, config::kStatusRow, data_attr(), screen::kScreenColumns);
  run_command_editor(buffer);
  sjis::copy_text(command_text(item), kCommand.size, buffer);
}

// Keys other than the moves; false when the key is none of them.
bool act_in_place(const ItemField& f, int item, KeyCode key, char* buffer) {
  bool command = f.kind == FieldKind::kCommand;
  switch (key) {
    case screen::kKeyF1:
      if (!register_menu() && on_row23(f)) hold_message_until_key();
      return true;
    case screen::kKeyF2: clear_field(f, item, buffer); return true;
    case screen::kKeyF4: if (command) import_command(item, buffer); return true;
    case screen::kKeyF5: shell_escape(); return true;
    case screen::kKeyF6:
      if (item == menufile::kItemCount - 1) {
        screen::beep();
      } else {
        insert_item(item);
      }
      return true;
    case screen::kKeyF7: delete_item(item); break;
    case screen::kKeyF8: hold_item(item); return true;
    case screen::kKeyF9: paste_item(item); break;
    case screen::kKeyF10: if (command) open_command_editor(item, buffer); return true;
    default: return false;
  }
  sjis::copy_text(buffer, f.size, f.text(item));  // after delete and paste: the item now there
  return true;
}

int act(const ItemField& f, int item, KeyCode key, char* buffer) {
  if (act_in_place(f, item, key, buffer)) return kInputAgain;
  if (key == screen::kKeyReturn) {
    if (!accepted(f, buffer)) {
      screen::beep();
      return kInputAgain;
    }
    sjis::copy_text(f.text(item), f.size, buffer);
  }
  int to = moved_position(f.kind, key, position_of(f, item));
  if (to == kStay) return kInputAgain;
  edit_position = static_cast<int16_t>(to);
  return kCursorMoved;
}

void leave(const ItemField& f, int item, const SavedRow23& row23) {
  if (f.kind == FieldKind::kHeader) {
    FieldPlace p = item_header_place(item);
    screen::clear_cells(p.col, p.row, p.shown_attr, p.width);
    screen::put_text_n(p.col, p.row, p.shown_attr, header_text(item), p.width);
    return;
  }
  if (f.kind == FieldKind::kCommand) screen::clear_cells(0, config::kStatusRow, data_attr(), screen::kScreenColumns);
  show_column(item, data_attr(), command_text(item));
  screen::clear_cells(0, kLabelRow, data_attr(), 8);
  row23.restore();
}

void edit_item_field(const ItemField& f, int item, char* buffer) {
  if (item < 0 || item >= menufile::kItemCount) return;
  sjis::copy_text(buffer, f.size, f.text(item));
  SavedRow23 row23;
  while (act(f, item, input(f, item, buffer), buffer) == kInputAgain) {
  }
  leave(f, item, row23);
}

}  // namespace

void edit_item_header(int item) {
  char buffer[menufile::kItemHeaderSize];
  edit_item_field(kHeader, item, buffer);
}

void edit_item_dir(int item) {
  char buffer[menufile::kDirTextSize];
  edit_item_field(kDir, item, buffer);
}

void edit_item_command(int item) { edit_item_field(kCommand, item, command_work_text); }

}  // namespace tool
