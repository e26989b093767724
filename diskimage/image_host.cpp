// Host files of disk images: plain reads, writes and flushes, the lock, the
// one shared open file per image, and the fault switch of the tests.
#include "diskimage/image_host.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <utility>

#include "diskimage/image_journal.h"

namespace platform::image {

namespace {

// One switch for the whole process: image files, journals and directory flushes all count against
// it. It starts with `after` at -1, which is off.
IoFault g_fault;
long g_operations = 0;
std::vector<HostChange>* g_changes = nullptr;

// Called only after the host call succeeded, so a failed operation leaves no entry.
void record(HostChange::Kind kind, const std::string& path, uint64_t offset = 0, const void* in = nullptr,
            size_t n = 0) {
  if (!g_changes) return;
  g_changes->push_back({kind, path, offset, in ? std::string(static_cast<const char*>(in), n) : std::string()});
}

// Counts one write or flush; the fault, when it is due: its errno, or 0.
int fault_due(int fd, uint64_t offset, const void* in, size_t n) {
  // Counted even while faults are off, so that a test can measure a run with io_operations()
  // before choosing where to fail.
  ++g_operations;
  if (g_fault.after < 0) return 0;
  // With `after` at 2, two operations pass (2 to 1, 1 to 0) and the third finds 0 and gets the
  // fault.
  if (g_fault.after-- > 0) return 0;
  if (g_fault.kill) {
    // Half the bytes, rounded down to whole 512-byte blocks: 4096 gives 2048, 1536 gives 512, and
    // 512 gives 0, so a single block is never torn.
    size_t torn = n / 2 / 512 * 512;
    if (g_fault.torn && in && torn > 0) {
      ssize_t ignored = ::pwrite(fd, in, torn, static_cast<off_t>(offset));
      (void)ignored;
    }
    ::kill(::getpid(), SIGKILL);
  }
  // The fault strikes once; what follows goes through until set_io_fault arms it again.
  g_fault.after = -1;
  return g_fault.error;
}

using Key = std::pair<unsigned long long, unsigned long long>;
// Weak pointers, so that the table keeps no image open: the file closes when its last user lets
// go. The key is device and inode, so links and different spellings of a path meet in one entry.
std::map<Key, std::weak_ptr<ImageHost>>& open_images() {
  static std::map<Key, std::weak_ptr<ImageHost>> images;
  return images;
}

// Symbolic links are resolved, so that openers coming through different links agree on one journal
// name. A path that cannot be resolved is used as given.
std::string real_path_of(const char* path) {
  char resolved[PATH_MAX];
  return ::realpath(path, resolved) ? std::string(resolved) : std::string(path);
}

// Read-only when the owner may not write it, or it cannot be opened for writing.
int open_image_file(const char* path, HostFile* file, bool* writable) {
  struct stat st;
  if (::stat(path, &st) != 0) return errno;
  if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  *writable = (st.st_mode & S_IWUSR) != 0;
  if (*writable) {
    int rc = file->open_existing(path, true);
    if (rc == 0) return 0;
    // Only these three errors mean that writing is refused, and lead to a second try for reading.
    // Any other one is a real failure and goes back to the caller.
    if (rc != EROFS && rc != EACCES && rc != EPERM) return rc;
    *writable = false;
  }
  return file->open_existing(path, false);
}

// Whether the owner may write the file now.
bool owner_may_write(const HostFile& file) {
  FileFacts facts;
  return file_facts(file, &facts) == 0 && facts.owner_writable;
}

std::string locked_message(const char* path, bool writer) {
  return std::string(path) + (writer ? ": the image is locked for writing by another process"
                                     : ": the image is in use by another process");
}

}  // namespace

ImageHost::ImageHost() : journal(std::make_unique<Journal>(this)) {}
// The journal goes first, while the file and paths that it reaches through its pointer to this
// image still exist.
ImageHost::~ImageHost() { journal.reset(); }

HostFile::~HostFile() { close(); }

// Opens without waiting (a FIFO would wait for its other end), and keeps
// only a regular file.
int open_regular(const std::string& path, int flags, int* out) {
  // O_CLOEXEC matters for the lock too: it belongs to the open file description, and a descriptor
  // inherited by another program would keep it held.
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) return errno;
  struct stat st;
  // Asked of the descriptor, not of the path, so the answer is about the very file that was
  // opened.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return EINVAL;
  }
  *out = fd;
  return 0;
}

// Whatever was open is closed first. If the open fails, fd_ stays -1, because open_regular sets it
// only on success.
int HostFile::open_existing(const std::string& path, bool write) {
  close();
  path_ = path;
  return open_regular(path, write ? O_RDWR : O_RDONLY, &fd_);
}

int HostFile::create(const std::string& path) {
  close();
  path_ = path;
  int err = open_regular(path, O_RDWR | O_CREAT | O_TRUNC, &fd_);
  if (err == 0) record(HostChange::kCreate, path);
  return err;
}

int HostFile::stat_of(struct stat* st) const { return ::fstat(fd_, st) == 0 ? 0 : errno; }

// A lock follows its descriptor to the other object; refresh_write_access relies on this.
void HostFile::swap(HostFile& other) {
  std::swap(fd_, other.fd_);
  std::swap(path_, other.path_);
}

void HostFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Reading past the end is no error: it returns 0 with a short *done, so callers must compare *done
// with n.
int HostFile::read_at(uint64_t offset, void* out, size_t n, size_t* done) const {
  *done = 0;
  char* p = static_cast<char*>(out);
  while (*done < n) {
    ssize_t got = ::pread(fd_, p + *done, n - *done, static_cast<off_t>(offset + *done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) break;
    *done += static_cast<size_t>(got);
  }
  return 0;
}

int HostFile::write_at(uint64_t offset, const void* in, size_t n) {
  // The fault comes before any byte is written, so an injected errno leaves the file as it was.
  if (int err = fault_due(fd_, offset, in, n)) return err;
  const char* p = static_cast<const char*>(in);
  size_t put = 0;
  while (put < n) {
    ssize_t r = ::pwrite(fd_, p + put, n - put, static_cast<off_t>(offset + put));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return errno;
    // A write that makes no progress would otherwise loop for ever.
    if (r == 0) return EIO;
    put += static_cast<size_t>(r);
  }
  record(HostChange::kWrite, path_, offset, in, n);
  return 0;
}

int HostFile::sync() {
  if (int err = fault_due(fd_, 0, nullptr, 0)) return err;
  if (::fdatasync(fd_) != 0) return errno;
  record(HostChange::kSync, path_);
  return 0;
}

int HostFile::size(uint64_t* bytes) const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return errno;
  *bytes = static_cast<uint64_t>(st.st_size);
  return 0;
}

int HostFile::truncate(uint64_t bytes) {
  if (int err = fault_due(fd_, 0, nullptr, 0)) return err;
  if (::ftruncate(fd_, static_cast<off_t>(bytes)) != 0) return errno;
  record(HostChange::kTruncate, path_, bytes);
  return 0;
}

int file_facts(const HostFile& file, FileFacts* facts) {
  struct stat st;
  if (int err = file.stat_of(&st)) return err;
  facts->size = static_cast<uint64_t>(st.st_size);
  // Seconds and nanoseconds in one number: 2 s and 5 ns give 2000000005. ctime is kept as well
  // because a program can set mtime back to an old value.
  facts->mtime_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  facts->ctime_ns = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  facts->owner_writable = (st.st_mode & S_IWUSR) != 0;
  return 0;
}

int HostFile::lock(bool exclusive, bool* writer) {
  *writer = false;
  // Zeroed because these lock calls require l_pid to be 0, and because l_len 0 covers the file to
  // its end, however far it grows.
  struct flock fl = {};
  fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
  fl.l_whence = SEEK_SET;
  if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) return 0;
  int err = errno;
  if (err != EAGAIN && err != EACCES) return err;
  struct flock probe = {};
  probe.l_type = exclusive ? F_WRLCK : F_RDLCK;
  probe.l_whence = SEEK_SET;
  // The probe is overwritten with the conflicting lock, or with F_UNLCK when that one has gone
  // meanwhile; *writer then stays false.
  if (::fcntl(fd_, F_OFD_GETLK, &probe) == 0) *writer = probe.l_type == F_WRLCK;
  return EAGAIN;
}

void HostFile::unlock() {
  struct flock fl = {};
  fl.l_type = F_UNLCK;
  fl.l_whence = SEEK_SET;
  ::fcntl(fd_, F_OFD_SETLK, &fl);
}

int HostFile::identity(unsigned long long* device, unsigned long long* inode) const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return errno;
  *device = st.st_dev;
  *inode = st.st_ino;
  return 0;
}

int remove_host_file(const std::string& path) {
  if (::unlink(path.c_str()) == 0) {
    record(HostChange::kRemove, path);
    return 0;
  }
  return errno == ENOENT ? 0 : errno;
}

int sync_directory_of(const std::string& path) {
  size_t slash = path.rfind('/');
  // "a.img" gives ".", "/a.img" gives "/", and "/x/a.img" gives "/x".
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  if (int err = fault_due(fd, 0, nullptr, 0)) {
    ::close(fd);
    return err;
  }
  int rc = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  if (rc == 0) record(HostChange::kSyncDirectory, path);
  return rc == EINVAL ? 0 : rc;  // some file systems cannot flush a directory
}

bool host_path_exists(const std::string& path, bool* regular) {
  struct stat st;
  // lstat does not follow links: a symbolic link counts as existing, even a dangling one, and as
  // not regular.
  if (::lstat(path.c_str(), &st) != 0) return false;
  if (regular) *regular = S_ISREG(st.st_mode);
  return true;
}

bool host_path_is(const std::string& path, const HostFile& file) {
  struct stat st;
  unsigned long long device = 0;
  unsigned long long inode = 0;
  return ::stat(path.c_str(), &st) == 0 && file.identity(&device, &inode) == 0 && st.st_dev == device &&
         st.st_ino == inode;
}

HostOpen open_image_host(const char* path, std::shared_ptr<ImageHost>* out, std::string* message) {
  auto image = std::make_shared<ImageHost>();
  image->path = path;
  if (int err = open_image_file(path, &image->file, &image->writable)) {
    *message = std::string(path) + ": cannot be opened: " + std::strerror(err);
    return HostOpen::kCannotOpen;
  }
  if (int err = image->file.identity(&image->device, &image->inode)) {
    *message = std::string(path) + ": cannot be opened: " + std::strerror(err);
    return HostOpen::kCannotOpen;
  }
  Key key{image->device, image->inode};
  auto& images = open_images();
  // Dropped before the search, since the host may give the inode number of a deleted file to a new
  // one.
  std::erase_if(images, [](const auto& entry) { return entry.second.expired(); });
  auto found = images.find(key);
  if (found != images.end()) {
    // The file just opened closes on return. Locks by open file description survive that, whereas
    // ordinary POSIX locks of the process would be lost when any descriptor of the file closes.
    if (auto shared = found->second.lock()) {
      *out = shared;
      return HostOpen::kOk;
    }
  }
  // Taken before the lock, so a write by another program in between still shows up in
  // image_changed.
  if (int err = file_facts(image->file, &image->seen)) {
    *message = std::string(path) + ": cannot be opened: " + std::strerror(err);
    return HostOpen::kCannotOpen;
  }
  image->size = image->seen.size;
  image->file_writable = image->writable;
  image->journal_path = real_path_of(path) + ".journal";
  if (HostOpen rc = relock_image(image.get(), message); rc != HostOpen::kOk) return rc;
  // Entered only once relock_image has succeeded, so a refused image is never shared.
  images[key] = image;
  *out = image;
  return HostOpen::kOk;
}

HostOpen relock_image(ImageHost* image, std::string* message) {
  if (image->locked) return HostOpen::kOk;
  bool writer = false;
  // The kind of lock follows how the descriptor was opened, not `writable`: an exclusive lock
  // needs a descriptor open for writing.
  int err = image->file.lock(image->file_writable, &writer);
  if (err == EAGAIN) {
    *message = locked_message(image->path.c_str(), writer);
    return HostOpen::kLocked;
  }
  // A file system without locks leaves the image unlocked; it is used all the same.
  image->locked = true;
  // Others may have written while no lock was held, so the volumes must drop what they cached.
  ++image->lock_epoch;
  return HostOpen::kOk;
}

HostOpen refresh_write_access(ImageHost* image, std::string* message) {
  bool now = owner_may_write(image->file);
  if (now == image->writable) return HostOpen::kOk;
  // An image that loses its write permission keeps its writable descriptor and exclusive lock, so
  // regaining it only flips the flag back.
  if (!now || image->file_writable) {
    image->writable = now;
    return HostOpen::kOk;
  }
  HostFile file;  // opened for writing anew, with the exclusive lock in place of the shared one
  // When the path cannot be opened or now leads to another file, the image simply stays read-only,
  // which is no error here.
  if (file.open_existing(image->path, true) != 0 || !host_path_is(image->path, image->file)) return HostOpen::kOk;
  bool writer = false;
  // The shared lock must go first: the two descriptors have separate open file descriptions, so
  // our own shared lock would refuse the exclusive one.
  image->file.unlock();
  if (file.lock(true, &writer) == EAGAIN) {
    image->file.lock(false, &writer);
    *message = locked_message(image->path.c_str(), writer);
    return HostOpen::kLocked;
  }
  // The old read-only descriptor is now in the local object and closes with it.
  image->file.swap(file);
  image->writable = true;
  image->file_writable = true;
  return HostOpen::kOk;
}

bool image_changed(ImageHost* image) {
  FileFacts now;
  if (file_facts(image->file, &now) != 0) return false;
  bool changed = !(now == image->seen);
  // A change is reported to one caller only, as the next comparison is with the new facts; the
  // other volumes learn of it from lock_epoch.
  image->seen = now;
  if (changed) {
    image->size = now.size;
    ++image->lock_epoch;
  }
  return changed;
}

// Needed after our own writes, or image_changed would take them for another program's and make
// every volume drop its cache.
void note_own_writes(ImageHost* image) {
  FileFacts now;
  if (file_facts(image->file, &now) == 0) image->seen = now;
}

void suspend_images() {
  for (auto& [key, weak] : open_images()) {
    if (auto image = weak.lock(); image && image->locked) {
      // Before the unlock, because closing the journal can write its changes into the image, which
      // needs the lock. The image file itself stays open for relock_image.
      image->journal->close();
      image->file.unlock();
      image->locked = false;
    }
  }
}

void sync_images() {
  for (auto& [key, weak] : open_images()) {
    // A suspended image is passed over: it holds no lock, and its journal was closed when it was
    // suspended.
    if (auto image = weak.lock(); image && image->locked) image->journal->checkpoint();
  }
}

void set_io_fault(const IoFault& fault) { g_fault = fault; }

long io_operations() { return g_operations; }

// The vector stays the caller's and must outlive the recording, since only its address is kept.
void record_host_changes(std::vector<HostChange>* changes) { g_changes = changes; }

}  // namespace platform::image
