// The menu editor: the field cursor over the menu, the field editors, the
// item operations and the colour change.
#pragma once

#include "menufile/menu_layout.h"

namespace tool {

// Runs while edit_position > 0. 0: back to the prompt; -1: back to the
// previous menu (only with stack_depth > 0); 1: on to next_menu (only with
// stack_depth < 63 and next_menu not empty).
int edit_menu();

int edit_title();
int edit_menu_dir();
int edit_next_menu();
void edit_item_header(int item);
void edit_item_dir(int item);
void edit_item_command(int item);

void change_menu_colour(int step);

void insert_item(int item);
void delete_item(int item);
void hold_item(int item);
void paste_item(int item);

struct HeldItem {
  char header[menufile::kItemHeaderSize];
  char dir[menufile::kDirTextSize];
  char command[menufile::kCommandTextSize];
};
// Filled by delete and hold, read by paste; survives loading another menu.
extern HeldItem held_item;
// The command being edited on row 23.
extern char command_work_text[menufile::kCommandTextSize];

}  // namespace tool
