// The key reader and the function-key table over the DOS keyboard services.
// Table entries travel through DOS in its 386-byte exchange layout: 20 slots
// of 16 bytes, then 11 slots of 6 bytes, each holding a NUL-terminated
// string; an editing-key entry is therefore cut to 5 bytes.
#include "screen/keyboard.h"

#include <cstring>

#include "sjis/text.h"
#include "terminal/dos_keyboard.h"

namespace screen {

namespace {

constexpr int kEntryBytes = sizeof FunctionKeyTable::entry[0];

// One slot of the DOS exchange buffer into an entry and back: at most the
// slot's bytes, always with a NUL.
void from_slot(char* entry, const uint8_t* buffer, int key) {
  sjis::copy_bytes(entry, platform::key_slot_size(key), reinterpret_cast<const char*>(buffer));
}
void to_slot(uint8_t* buffer, const char* entry, int key) {
  sjis::copy_bytes(reinterpret_cast<char*>(buffer), platform::key_slot_size(key), entry);
}

FunctionKeyTable make_key_code_table() {
  FunctionKeyTable t{};
  for (int k = 0; k < platform::kFunctionKeySlots; ++k) {
    char* e = t.entry[k];
    e[0] = static_cast<char>(0xFE);  // a blank label of five bytes first
    std::memset(e + 1, ' ', 5);
    e[6] = kKeyEscape;
    e[7] = static_cast<char>(kFunctionKeys[k % 10]);
  }
  // ROLL UP, ROLL DOWN, INS, DEL, up, left, right, down, CLR, HELP (none),
  // HOME.
  const char editing[][3] = {{kKeyEscape, kKeyRollUp}, {kKeyEscape, kKeyRollDown}, {kKeyEscape, kKeyIns},
                             {kKeyEscape, kKeyDel},    {kKeyUp},                    {kKeyLeft},
                             {kKeyRight},              {kKeyDown},                  {kKeyClr},
                             {},                       {kKeyHome}};
  for (int j = 0; j < kKeyEntries - platform::kFunctionKeySlots; ++j) {
    sjis::copy_bytes(t.entry[platform::kFunctionKeySlots + j], kEntryBytes, editing[j]);
  }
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
      from_slot(destination + kEntryBytes * k, buffer + platform::key_slot_offset(k), k);
    }
  } else {
    platform::dos_read_key_table(key + 1, buffer);
    from_slot(destination, buffer, key);
  }
  return 0;
}

int set_key_table(int key, const char* source) {
  if (key < 0 || key > kWholeTable) return 1;
  uint8_t buffer[platform::kKeyTableBytes] = {};
  if (key == kWholeTable) {
    for (int k = 0; k < kKeyEntries; ++k) {
      to_slot(buffer + platform::key_slot_offset(k), source + kEntryBytes * k, k);
    }
    platform::dos_write_key_table(0, buffer);
  } else {
    to_slot(buffer, source, key);
    platform::dos_write_key_table(key + 1, buffer);
  }
  return 0;
}

int get_key_table(FunctionKeyTable* table) { return get_key_table(kWholeTable, table->entry[0]); }
int set_key_table(const FunctionKeyTable& table) { return set_key_table(kWholeTable, table.entry[0]); }

const FunctionKeyTable& key_code_table() {
  static const FunctionKeyTable kTable = make_key_code_table();
  return kTable;
}

}  // namespace screen
