// Copying one file with its time stamp. A target that is the source itself
// is refused before it could be emptied.
#include "installer/file_copy.h"

#include <memory>
#include <new>

#include "dos/file_copy.h"
#include "installer/retrying_call.h"
#include "installer/start_up.h"
#include "platform/clib.h"
#include "platform/dos.h"

namespace installer {

namespace {

namespace clib = platform::clib;

constexpr int kDefaultSize = 16384;

// Copies the bytes: kCopied, or kCopyShortWrite. A failed read ends the
// copy as the end of the file does.
int copy_bytes(int from, int to, char* buffer, int size, OnDiskError on_error) {
  for (;;) {
    int got = retrying_count([&] { return clib::read(from, buffer, static_cast<unsigned>(size)); }, size, on_error);
    if (got < 0) return kCopied;
    if (got > 0) {
      int put = retrying_count([&] { return clib::write(to, buffer, static_cast<unsigned>(got)); }, got, on_error);
      if (put != got) return kCopyShortWrite;
    }
    if (got < size || installer_ended()) return kCopied;
  }
}

// The source's date and time on the target: kCopied or kCopyTimeNotSet.
int copy_time(int from, int to, OnDiskError on_error) {
  uint32_t stamp = retrying_call([&] { return dos::get_file_time(from); },
                                 [](uint32_t t) { return t == 0xFFFFFFFFu; }, on_error);
  if (stamp == 0xFFFFFFFFu) return kCopyTimeNotSet;
  int rc = retrying_status([&] { return dos::set_file_time(to, stamp); }, on_error);
  return rc == 0 ? kCopied : kCopyTimeNotSet;
}

}  // namespace

int copy_file_retrying(const char* source, const char* target, int size, OnDiskError on_error) {
  if (size == 0) size = kDefaultSize;
  if (size < 0) return kCopyNoMemory;
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(size)]);
  if (!buffer) return kCopyNoMemory;
  int from = retrying_call([&] { return clib::open(source, platform::dos::kRead); },
                           [](int h) { return h < 0; }, on_error);
  if (from < 0) return kCopySourceNotOpened;
  int to = -1;
  if (!platform::dos::same_file(source, target)) {
    to = retrying_call([&] { return clib::creat(target); }, [](int h) { return h < 0; }, on_error);
  }
  if (to < 0) {
    retrying_status([&] { return clib::close(from); }, on_error);
    return kCopyTargetNotCreated;
  }
  int rc = copy_bytes(from, to, buffer.get(), size, on_error);
  if (rc == kCopied && !installer_ended()) rc = copy_time(from, to, on_error);
  retrying_status([&] { return clib::close(from); }, on_error);
  retrying_status([&] { return clib::close(to); }, on_error);
  return rc;
}

}  // namespace installer
