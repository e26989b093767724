// The host side of disk images: the image file, opened once per process
// however many drives use it and locked against other processes while it is
// open, and the plain host files of its write-ahead journal. The only image
// file that calls POSIX.
//
// A writable image holds an exclusive lock on its open file description
// (fcntl), a read-only one a shared lock, so that another process holding
// the other kind makes the open fail. suspend_images() lets every lock go
// while another program runs (the shell escape); each volume takes its
// lock again at its next call.
//
// An image counts as read-only when its owner may not write it (so that it
// holds for root too, as for host files) or the file system is read-only.
// That is decided again before each call that writes (refresh_write_access),
// so that a chmod takes effect in a running program.
//
// Another program may write the image while we hold it (emulators and
// mtools take no lock): what the file's size and times were after our own
// last write is kept, and a call that finds them changed (image_changed)
// moves `lock_epoch` on, so that every volume of the image forgets what it
// cached.
//
// For the fault tests every write and flush of these files can be made to
// fail with an errno, or to kill the process, after a given number of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct stat;

namespace platform::image {

// A plain host file. Every call returns 0 or the host errno.
class HostFile {
 public:
  HostFile() = default;
  ~HostFile();
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;

  // An existing regular file, for reading or for reading and writing
  // (anything else, a FIFO or a device, is EINVAL, and never waited for).
  int open_existing(const std::string& path, bool write);
  // A new regular file, or an existing one emptied, for writing.
  int create(const std::string& path);
  void close();
  bool is_open() const { return fd_ >= 0; }

  // Reads up to n bytes (fewer only at the end of the file).
  int read_at(uint64_t offset, void* out, size_t n, size_t* done) const;
  // Writes all n bytes or fails.
  int write_at(uint64_t offset, const void* in, size_t n);
  // Flushes the data and what is needed to read it back.
  int sync();
  int size(uint64_t* bytes) const;
  // Cuts the file (or extends it with zeros) to `bytes`.
  int truncate(uint64_t bytes);

  // Locks: shared or exclusive over the whole file, without waiting. EAGAIN
  // when another process holds a lock that conflicts; *writer then says
  // whether that lock is an exclusive one.
  int lock(bool exclusive, bool* writer);
  void unlock();

  // Device and inode, to tell two paths of one file apart from two files.
  int identity(unsigned long long* device, unsigned long long* inode) const;
  int stat_of(struct stat* st) const;
  void swap(HostFile& other);

 private:
  int fd_ = -1;
  std::string path_;  // as opened (for the change recorder of the tests)
};

// What shows that a file changed, and whether its owner may write it.
struct FileFacts {
  uint64_t size = 0;
  int64_t mtime_ns = 0;
  int64_t ctime_ns = 0;
  bool owner_writable = false;
  bool operator==(const FileFacts& o) const {
    return size == o.size && mtime_ns == o.mtime_ns && ctime_ns == o.ctime_ns;
  }
};
int file_facts(const HostFile& file, FileFacts* facts);

// Removes a host file: 0, or the errno (a missing file counts as removed).
int remove_host_file(const std::string& path);
// Flushes the directory that holds a path, so that a file created there stays.
int sync_directory_of(const std::string& path);
// Whether a path names an existing file of any kind; `regular` says
// whether it is a plain file (may be null).
bool host_path_exists(const std::string& path, bool* regular = nullptr);
// Whether a path names the file that is open as `file`.
bool host_path_is(const std::string& path, const HostFile& file);

class Journal;

// The image file of one host path, shared by every volume of it in the
// process, with its journal.
struct ImageHost {
  ImageHost();
  ~ImageHost();
  ImageHost(const ImageHost&) = delete;
  ImageHost& operator=(const ImageHost&) = delete;

  std::string path;          // as the caller named it (for messages)
  std::string journal_path;  // beside the file that the path leads to
  HostFile file;
  bool writable = false;     // the owner may write it (decided again before each write)
  bool file_writable = false;  // `file` is open for writing
  bool locked = false;       // holds its lock (not while suspended)
  uint64_t lock_epoch = 0;   // moves on each time the lock is taken, or another program wrote the file
  bool recovered = false;    // what an earlier writer left has been looked for
  uint64_t size = 0;         // bytes
  FileFacts seen;            // after our own last write
  unsigned long long device = 0;
  unsigned long long inode = 0;
  std::unique_ptr<Journal> journal;
};

enum class HostOpen { kOk, kCannotOpen, kLocked };

// Opens the image file of a host path, or shares the one already open in
// this process, and takes its lock. A failure fills `message` (naming the
// file) and says why.
HostOpen open_image_host(const char* path, std::shared_ptr<ImageHost>* out, std::string* message);

// Takes an image's lock again after suspend_images: kOk or kLocked (message filled).
HostOpen relock_image(ImageHost* image, std::string* message);

// Decides write protection again (the owner's write bit may have changed):
// an image that became writable is opened for writing, and its lock made
// exclusive. 0, or kLocked when another process holds it meanwhile.
HostOpen refresh_write_access(ImageHost* image, std::string* message);

// Whether the file changed since `seen` was taken (another program wrote
// it); takes the new facts either way.
bool image_changed(ImageHost* image);
// Takes the facts of the file after our own writes.
void note_own_writes(ImageHost* image);

// Lets go of the locks (and the journals) of every open image while
// another program runs; each journal is checkpointed first, so that the
// image holds every change.
void suspend_images();
// Checkpoints the journal of every open image: every change made so far is
// in the image and on the disk (the programs call it when they wait for the
// user, so that whatever they reported as done is durable).
void sync_images();

// --- fault tests -------------------------------------------------------------

// After `after` more writes and flushes of host image and journal files, the
// next one fails with `error`, or kills the process with SIGKILL when `kill`
// is set (having written the first half of its bytes first when `torn` is
// set, cut at a multiple of 512 bytes, as a disk tears a write).
// `after` < 0 switches faults off.
struct IoFault {
  long after = -1;
  int error = 5;  // EIO
  bool kill = false;
  bool torn = false;
};
void set_io_fault(const IoFault& fault);
// How many writes and flushes have been made so far.
long io_operations();

// Every change made to the host files of images, in order, for the crash
// tests that build what a power cut may leave of them.
struct HostChange {
  enum Kind { kWrite, kSync, kTruncate, kCreate, kRemove, kSyncDirectory } kind;
  std::string path;     // of the file (kSyncDirectory: of a file in that directory)
  uint64_t offset = 0;  // kWrite: where the bytes go; kTruncate: the new size
  std::string bytes;    // kWrite
};
// Records into `changes` from now on; null stops.
void record_host_changes(std::vector<HostChange>* changes);

}  // namespace platform::image
