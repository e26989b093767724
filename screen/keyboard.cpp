// The key reader and the function-key table over the DOS keyboard services.
// Table entries travel through DOS in its 386-byte exchange layout: 20 slots
// of 16 bytes, then 11 slots of 6 bytes, each holding a NUL-terminated
// string; an editing-key entry is therefore cut to 5 bytes.
#include "screen/keyboard.h"

#include <cstring>

#include "platform/keyboard.h"

namespace screen {

namespace {

int slot_size(int key) { return key < 20 ? 16 : 6; }
int slot_offset(int key) { return key < 20 ? key * 16 : 320 + (key - 20) * 6; }

// A string copy that never leaves the destination's n bytes and always ends
// with a NUL.
void bounded_copy(char* to, const char* from, int n) {
  int i = 0;
  for (; i < n - 1 && from[i]; ++i) to[i] = from[i];
  to[i] = 0;
}

FunctionKeyTable make_zorve_table() {
  static constexpr char kLetters[] = "STUVWEJPQZ";
  FunctionKeyTable t{};
  for (int k = 0; k < 20; ++k) {
    char* e = t.entry[k];
    e[0] = static_cast<char>(0xFE);
    std::memset(e + 1, ' ', 5);
    e[6] = 0x1B;
    e[7] = kLetters[k % 10];
  }
  const char* editing[] = {"\x1b" "6", "\x1b" "7", "\x1bI", "\x1b" "D", "\x0b", "\x08",
                           "\x0c",     "\x0a",     "\x1a",  "",          "\x1e"};
  for (int j = 0; j < 11; ++j) bounded_copy(t.entry[20 + j], editing[j], 16);
  return t;
}

}  // namespace

KeyCode poll_key(uint16_t* character) {
  if (!platform::dos_input_status()) return kNoKey;
  uint8_t b = platform::dos_read_byte();
  *character = b;
  if (b == 0x1B) {
    *character = 0;
    if (!platform::dos_input_status()) return kKeyEscape;
    return platform::dos_read_byte();
  }
  if (b >= 0x20) return kPrintable;
  *character = 0;
  return b;
}

KeyCode poll_command_key() {
  uint16_t c;
  KeyCode k = poll_key(&c);
  return k == kPrintable ? kNoKey : k;
}

uint8_t get_shift_state() { return platform::bios_shift_state(); }

bool shift_held() { return (get_shift_state() & 1) != 0; }

KeyCode wait_key(uint16_t* character, IdleRoutine idle) {
  KeyCode k = poll_key(character);
  while (k == kNoKey) {
    if (idle) idle();
    k = poll_key(character);
  }
  return k;
}

int get_key_table(int key, char* destination) {
  if (key < 0 || key > kWholeTable) {
    destination[0] = 0;
    return 1;
  }
  uint8_t buffer[platform::kKeyTableBytes] = {};
  if (key == kWholeTable) {
    platform::dos_read_key_table(0, buffer);
    for (int k = 0; k < kKeyEntries; ++k) {
      bounded_copy(destination + 16 * k, reinterpret_cast<char*>(buffer + slot_offset(k)), slot_size(k));
    }
  } else {
    platform::dos_read_key_table(key + 1, buffer);
    bounded_copy(destination, reinterpret_cast<char*>(buffer), slot_size(key));
  }
  return 0;
}

int set_key_table(int key, const char* source) {
  if (key < 0 || key > kWholeTable) return 1;
  uint8_t buffer[platform::kKeyTableBytes] = {};
  if (key == kWholeTable) {
    for (int k = 0; k < kKeyEntries; ++k) {
      bounded_copy(reinterpret_cast<char*>(buffer + slot_offset(k)), source + 16 * k, slot_size(k));
    }
    platform::dos_write_key_table(0, buffer);
  } else {
    bounded_copy(reinterpret_cast<char*>(buffer), source, slot_size(key));
    platform::dos_write_key_table(key + 1, buffer);
  }
  return 0;
}

int get_key_table(FunctionKeyTable* table) { return get_key_table(kWholeTable, table->entry[0]); }
int set_key_table(const FunctionKeyTable& table) { return set_key_table(kWholeTable, table.entry[0]); }

const FunctionKeyTable& zorve_key_table() {
  static const FunctionKeyTable kTable = make_zorve_table();
  return kTable;
}

}  // namespace screen
