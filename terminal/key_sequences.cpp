// Terminal key sequences as PC-98 keys: the terminfo capabilities that name
// them, and tables of the built-in CSI / SS3 forms with their xterm-style
// modifier parameter (2 = Shift, 3 = Alt, 5 = Ctrl, ...: shift is bit 0 of
// the parameter minus one).
#include "terminal/key_sequences.h"

#include <cstring>

namespace platform {

namespace {

using E = KeyEvent;
using K = PcKey;

struct CapKey {
  const char* name;
  KeyEvent event;
};

// Capabilities of every terminfo entry. End is HELP, as F11 is: a PC user
// presses End out of habit to reach the end of a text, and it must never
// clear a field (CLR is Shift+Home alone). F12 is the terminal layer's own:
// it opens the key map, whatever modifier it has.
constexpr CapKey kCapKeys[] = {
    {"kf1", E::of_key(K::F1)},   {"kf2", E::of_key(K::F2)},   {"kf3", E::of_key(K::F3)},
    {"kf4", E::of_key(K::F4)},   {"kf5", E::of_key(K::F5)},   {"kf6", E::of_key(K::F6)},
    {"kf7", E::of_key(K::F7)},   {"kf8", E::of_key(K::F8)},   {"kf9", E::of_key(K::F9)},
    {"kf10", E::of_key(K::F10)}, {"kf11", E::of_key(K::Help)}, {"kf23", E::of_key(K::Help, true)},
    {"kf12", E::of_key_map()},   {"kf24", E::of_key_map()},
    {"knp", E::of_key(K::RollUp)},    {"kNXT", E::of_key(K::RollUp, true)},
    {"kpp", E::of_key(K::RollDown)},  {"kPRV", E::of_key(K::RollDown, true)},
    {"kich1", E::of_key(K::Ins)},     {"kIC", E::of_key(K::Ins, true)},
    {"kdch1", E::of_key(K::Del)},     {"kDC", E::of_key(K::Del, true)},
    {"khome", E::of_key(K::Home)},    {"kHOM", E::of_key(K::Clr, true)},
    {"kend", E::of_key(K::Help)},     {"kEND", E::of_key(K::Help, true)},
    {"kcuu1", E::of_key(K::Up)},      {"kri", E::of_key(K::Up, true)},
    {"kcud1", E::of_key(K::Down)},    {"kind", E::of_key(K::Down, true)},
    {"kcub1", E::of_key(K::Left)},    {"kLFT", E::of_key(K::Left, true)},
    {"kcuf1", E::of_key(K::Right)},   {"kRIT", E::of_key(K::Right, true)},
    {"kent", E::of_byte(0x0D)},       {"kcbt", E::of_byte(0x09)},
};

// Shifted function keys. xterm and its descendants number Shift+F1-F10 as
// kf13-kf22. Terminals of the vt220 numbering (the Linux console, rxvt)
// send F11 and F12 for Shift+F1 and Shift+F2, and their kf13 (ESC [ 25 ~)
// is Shift+F3: there kf13-kf20 are Shift+F3-F10.
constexpr const char* kShiftedCaps[] = {"kf13", "kf14", "kf15", "kf16", "kf17",
                                        "kf18", "kf19", "kf20", "kf21", "kf22"};
constexpr const char kVt220Kf13[] = "\x1b[25~";

struct FinalKey {
  char final;
  KeyEvent event;
};

// CSI and SS3 forms ending in a letter: ESC [ A, ESC O A, ESC [ 1 ; 2 A ...
constexpr FinalKey kLetterKeys[] = {
    {'A', E::of_key(K::Up)},   {'B', E::of_key(K::Down)}, {'C', E::of_key(K::Right)},
    {'D', E::of_key(K::Left)}, {'H', E::of_key(K::Home)}, {'F', E::of_key(K::Help)},  // End
    {'P', E::of_key(K::F1)},   {'Q', E::of_key(K::F2)},   {'R', E::of_key(K::F3)},
    {'S', E::of_key(K::F4)},   {'Z', E::of_byte(0x09)},  // Shift+Tab
};

// rxvt: ESC [ a-d are Shift+arrows, ESC O a-d Ctrl+arrows.
constexpr FinalKey kRxvtArrows[] = {
    {'a', E::of_key(K::Up)}, {'b', E::of_key(K::Down)}, {'c', E::of_key(K::Right)}, {'d', E::of_key(K::Left)},
};

// The keypad in application mode (SS3).
constexpr FinalKey kKeypad[] = {
    {'M', E::of_byte(0x0D)}, {'I', E::of_byte(0x09)}, {'X', E::of_byte('=')}, {'j', E::of_byte('*')},
    {'k', E::of_byte('+')},  {'l', E::of_byte(',')},  {'m', E::of_byte('-')}, {'n', E::of_byte('.')},
    {'o', E::of_byte('/')},  {'p', E::of_byte('0')},  {'q', E::of_byte('1')}, {'r', E::of_byte('2')},
    {'s', E::of_byte('3')},  {'t', E::of_byte('4')},  {'u', E::of_byte('5')}, {'v', E::of_byte('6')},
    {'w', E::of_byte('7')},  {'x', E::of_byte('8')},  {'y', E::of_byte('9')},
};

// The Linux console's F1-F5: ESC [ [ A-E.
constexpr FinalKey kLinuxF[] = {
    {'A', E::of_key(K::F1)}, {'B', E::of_key(K::F2)}, {'C', E::of_key(K::F3)},
    {'D', E::of_key(K::F4)}, {'E', E::of_key(K::F5)},
};

struct NumberKey {
  int number;
  KeyEvent event;
};

// vt220 numbered keys: ESC [ n ~ (rxvt also ends them with $ ^ @). 4 is
// End on the Linux console and in tmux, 8 End in rxvt; 24 is F12.
constexpr NumberKey kNumberKeys[] = {
    {1, E::of_key(K::Home)},        {2, E::of_key(K::Ins)},         {3, E::of_key(K::Del)},
    {4, E::of_key(K::Help)},         {5, E::of_key(K::RollDown)},    {6, E::of_key(K::RollUp)},
    {7, E::of_key(K::Home)},        {8, E::of_key(K::Help)},         {11, E::of_key(K::F1)},
    {12, E::of_key(K::F2)},         {13, E::of_key(K::F3)},         {14, E::of_key(K::F4)},
    {15, E::of_key(K::F5)},         {17, E::of_key(K::F6)},         {18, E::of_key(K::F7)},
    {19, E::of_key(K::F8)},         {20, E::of_key(K::F9)},         {21, E::of_key(K::F10)},
    {23, E::of_key(K::Help)},       {24, E::of_key_map()},          {25, E::of_key(K::F3, true)},   {26, E::of_key(K::F4, true)},
    {28, E::of_key(K::F5, true)},   {29, E::of_key(K::F6, true)},   {31, E::of_key(K::F7, true)},
    {32, E::of_key(K::F8, true)},   {33, E::of_key(K::F9, true)},   {34, E::of_key(K::F10, true)},
};

template <size_t N>
const KeyEvent* find_final(const FinalKey (&table)[N], char final) {
  for (const auto& f : table) {
    if (f.final == final) return &f.event;
  }
  return nullptr;
}

const KeyEvent* find_number(int n) {
  for (const auto& k : kNumberKeys) {
    if (k.number == n) return &k.event;
  }
  return nullptr;
}

constexpr int kMaxParams = 4;
constexpr int kAbsent = -1;

struct Params {
  int value[kMaxParams] = {kAbsent, kAbsent, kAbsent, kAbsent};
  int count = 0;
};

// Splits "1;2" into numbers; false for private or malformed parameters.
bool parse_params(std::string_view text, Params* p) {
  if (text.empty()) return true;
  p->count = 1;
  for (char c : text) {
    if (c == ';') {
      if (p->count == kMaxParams) return false;
      ++p->count;
    } else if (c >= '0' && c <= '9') {
      int& v = p->value[p->count - 1];
      v = (v == kAbsent ? 0 : v) * 10 + (c - '0');
      if (v > 9999) return false;
    } else {
      return false;
    }
  }
  return true;
}

// Whether an xterm modifier parameter includes Shift.
bool modifier_has_shift(int m) { return m >= 2 && ((m - 1) & 1); }

// Adds the shift of a modifier; Shift+HOME is CLR.
bool with_shift(KeyEvent e, bool shift, KeyEvent* out) {
  if (e.kind == KeyEvent::Kind::Key && shift) {
    e.shift = true;
    if (e.key == K::Home) e.key = K::Clr;
  }
  *out = e;
  return true;
}

// A cursor-position report (ESC [ row ; col R) unless it has the form of
// F3 with a modifier (ESC [ 1 ; m R).
bool is_position_report(const Params& p) {
  return p.count == 2 && p.value[0] > 0 && p.value[1] > 0 && !(p.value[0] == 1 && p.value[1] <= 16);
}

bool decode_csi(const Params& p, char final, KeyEvent* out) {
  if (final == 'R' && is_position_report(p)) {
    *out = E::of_report(p.value[0], p.value[1]);
    return true;
  }
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    const KeyEvent* e = find_number(p.value[0]);
    bool shift = final == '$' || final == '@' || modifier_has_shift(p.value[1]);
    return e && with_shift(*e, shift, out);
  }
  if (const KeyEvent* e = find_final(kRxvtArrows, final)) return with_shift(*e, true, out);
  const KeyEvent* e = find_final(kLetterKeys, final);
  if (!e || (p.value[0] != kAbsent && p.value[0] != 1)) return false;
  return with_shift(*e, modifier_has_shift(p.value[1]), out);
}

bool decode_ss3(const Params& p, char final, KeyEvent* out) {
  if (p.count > 1) return false;
  bool shift = modifier_has_shift(p.value[0]);  // old xterm: ESC O 2 P
  if (const KeyEvent* e = find_final(kRxvtArrows, final)) return with_shift(*e, false, out);
  if (const KeyEvent* e = find_final(kKeypad, final)) return with_shift(*e, false, out);
  const KeyEvent* e = find_final(kLetterKeys, final);
  return e && with_shift(*e, shift, out);
}

}  // namespace

std::vector<KeySequence> terminfo_key_sequences(const std::function<const char*(const char*)>& lookup) {
  std::vector<KeySequence> out;
  auto add = [&](const char* name, const KeyEvent& e) {
    const char* s = lookup(name);
    if (s && s[0] == 0x1B && s[1]) out.push_back({s, e});
  };
  for (const auto& c : kCapKeys) add(c.name, c.event);
  const char* kf13 = lookup("kf13");
  bool vt220 = kf13 && std::strcmp(kf13, kVt220Kf13) == 0;
  for (int i = 0; i < 10; ++i) {
    int fn = vt220 ? i + 2 : i;
    if (fn < 10) add(kShiftedCaps[i], E::of_key(static_cast<K>(fn), true));
  }
  return out;
}

bool decode_escape_sequence(char introducer, std::string_view params, char final, KeyEvent* out) {
  Params p;
  if (!parse_params(params, &p)) return false;
  if (introducer == 'L') {
    const KeyEvent* e = find_final(kLinuxF, final);
    return e && params.empty() && with_shift(*e, false, out);
  }
  return introducer == 'O' ? decode_ss3(p, final, out) : decode_csi(p, final, out);
}

}  // namespace platform
