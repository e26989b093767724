// The three fields of the menu's head line: its title, its directory and
// the name of its next menu. Besides moving the cursor, their keys write
// the file, clear the field, open the function-key editor and the shell,
// change the colour, go to the previous or next menu and switch the layout.
//
// Typed text reaches the model only through Enter; every other key starts
// the input again from the edit buffer, which the input changes only on
// Enter.
#include <cstring>

#include "menufile/menu_model.h"
#include "screen/console.h"
#include "screen/text_screen.h"
#include "sjis/text.h"
#include "tool/directory_shell.h"
#include "tool/edit_fields.h"
#include "tool/edit_menu.h"
#include "tool/function_key_editor.h"
#include "tool/layout.h"
#include "tool/scroll_field.h"
#include "tool/zorve_state.h"
#include "ui/line_input.h"

namespace tool {

namespace {

using menufile::menu;
using screen::KeyCode;

struct HeadField {
  FieldKind kind;
  int position;
  int maxlen;
  char* (*text)();
  int size;  // of the model's field, with the NUL
};

char* title_text() { return menu.file.header.title; }
char* menu_dir_text() { return menu.file.header.menu_dir; }
char* next_menu_text() { return menu.file.body.next_menu; }

constexpr HeadField kTitle = {FieldKind::kTitle, kTitlePosition, 30, title_text, menufile::kTitleSize};
constexpr HeadField kMenuDir = {FieldKind::kMenuDir, kMenuDirPosition, 80, menu_dir_text, menufile::kMenuDirSize};
constexpr HeadField kNextMenu = {FieldKind::kNextMenu, kNextMenuPosition, 8, next_menu_text, menufile::kNameSize};

KeyCode input(const HeadField& h, char* buffer) {
  FieldPlace p = top_field_place(h.kind);
  show_field_name(h.kind);
  if (h.kind == FieldKind::kMenuDir) {
    return scroll_field(scroll_options(p, h.maxlen, buffer));
  }
  return ui::line_input(field_options(p, h.maxlen, buffer));
}

// The field as the model holds it, in its shown attribute, as the menu
// display draws it: the directory's first bytes, the title and the next
// menu whole. The directory's position counter stays until the head line
// is drawn again.
void show(const HeadField& h) {
  FieldPlace p = top_field_place(h.kind);
  if (h.kind == FieldKind::kMenuDir) {
    screen::clear_cells(p.col, p.row, p.shown_attr, p.width);
    screen::put_text_n(p.col, p.row, p.shown_attr, h.text(), p.width);
  } else {
    screen::put_field(p.col, p.row, p.shown_attr, h.text(), p.width);
  }
}

// The function-key editor takes the whole screen; the menu comes back with
// the cursor on this field.
void open_function_key_editor(const HeadField& h) {
  edit_function_keys();
  edit_position = static_cast<int16_t>(h.position);
  screen::clear_screen();
  draw_frame(1);
  draw_menu();
}

int previous_menu() {
  if (stack_depth > 0) return -1;
  screen::beep();
  return kInputAgain;
}

int next_menu() {
  if (stack_depth < kStackLimit && menu.file.body.next_menu[0] != 0) return 1;
  screen::beep();
  return kInputAgain;
}

int enter(const HeadField& h, const char* buffer) {
  if (h.kind == FieldKind::kMenuDir && !menu_dir_accepted(buffer)) {
    screen::beep();
    return kInputAgain;
  }
  sjis::copy_text(h.text(), h.size, buffer);
  edit_position = static_cast<int16_t>(moved_position(h.kind, screen::kKeyReturn, h.position));
  return kCursorMoved;
}

int act(const HeadField& h, KeyCode key, char* buffer) {
  switch (key) {
    case screen::kKeyReturn: return enter(h, buffer);
    case screen::kKeyF1: register_menu(); return kInputAgain;
    case screen::kKeyF2: {
      FieldPlace p = top_field_place(h.kind);
      buffer[0] = 0;
      screen::clear_cells(p.col, p.row, p.edit_attr, p.width);
      return kInputAgain;
    }
    case screen::kKeyF4: open_function_key_editor(h); return kInputAgain;
    case screen::kKeyF5: shell_escape(); return kInputAgain;
    case screen::kKeyF6: change_menu_colour(screen::shift_held() ? -1 : 1); return kInputAgain;
    case screen::kKeyF7: return previous_menu();
    case screen::kKeyF8: return next_menu();
    case screen::kKeyF10: toggle_layout(); return kInputAgain;
    default: break;
  }
  int to = moved_position(h.kind, key, h.position);
  if (to == kStay) return kInputAgain;
  edit_position = static_cast<int16_t>(to);
  return kCursorMoved;
}

int edit_head_field(const HeadField& h) {
  char buffer[menufile::kMenuDirSize];
  sjis::copy_text(buffer, sizeof buffer, h.text());
  // Row 23 as the field found it; the menu directory puts it back when it
  // ends, also after the shell, the colour or the other layout drew the
  // screen anew meanwhile.
  SavedRow23 row23;
  int result;
  do {
    result = act(h, input(h, buffer), buffer);
  } while (result == kInputAgain);
  show(h);
  if (h.kind == FieldKind::kMenuDir) row23.restore();
  return result;
}

}  // namespace

int edit_title() { return edit_head_field(kTitle); }
int edit_menu_dir() { return edit_head_field(kMenuDir); }
int edit_next_menu() { return edit_head_field(kNextMenu); }

}  // namespace tool
