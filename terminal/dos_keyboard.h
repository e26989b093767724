// The DOS keyboard: the input queue read through INT 21h AH=0Bh/08h, the
// BIOS shift state (INT 18h AH=02h) and the DOS function-key table
// (INT DCh CL=0Ch read, CL=0Dh write).
//
// The table has 31 keys in the DOS exchange layout: f1-f10 and SHIFT+f1-f10
// in 16-byte slots, then ROLL UP, ROLL DOWN, INS, DEL, up, left, right, down,
// CLR, HELP and HOME in 6-byte slots (386 bytes). When a special key is
// pressed, its slot's string is typed into the input queue; a string that
// begins with 0xFE carries a 5-byte label first, which is skipped.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr int kKeyTableBytes = 386;
inline constexpr int kKeyCount = 31;

// Where a key's slot lies in the exchange layout, and its size.
inline constexpr int kFunctionKeySlots = 20;
inline constexpr int kFunctionSlotBytes = 16;
inline constexpr int kEditingSlotBytes = 6;
constexpr int key_slot_offset(int key) {
  return key < kFunctionKeySlots ? key * kFunctionSlotBytes
                                 : kFunctionKeySlots * kFunctionSlotBytes + (key - kFunctionKeySlots) * kEditingSlotBytes;
}
constexpr int key_slot_size(int key) { return key < kFunctionKeySlots ? kFunctionSlotBytes : kEditingSlotBytes; }
static_assert(key_slot_offset(kKeyCount) == kKeyTableBytes);

// Special keys, numbered as their table entries (SHIFT+fn is fn + 10).
enum class PcKey : uint8_t {
  F1 = 0, F2, F3, F4, F5, F6, F7, F8, F9, F10,
  RollUp = 20, RollDown, Ins, Del, Up, Left, Right, Down, Clr, Help, Home,
};

// INT 21h AH=0Bh: whether a byte is waiting. With nothing waiting the screen
// is brought up to date, and a second idle call in a row waits briefly for
// input inside the platform, so that polling loops use next to no processor
// time.
bool dos_input_status();

// INT 21h AH=08h: the next byte, without echo; waits for one.
uint8_t dos_read_byte();

// INT 18h AH=02h: bit 0 is set while SHIFT is held, which here means: the
// last byte read came from a key pressed with SHIFT.
uint8_t bios_shift_state();

// INT DCh CL=0Ch / CL=0Dh with AX = 0 (the whole 386-byte buffer) or
// AX = key number + 1 (that key's slot only, 16 or 6 bytes).
void dos_read_key_table(int ax, uint8_t* buffer);
void dos_write_key_table(int ax, const uint8_t* buffer);

// Restores the table that DOS holds before any program changes it.
void reset_key_table();

// Input from the keyboard side (the terminal reader, the test scripts):
// a special key types its table string; other bytes are typed as they are.
void type_key(PcKey key, bool shift);
void type_bytes(const uint8_t* bytes, size_t n, bool shift = false);
// A character typed as text (from UTF-8 input): its CP932 bytes, or a beep
// when CP932 has no form for it.
void type_unicode(char32_t cp);

// Whether a byte is waiting, without presenting or waiting.
bool dos_input_status_peek();

// The C library's signal(SIGINT, SIG_IGN) in a DOS program: the break key
// no longer ends it. DOS drops the byte 03h that Ctrl+C types (raw terminal
// input delivers it as a key), and the host's SIGINT is ignored. A keyboard
// reset lets the byte through again.
void ignore_break();

}  // namespace platform
