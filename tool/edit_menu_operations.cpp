// The item operations of the editor's f6-f9: insert an empty item, delete
// an item into the held item, hold a copy of it, and paste the held item.
// An item is its header, directory and command; the held item stays when
// another menu is loaded, so that an item can be carried from one menu
// into another.
#include <cstring>

#include "menufile/menu_model.h"
#include "tool/edit_menu.h"
#include "tool/layout.h"

namespace tool {

HeldItem held_item = {};
char command_work_text[menufile::kCommandTextSize] = {};

namespace {

using menufile::kItemCount;
using menufile::menu;

bool valid(int item) { return item >= 0 && item < kItemCount; }

void copy_item(int to, int from) {
  std::memcpy(menu.file.body.item_header[to], menu.file.body.item_header[from], menufile::kItemHeaderSize);
  std::memcpy(menu.item_dir_text[to], menu.item_dir_text[from], menufile::kDirTextSize);
  std::memcpy(menu.item_command_text[to], menu.item_command_text[from], menufile::kCommandTextSize);
}

void empty_item(int item) {
  std::memset(menu.file.body.item_header[item], 0, menufile::kItemHeaderSize);
  std::memset(menu.item_dir_text[item], 0, menufile::kDirTextSize);
  std::memset(menu.item_command_text[item], 0, menufile::kCommandTextSize);
}

void hold(int item) {
  std::memcpy(held_item.header, menu.file.body.item_header[item], sizeof held_item.header);
  std::memcpy(held_item.dir, menu.item_dir_text[item], sizeof held_item.dir);
  std::memcpy(held_item.command, menu.item_command_text[item], sizeof held_item.command);
}

void put_held(int item) {
  std::memcpy(menu.file.body.item_header[item], held_item.header, sizeof held_item.header);
  std::memcpy(menu.item_dir_text[item], held_item.dir, sizeof held_item.dir);
  std::memcpy(menu.item_command_text[item], held_item.command, sizeof held_item.command);
}

}  // namespace

// Items from `item` on move down one place; the last one is lost.
void insert_item(int item) {
  if (!valid(item)) return;
  for (int k = kItemCount - 1; k > item; --k) copy_item(k, k - 1);
  empty_item(item);
  command_work_text[0] = 0;
  draw_menu();
}

void delete_item(int item) {
  if (!valid(item)) return;
  hold(item);
  for (int k = item; k < kItemCount - 1; ++k) copy_item(k, k + 1);
  empty_item(kItemCount - 1);
  command_work_text[0] = 0;
  draw_menu();
}

void hold_item(int item) {
  if (valid(item)) hold(item);
}

void paste_item(int item) {
  if (!valid(item)) return;
  insert_item(item);
  put_held(item);
  draw_menu();
}

}  // namespace tool
