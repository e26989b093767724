// File copy through DOS handles, keeping the source's date and time.
#include "dos/file_copy.h"

#include <memory>
#include <new>

#include "int21/dos.h"

namespace dos {

namespace pd = platform::dos;

namespace {

constexpr int kDefaultBuffer = 16384;

// Copies the bytes; 0, or -4 when a write took fewer bytes than asked. A
// failing read ends the copy as the end of the file does.
int copy_bytes(int from, int to, char* buffer, int size) {
  for (;;) {
    int got = 0;
    if (pd::read(from, buffer, size, &got) != 0) return 0;
    int put = 0;
    if (got > 0 && (pd::write(to, buffer, got, &put) != 0 || put < got)) return -4;
    if (got < size) return 0;
  }
}

}  // namespace

uint32_t get_file_time(int handle) {
  uint16_t date;
  uint16_t time;
  if (pd::get_file_time(handle, &date, &time) != 0) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(date) << 16 | time;
}

int set_file_time(int handle, uint32_t date_time) {
  return pd::set_file_time(handle, static_cast<uint16_t>(date_time >> 16), static_cast<uint16_t>(date_time)) == 0
             ? 0
             : -1;
}

int copy_file(const char* source, const char* target, int buffer_size) {
  int size = buffer_size == 0 ? kDefaultBuffer : buffer_size;
  if (size < 0) return -1;
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(size)]);
  if (!buffer) return -1;
  int from;
  if (pd::open(source, pd::kRead | pd::kDenyNone, &from) != 0) return -2;
  int to;
  if (pd::same_file(source, target) || pd::create(target, 0, &to) != 0) {
    pd::close(from);
    return -3;
  }
  int rc = copy_bytes(from, to, buffer.get(), size);
  if (rc == 0) {
    uint32_t stamp = get_file_time(from);
    if (stamp == 0xFFFFFFFFu || set_file_time(to, stamp) != 0) rc = -5;
  }
  pd::close(from);
  // The close is where the bytes take the target's name (int21/dos.h):
  // one that fails has left the target as it was.
  if (pd::close(to) != 0 && rc == 0) rc = -4;
  return rc;
}

}  // namespace dos
