// The DOS input queue, the function-key table that decides what the special
// keys type, and the shift state of the last key read.
#include "terminal/dos_keyboard.h"

#include <signal.h>
#include <time.h>

#include <cstring>
#include <deque>

#include "cp932/cp932.h"
#include "diskimage/image_host.h"
#include "terminal/f12_key_map.h"
#include "terminal/frontend.h"
#include "terminal/machine.h"

namespace platform {

namespace {

struct QueuedByte {
  uint8_t byte;
  bool shift;
};

// Enough for a paste of a few lines; beyond it keys are refused with a beep,
// as a full type-ahead buffer does.
constexpr size_t kQueueLimit = 4096;

uint8_t g_table[kKeyTableBytes];
std::deque<QueuedByte> g_queue;
bool g_last_shift = false;
bool g_break_ignored = false;
int g_idle_streak = 0;

// One entry of the table that DOS holds at boot.
struct DefaultKey {
  int key;
  const char* label;   // five bytes; null for the editing keys
  const char* string;  // what the key types
};

constexpr DefaultKey kDefaults[] = {
    {0, " C1  ", "\x1bS"}, {1, " CU  ", "\x1bT"}, {2, " CA  ", "\x1bU"}, {3, " S1  ", "\x1bV"},
    {4, " SU  ", "\x1bW"}, {5, "VOID ", "\x1b" "E"}, {6, "NWL  ", "\x1bJ"}, {7, "INS  ", "\x1bP"},
    {8, "REP  ", "\x1bQ"}, {9, " ^Z  ", "\x1bZ"},
    {10, " C1  ", "\x1bS"}, {11, " CU  ", "\x1bT"}, {12, " CA  ", "\x1bU"}, {13, " S1  ", "\x1bV"},
    {14, " SU  ", "\x1bW"}, {15, "VOID ", "\x1b" "E"}, {16, "NWL  ", "\x1bJ"}, {17, "INS  ", "\x1bP"},
    {18, "REP  ", "\x1bQ"}, {19, " ^Z  ", "\x1bZ"},
    {20, nullptr, ""}, {21, nullptr, ""}, {22, nullptr, "\x1bP"}, {23, nullptr, "\x7f"},
    {24, nullptr, "\x0b"}, {25, nullptr, "\x08"}, {26, nullptr, "\x0c"}, {27, nullptr, "\x0a"},
    {28, nullptr, "\x1a"}, {29, nullptr, ""}, {30, nullptr, "\x1e"},
};

void push(uint8_t b, bool shift) {
  if (b == 0x03 && g_break_ignored) return;
  if (g_queue.size() >= kQueueLimit) {
    frontend().beep();
    return;
  }
  g_queue.push_back({b, shift});
}

// Milliseconds to the next whole second, so that an idle wait ends just as
// a clock on the screen has to move.
int ms_to_next_second() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int>(1000 - now.tv_nsec / 1000000) + 1;
}

}  // namespace

bool dos_input_status() {
  if (!g_queue.empty()) return true;
  frontend().pump_input(0);
  if (!g_queue.empty()) return true;
  // The program waits for the user: what it changed on images, and may
  // have reported as done, goes to the disk before the screen says so.
  image::sync_images();
  frontend().present();
  if (g_idle_streak++ > 0) frontend().pump_input(ms_to_next_second());
  return !g_queue.empty();
}

uint8_t dos_read_byte() {
  while (g_queue.empty()) dos_input_status();
  QueuedByte q = g_queue.front();
  g_queue.pop_front();
  g_last_shift = q.shift;
  g_idle_streak = 0;
  return q.byte;
}

uint8_t bios_shift_state() { return g_last_shift ? 1 : 0; }

void dos_read_key_table(int ax, uint8_t* buffer) {
  if (ax == 0) {
    std::memcpy(buffer, g_table, kKeyTableBytes);
  } else if (ax >= 1 && ax <= kKeyCount) {
    std::memcpy(buffer, g_table + key_slot_offset(ax - 1), key_slot_size(ax - 1));
  }
}

void dos_write_key_table(int ax, const uint8_t* buffer) {
  if (ax == 0) {
    std::memcpy(g_table, buffer, kKeyTableBytes);
  } else if (ax >= 1 && ax <= kKeyCount) {
    std::memcpy(g_table + key_slot_offset(ax - 1), buffer, key_slot_size(ax - 1));
  }
}

void reset_key_table() {
  std::memset(g_table, 0, sizeof g_table);
  for (const auto& d : kDefaults) {
    uint8_t* s = g_table + key_slot_offset(d.key);
    int at = 0;
    if (d.label) {
      s[at++] = 0xFE;
      std::memcpy(s + at, d.label, 5);
      at += 5;
    }
    std::memcpy(s + at, d.string, std::strlen(d.string));
  }
}

void type_key(PcKey key, bool shift) {
  int k = static_cast<int>(key);
  if (shift && k < 10) k += 10;
  const uint8_t* s = g_table + key_slot_offset(k);
  int size = key_slot_size(k);
  int at = (size == 16 && s[0] == 0xFE) ? 6 : 0;
  for (; at < size && s[at]; ++at) push(s[at], shift);
}

void type_bytes(const uint8_t* bytes, size_t n, bool shift) {
  for (size_t i = 0; i < n; ++i) push(bytes[i], shift);
}

void type_unicode(char32_t cp) {
  int code = unicode_to_cp932(cp);
  if (code < 0) {
    frontend().beep();
    return;
  }
  if (code > 0xFF) push(static_cast<uint8_t>(code >> 8), false);
  push(static_cast<uint8_t>(code & 0xFF), false);
}

bool dos_input_status_peek() { return !g_queue.empty(); }

void ignore_break() {
  g_break_ignored = true;
  signal(SIGINT, SIG_IGN);
}

void reset_keyboard() {
  reset_key_table();
  g_queue.clear();
  g_last_shift = false;
  g_break_ignored = false;
  g_idle_streak = 0;
  set_key_map(nullptr);
}

}  // namespace platform
