// The key map that F12 shows (terminal/f12_key_map.h), from the programs' side:
// which PC-98 keys type a KeyCode under the programs' own key table, the
// keys of a mode with what they do there, and a scope that shows a mode's
// map while the mode lasts and puts the one before it back afterwards.
#pragma once

#include <span>

#include "screen/keyboard.h"
#include "terminal/f12_key_map.h"

namespace screen {

using platform::KeyMap;
using platform::KeyMapRow;
using platform::MapKey;

// The keys of a mode and its title, as a program gives them to a field or
// a prompt: the mode's own rows, and rows it shares with other modes (a
// key in both takes the own row's text). A field adds its editing keys
// after them (ui/line_editor.h).
struct ModeKeys {
  const char* title;
  std::span<const KeyMapRow> rows;
  std::span<const KeyMapRow> shared = {};
};

// The map of a mode alone.
constexpr KeyMap map_of(const ModeKeys& m) { return {m.title, {m.rows, m.shared, {}}}; }

// The PC-98 keys that type code under key_code_table(), at most two (the
// cursor-left code also comes from BS; a function key's SHIFT form types
// the same and is left to the caller); returns how many.
constexpr int map_keys_of(KeyCode code, MapKey* out) {
  if (code == kKeyLeft) {
    out[0] = MapKey::Left;
    out[1] = MapKey::Bs;
    return 2;
  }
  for (int f = 0; f < 10; ++f) {
    if (code == kFunctionKeys[f]) {
      out[0] = static_cast<MapKey>(f);
      return 1;
    }
  }
  struct Typed {
    KeyCode code;
    MapKey key;
  };
  constexpr Typed kTyped[] = {
      {kKeyRollUp, MapKey::RollUp}, {kKeyRollDown, MapKey::RollDown}, {kKeyIns, MapKey::Ins},
      {kKeyDel, MapKey::Del},       {kKeyUp, MapKey::Up},             {kKeyRight, MapKey::Right},
      {kKeyDown, MapKey::Down},     {kKeyClr, MapKey::Clr},           {kKeyHome, MapKey::Home},
      {kKeyReturn, MapKey::Return}, {kKeyTab, MapKey::Tab},           {kKeyEscape, MapKey::Esc},
  };
  for (const Typed& t : kTyped) {
    if (t.code == code) {
      out[0] = t.key;
      return 1;
    }
  }
  return 0;
}

// Rows made from a program's key table, at compile time: a KeyCode adds a
// row for each PC-98 key that types it.
template <int N>
struct KeyRows {
  KeyMapRow rows[N] = {};
  int count = 0;

  constexpr void add(MapKey key, const char* action) {
    if (count < N) rows[count++] = {key, action};
  }
  // False when no key types the code.
  constexpr bool add_code(KeyCode code, const char* action) {
    MapKey keys[2] = {};
    int n = map_keys_of(code, keys);
    for (int i = 0; i < n; ++i) add(keys[i], action);
    return n > 0;
  }
  constexpr std::span<const KeyMapRow> span() const { return {rows, static_cast<size_t>(count)}; }
};

// Shows a map until another replaces it, for a program whose modes follow
// one another; returns the one it replaces.
inline const KeyMap* show_key_map(const KeyMap* map) { return platform::set_key_map(map); }

// Shows a map for as long as the scope lasts (the map must live as long).
class KeyMapScope {
 public:
  explicit KeyMapScope(const KeyMap& map) : previous_(platform::set_key_map(&map)) {}
  ~KeyMapScope() { platform::set_key_map(previous_); }
  KeyMapScope(const KeyMapScope&) = delete;
  KeyMapScope& operator=(const KeyMapScope&) = delete;

 private:
  const KeyMap* previous_;
};

}  // namespace screen
