// Copying one file with its time stamp. A target that is the source itself
// is refused before it could be emptied. The target's bytes take its name
// at its close, which is therefore checked like every write.
#include "installer/retrying_copy.h"

#include <memory>
#include <new>

#include "dos/file_copy.h"
#include "installer/retrying_call.h"
#include "installer/start_up.h"
#include "int21/clib.h"
#include "int21/dos.h"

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
      if (put >= 0 && put < got) clib::errno_ref() = clib::kENOSPC;  // the library leaves errno as it was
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

int create_target(const char* target, bool fresh) {
  if (!fresh) return clib::creat(target);
  int handle;
  return clib::set_errno_from_dos(platform::dos::create_new(target, 0, &handle)) ? -1 : handle;
}

}  // namespace

int copy_file_retrying(const char* source, const char* target, int size, OnDiskError on_error, CopyTarget how) {
  if (size == 0) size = kDefaultSize;
  if (size < 0) return kCopyNoMemory;
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(size)]);
  if (!buffer) return kCopyNoMemory;
  int from = retrying_call([&] { return clib::open(source, platform::dos::kRead); },
                           [](int h) { return h < 0; }, on_error);
  if (from < 0) return kCopySourceNotOpened;
  int to = -1;
  if (!platform::dos::same_file(source, target)) {
    to = retrying_call([&] { return create_target(target, how.fresh); }, [](int h) { return h < 0; }, on_error);
  }
  if (to < 0) {
    retrying_status([&] { return clib::close(from); }, on_error);
    return kCopyTargetNotCreated;
  }
  int rc = copy_bytes(from, to, buffer.get(), size, on_error);
  if (rc == kCopied && !installer_ended()) rc = copy_time(from, to, on_error);
  // Whole bytes are kept (also without their time stamp); anything else,
  // and a copy the user quit, leaves the target as it was.
  bool keep = (rc == kCopied || rc == kCopyTimeNotSet) && !installer_ended();
  if (keep && how.flush && retrying_status([&] { return clib::commit(to); }, on_error) != 0) {
    keep = false;
    rc = kCopyShortWrite;
  }
  int failure = clib::last_errno();
  retrying_status([&] { return clib::close(from); }, on_error);
  if (!keep) {
    clib::abandon(to);
    clib::errno_ref() = failure;
    return rc == kCopied ? kCopyShortWrite : rc;
  }
  // The close gives the bytes the target's name; one that fails (once: the
  // handle is gone then) has left the target as it was.
  if (clib::close(to) != 0) return kCopyShortWrite;
  return rc;
}

}  // namespace installer
