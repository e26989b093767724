// The key map that F12 shows over the screen: for the field or editor in
// front of the user, each key of a PC keyboard, the PC-98 key it stands for
// and what that key does there.
//
// A program names the map of the mode it is in (set_key_map, for as long as
// the mode lasts; the platform keeps only the pointer); the terminal layer
// draws it over the screen (key_map_overlay.h) when F12 is pressed. Which
// PC key stands for which PC-98 key is the platform's own knowledge, so a
// map names PC-98 keys only. F12 itself never reaches a program.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

// The PC-98 keys a map names: the function-key table's keys in its order
// (SHIFT+f1-f10 are its entries 10-19), then keys that the table does not
// hold.
enum class MapKey : uint8_t {
  F1 = 0, F2, F3, F4, F5, F6, F7, F8, F9, F10,
  ShiftF1, ShiftF2, ShiftF3, ShiftF4, ShiftF5, ShiftF6, ShiftF7, ShiftF8, ShiftF9, ShiftF10,
  RollUp, RollDown, Ins, Del, Up, Left, Right, Down, Clr, Help, Home,
  Return, Tab, Esc, Bs, ShiftLeft, ShiftRight,
};
inline constexpr int kMapKeyCount = static_cast<int>(MapKey::ShiftRight) + 1;

// One key and what it does there, in CP932.
struct KeyMapRow {
  MapKey key;
  const char* action;
};

// A mode's map: its title and up to three sections of rows, usually the
// mode's own keys, the keys it shares with other modes and the field's
// editing keys. A key named by several sections takes the first one's text
// (a null text leaves the key out).
struct KeyMap {
  const char* title = "";
  std::span<const KeyMapRow> sections[3] = {};
};

// A row as the overlay shows it: every key once, and keys that do the same
// in one row (at most kMaxKeysInRow), the function keys first in their
// order, then the keys that end or move, then the editing keys.
inline constexpr int kMaxKeysInRow = 3;
struct ShownRow {
  MapKey keys[kMaxKeysInRow];
  int key_count;
  const char* action;
};
// The shown rows of a map; at most max are written. Returns how many rows
// the map has, which may be more than max.
int shown_rows(const KeyMap& map, ShownRow* out, int max);

// A key's name on a PC keyboard and on the PC-98 keyboard (CP932).
const char* pc_key_name(MapKey key);
const char* pc98_key_name(MapKey key);

// The map of the mode in front of the user, or null; returns the one it
// replaces, so that a mode can put its caller's map back when it ends.
const KeyMap* set_key_map(const KeyMap* map);
// The map in force; without one, the map of the PC keys that stand for the
// PC-98 keys, with what each key is on the PC-98.
const KeyMap& key_map();

}  // namespace platform
