// The key reader and the DOS function-key table. While a program's own
// table is installed every special key types ESC and a letter or a control
// code; poll_key folds such a sequence into one KeyCode without waiting.
#pragma once

#include <cstdint>

namespace screen {

// 0 no key; -1 a printable byte (in the caller's character variable); a
// control code; 0x1B ESC alone; or the byte that followed ESC.
using KeyCode = int16_t;

inline constexpr KeyCode kNoKey = 0;
inline constexpr KeyCode kPrintable = -1;
inline constexpr KeyCode kKeyLeft = 0x08;
inline constexpr KeyCode kKeyTab = 0x09;
inline constexpr KeyCode kKeyDown = 0x0A;
inline constexpr KeyCode kKeyUp = 0x0B;
inline constexpr KeyCode kKeyRight = 0x0C;
inline constexpr KeyCode kKeyReturn = 0x0D;
inline constexpr KeyCode kKeyClr = 0x1A;
inline constexpr KeyCode kKeyEscape = 0x1B;
inline constexpr KeyCode kKeyHome = 0x1E;
inline constexpr KeyCode kKeyF1 = 'S';
inline constexpr KeyCode kKeyF2 = 'T';
inline constexpr KeyCode kKeyF3 = 'U';
inline constexpr KeyCode kKeyF4 = 'V';
inline constexpr KeyCode kKeyF5 = 'W';
inline constexpr KeyCode kKeyF6 = 'E';
inline constexpr KeyCode kKeyF7 = 'J';
inline constexpr KeyCode kKeyF8 = 'P';
inline constexpr KeyCode kKeyF9 = 'Q';
inline constexpr KeyCode kKeyF10 = 'Z';
// f1-f10 in order (SHIFT+f1-f10 send the same).
inline constexpr KeyCode kFunctionKeys[10] = {kKeyF1, kKeyF2, kKeyF3, kKeyF4, kKeyF5,
                                              kKeyF6, kKeyF7, kKeyF8, kKeyF9, kKeyF10};
inline constexpr KeyCode kKeyRollUp = '6';
inline constexpr KeyCode kKeyRollDown = '7';
inline constexpr KeyCode kKeyIns = 'I';
inline constexpr KeyCode kKeyDel = 'D';

// 31 entries of 16 bytes: f1-f10, SHIFT+f1-f10 (15 bytes + NUL), then ROLL
// UP, ROLL DOWN, INS, DEL, up, left, right, down, CLR, HELP, HOME (5 bytes +
// NUL).
inline constexpr int kKeyEntries = 31;
inline constexpr int kWholeTable = 31;
struct FunctionKeyTable {
  char entry[kKeyEntries][16];
};

KeyCode poll_key(uint16_t* character);
KeyCode poll_command_key();
uint8_t get_shift_state();
// Whether SHIFT is held (bit 0 of the shift state).
bool shift_held();

// Called again and again while a wait finds no key (the menu tool keeps its
// clock running in it).
using IdleRoutine = int (*)();
// Polls for a key; while none is waiting, runs the idle routine (if any)
// and polls again.
KeyCode wait_key(uint16_t* character, IdleRoutine idle = nullptr);

// Key number 0-30: one entry (destination or source is 16 bytes); 31: the
// whole table. 0, or 1 for a key number above 31 (or below 0).
int get_key_table(int key, char* destination);
int set_key_table(int key, const char* source);
int get_key_table(FunctionKeyTable* table);
int set_key_table(const FunctionKeyTable& table);

// The table under which every special key types the KeyCode that poll_key
// gives for it: ESC and the key's letter, or its control code; HELP types
// nothing, and the function keys carry blank labels.
const FunctionKeyTable& key_code_table();

}  // namespace screen
