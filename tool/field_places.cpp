// Where the editor's fields sit in the two layouts, their attributes, and
// their names on row 24.
//
// The window layout edits its head fields (title, menu directory, next
// menu) in the menu's colour and shows them reversed, as its head line is;
// the full-screen layout edits them in the reversed data colour and shows
// them in the data colour. Item fields are edited reversed and shown in the
// data colour in both layouts.
#include "config/settings.h"
#include "menufile/menu_model.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "tool/edit_fields.h"
#include "tool/key_maps.h"
#include "tool/layout.h"
#include "tool/menu_display.h"
#include "tool/zorve_state.h"

namespace tool {

namespace {

struct HeadPlace {
  int col, row, width, counter_col;
};

// By layout (window, full screen): title, menu directory, next menu.
constexpr HeadPlace kHeadPlaces[2][3] = {
    {{14, 2, 30, 0}, {48, 2, 16, 65}, {68, 2, 8, 0}},
    {{13, 0, 30, 0}, {47, 0, 18, 67}, {71, 0, 8, 0}},
};

// Columns of an item's header and second column, by layout, for items 0-9
// and 10-19.
constexpr int kHeaderCol[2][2] = {{5, 43}, {5, 45}};
constexpr int kSecondCol[2][2] = {{26, 64}, {26, 66}};

constexpr int kHeaderWidth = 20;
constexpr uint8_t kNameAttr = 0xC5;  // reversed yellow

uint8_t data_attr() { return static_cast<uint8_t>(config::settings.data); }
uint8_t data_reversed() { return static_cast<uint8_t>(config::settings.data_reversed); }
int current() { return layout == 1 ? 1 : 0; }

}  // namespace

FieldPlace top_field_place(FieldKind kind) {
  const HeadPlace& h = kHeadPlaces[current()][static_cast<int>(kind)];
  FieldPlace p{h.col, h.row, h.width, h.counter_col, h.row, data_reversed(), data_attr()};
  if (current() == 0) {
    p.edit_attr = menu_colour();
    p.shown_attr = menufile::menu_highlight;
  }
  return p;
}

FieldPlace item_header_place(int item) {
  int row = item_row(current(), item);
  return {kHeaderCol[current()][item / 10], row, kHeaderWidth, 0, row, data_reversed(), data_attr()};
}

FieldPlace item_column_place(int item) {
  int row = item_row(current(), item);
  return {kSecondCol[current()][item / 10], row, kItemColumnWidth, 0, row, data_reversed(), data_attr()};
}

// Row 23 from column 0, the counter at the right end of the row.
FieldPlace row23_field_place(FieldKind kind) {
  bool dir = kind == FieldKind::kItemDir;
  return {0, 23, dir ? 77 : 76, dir ? 78 : 77, 23, data_reversed(), data_attr()};
}

void show_field_name(FieldKind kind) {
  static const char* const kNames[] = {" ﾀｲﾄﾙ "_sj, "ＤＩＲ"_sj, "次ﾒﾆｭｰ"_sj, "ヘッダ"_sj, "ＤＩＲ"_sj, " ｺﾏﾝﾄﾞ"_sj};
  screen::put_text(0, 24, kNameAttr, kNames[static_cast<int>(kind)]);
}

ui::LineInputOptions field_options(const FieldPlace& p, int maxlen, char* buffer) {
  return {.col = p.col,
          .row = p.row,
          .maxlen = maxlen,
          .attr = p.edit_attr,
          .buffer = buffer,
          .insert = &insert_mode,
          .bs_exits = true,
          .idle = idle_callback(),
          .key_map = mode_keys(edit_position)};
}

ScrollFieldOptions scroll_options(const FieldPlace& p, int maxlen, char* buffer) {
  return {.col = p.col,
          .row = p.row,
          .maxlen = maxlen,
          .width = p.width,
          .attr = p.edit_attr,
          .text = buffer,
          .counter_col = p.counter_col,
          .counter_row = p.counter_row,
          .idle = idle_callback(),
          .key_map = mode_keys(edit_position)};
}

}  // namespace tool
