// The key map in force, the names of the keys on both keyboards, and the
// rows as the overlay shows them.
#include "terminal/f12_key_map.h"

#include <cstring>

#include "sjis/literal.h"

namespace platform {

namespace {

struct KeyNames {
  const char* pc;
  const char* pc98;
};

// In MapKey order. The PC keys are those that the terminal reader turns
// into each PC-98 key (key_sequences.cpp). The arrows are the PC-98's
// one-cell arrow codes 1Ch-1Fh (right, left, up, down).
constexpr KeyNames kNames[kMapKeyCount] = {
    {"F1", "f1"},
    {"F2", "f2"},
    {"F3", "f3"},
    {"F4", "f4"},
    {"F5", "f5"},
    {"F6", "f6"},
    {"F7", "f7"},
    {"F8", "f8"},
    {"F9", "f9"},
    {"F10", "f10"},
    {"Shift+F1", "SHIFT+f1"},
    {"Shift+F2", "SHIFT+f2"},
    {"Shift+F3", "SHIFT+f3"},
    {"Shift+F4", "SHIFT+f4"},
    {"Shift+F5", "SHIFT+f5"},
    {"Shift+F6", "SHIFT+f6"},
    {"Shift+F7", "SHIFT+f7"},
    {"Shift+F8", "SHIFT+f8"},
    {"Shift+F9", "SHIFT+f9"},
    {"Shift+F10", "SHIFT+f10"},
    {"PageDown", "ROLL UP"},
    {"PageUp", "ROLL DOWN"},
    {"Insert", "INS"},
    {"Delete", "DEL"},
    {"\x1E", "\x1E"},
    {"\x1D", "\x1D"},
    {"\x1C", "\x1C"},
    {"\x1F", "\x1F"},
    {"Shift+Home", "CLR"},
    {"F11, End", "HELP"},
    {"Home", "HOME"},
    {"Enter", "RETURN"},
    {"Tab", "TAB"},
    {"Esc", "ESC"},
    {"Backspace", "BS"},
    {"Shift+\x1D", "SHIFT+\x1D"},
    {"Shift+\x1C", "SHIFT+\x1C"},
};

// Shown while no mode has named its map: what each PC-98 key is.
constexpr KeyMapRow kGeneralRows[] = {
    {MapKey::F1, "ファンクションキー f1～f10"_sj},
    {MapKey::ShiftF1, "SHIFT を押しながら f1～f10"_sj},
    {MapKey::RollUp, "ロールアップ（先のページへ）"_sj},
    {MapKey::RollDown, "ロールダウン（前のページへ）"_sj},
    {MapKey::Ins, "挿入"_sj},
    {MapKey::Del, "削除"_sj},
    {MapKey::Home, "ホーム"_sj},
    {MapKey::Clr, "クリア"_sj},
    {MapKey::Help, "ヘルプ"_sj},
    {MapKey::Bs, "後退"_sj},
};
const KeyMap kGeneral = {"キーの対応"_sj, {kGeneralRows}};

// The order of the shown rows: the function keys as row 24 labels them,
// each with its SHIFT form, then the keys that end or move, then the
// editing keys.
constexpr MapKey kShownOrder[] = {
    MapKey::F1,     MapKey::ShiftF1,    MapKey::F2,        MapKey::ShiftF2,    MapKey::F3,   MapKey::ShiftF3,
    MapKey::F4,     MapKey::ShiftF4,    MapKey::F5,        MapKey::ShiftF5,    MapKey::F6,   MapKey::ShiftF6,
    MapKey::F7,     MapKey::ShiftF7,    MapKey::F8,        MapKey::ShiftF8,    MapKey::F9,   MapKey::ShiftF9,
    MapKey::F10,    MapKey::ShiftF10,   MapKey::Return,    MapKey::Esc,        MapKey::Tab,  MapKey::Left,
    MapKey::Bs,     MapKey::Right,      MapKey::ShiftLeft, MapKey::ShiftRight, MapKey::Up,   MapKey::Down,
    MapKey::RollUp, MapKey::RollDown,   MapKey::Home,      MapKey::Clr,        MapKey::Del,  MapKey::Ins,
    MapKey::Help,
};
static_assert(sizeof kShownOrder / sizeof kShownOrder[0] == kMapKeyCount);

const KeyMap* g_map = nullptr;

// Each key once, with the text of the first section that names it (a null
// text takes the key out), in the shown order.
struct KeyText {
  MapKey key;
  const char* action;
};
int gather(const KeyMap& map, KeyText* out) {
  const char* text[kMapKeyCount] = {};
  bool named[kMapKeyCount] = {};
  for (std::span<const KeyMapRow> section : map.sections) {
    for (const KeyMapRow& r : section) {
      int k = static_cast<int>(r.key);
      if (named[k]) continue;
      named[k] = true;
      text[k] = r.action;
    }
  }
  int n = 0;
  for (MapKey key : kShownOrder) {
    if (const char* t = text[static_cast<int>(key)]) out[n++] = {key, t};
  }
  return n;
}

}  // namespace

int shown_rows(const KeyMap& map, ShownRow* out, int max) {
  KeyText keys[kMapKeyCount];
  int n = gather(map, keys);
  ShownRow rows[kMapKeyCount];
  int count = 0;
  for (int i = 0; i < n; ++i) {
    int r = 0;
    while (r < count && !(std::strcmp(rows[r].action, keys[i].action) == 0 && rows[r].key_count < kMaxKeysInRow)) ++r;
    if (r == count) rows[count++] = {{}, 0, keys[i].action};
    rows[r].keys[rows[r].key_count++] = keys[i].key;
  }
  for (int r = 0; r < count && r < max; ++r) out[r] = rows[r];
  return count;
}

const char* pc_key_name(MapKey key) { return kNames[static_cast<int>(key)].pc; }
const char* pc98_key_name(MapKey key) { return kNames[static_cast<int>(key)].pc98; }

const KeyMap* set_key_map(const KeyMap* map) {
  const KeyMap* previous = g_map;
  g_map = map;
  return previous;
}

const KeyMap& key_map() { return g_map ? *g_map : kGeneral; }

}  // namespace platform
