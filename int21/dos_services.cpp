// The DOS calls on paths and handles (dos.h), each passed to the backend of
// its drive (dos_drive.h), and the process's handles.
//
// Handles 0-4 belong to the standard devices; the process has 20 handles,
// as DOS gives it by default. A handle keeps its backend (and with it an
// image drive's volume) for as long as it is open, whatever the drive map
// does meanwhile. As DOS does, a call that needs a handle takes one before
// it looks at the path.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "int21/dos.h"
#include "int21/dos_drive.h"
#include "int21/dos_drives.h"
#include "int21/dos_errors.h"
#include "int21/dos_held_names.h"
#include "int21/dos_host_drive.h"
#include "int21/dos_image_drive.h"

namespace platform::dos {

namespace {

constexpr int kHandleCount = 20;
constexpr int kFirstFileHandle = 5;

struct Handle {
  std::shared_ptr<DriveBackend> backend;  // null while the handle is free
  int file = -1;
};

Handle g_handles[kHandleCount];

Handle* handle_of(int handle) {
  if (handle < kFirstFileHandle || handle >= kHandleCount || !g_handles[handle].backend) return nullptr;
  return &g_handles[handle];
}

int free_handle() {
  for (int h = kFirstFileHandle; h < kHandleCount; ++h) {
    if (!g_handles[h].backend) return h;
  }
  return -1;
}

// The backend of a drive, without giving the held names (a create looks
// for its own name among them).
std::shared_ptr<DriveBackend> backend_at(int drive) {
  if (drive >= 0 && drive < kDriveCount && drive_at(drive).image) return drive_at(drive).image;
  return host_drive();
}

// Takes a handle for a file that the backend of the path's drive opens or
// creates; an open gives the held names first, a create only when it
// meets one.
template <typename OpenIt>
int open_handle(const char* path, bool creates, int* handle, OpenIt open_it) {
  int h = free_handle();
  if (h < 0) return fail(kTooManyOpenFiles);
  int drive = drive_of_path(path);
  std::shared_ptr<DriveBackend> backend = creates ? backend_at(drive) : backend_of_drive(drive);
  int file;
  if (int rc = open_it(*backend, &file)) return rc;
  g_handles[h] = Handle{std::move(backend), file};
  *handle = h;
  return 0;
}

// Lets a handle go before its backend finishes with the file.
Handle take_handle(Handle* h) {
  Handle taken = std::move(*h);
  *h = Handle();
  return taken;
}

DriveBackend& backend_of(const char* path) { return *backend_of_drive(drive_of_path(path)); }

// Copies text with its NUL into a buffer of `size` bytes; false when it does not fit.
bool copy_out(const std::string& text, char* out, size_t size) {
  if (text.size() + 1 > size) return false;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return true;
}

// The drive of a 47h/7147h/36h drive number (0 = current, 1 = A:), or -1.
int drive_of_number(int number) {
  int d = number == 0 ? current_drive() : number - 1;
  return d >= 0 && d < kDriveCount && drive_at(d).mapped ? d : -1;
}

int current_dir_text(int number, NameForm form, size_t limit, char* out) {
  out[0] = 0;
  int d = drive_of_number(number);
  if (d < 0) return fail(kInvalidDrive);
  std::string text;
  if (int rc = backend_of_drive(d)->current_dir(d, form, &text)) return rc;
  if (text.size() > limit) return fail(kPathNotFound);
  copy_out(text, out, limit + 1);
  return 0;
}

// The drive letter of a root such as "A:\" (0 = A:), or -1.
int drive_of_root(const char* root) {
  if (!root || !root[0] || root[1] != ':') return -1;
  int d = (root[0] | 0x20) - 'a';
  return d >= 0 && d < kDriveCount ? d : -1;
}

void put32(uint8_t* p, uint64_t v) {
  uint32_t x = v > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(x >> (8 * i));
}

}  // namespace

const std::shared_ptr<HostDrive>& host_drive() {
  static const std::shared_ptr<HostDrive> drive = std::make_shared<HostDrive>();
  return drive;
}

std::shared_ptr<DriveBackend> backend_of_drive(int drive) {
  give_held_names();
  return backend_at(drive);
}

int drive_of_path(const char* path) {
  if (path[0] && path[1] == ':') {
    int letter = (path[0] | 0x20) - 'a';
    return letter >= 0 && letter < kDriveCount ? letter : -1;
  }
  return current_drive();
}

// --- directories and names ---------------------------------------------------

int make_dir(const char* path) { return backend_of(path).make_dir(path); }
int remove_dir(const char* path) { return backend_of(path).remove_dir(path); }
int change_dir(const char* path) { return backend_of(path).change_dir(path); }

int get_current_dir(int drive, char* out) { return current_dir_text(drive, NameForm::Short, kMaxShortDir, out); }

int lfn_get_current_dir(int drive, char* out) {
  return current_dir_text(drive, NameForm::Long, kMaxLongDir, out);
}

int remove(const char* path) { return backend_of(path).remove(path); }

int rename(const char* from, const char* to) {
  int from_drive = drive_of_path(from);
  std::shared_ptr<DriveBackend> backend = backend_of_drive(from_drive);
  if (backend != backend_of_drive(drive_of_path(to))) return fail(kNotSameDevice);
  return backend->rename(from, to);
}

int get_attributes(const char* path, int* attributes) { return backend_of(path).get_attributes(path, attributes); }
int set_attributes(const char* path, int attributes) { return backend_of(path).set_attributes(path, attributes); }

bool same_file(const char* a, const char* b) {
  FileId ia;
  FileId ib;
  return backend_of(a).file_id(a, &ia) == 0 && backend_of(b).file_id(b, &ib) == 0 && ia == ib;
}

int host_path(const char* dos_path, char* out, size_t size) {
  std::string host;
  if (int rc = backend_of(dos_path).host_path(dos_path, &host)) return rc;
  return copy_out(host, out, size) ? 0 : fail(kPathNotFound);
}

int host_path_for_message(const char* dos_path, char* out, size_t size) {
  std::string host;
  if (int rc = backend_of(dos_path).message_path(dos_path, &host)) return rc;
  return copy_out(host, out, size) ? 0 : fail(kPathNotFound);
}

int program_dir(char* out, size_t size) {
  std::string dir;
  int d = current_drive();
  if (int rc = backend_of_drive(d)->program_dir(d, &dir)) return rc;
  return copy_out(dir, out, size) ? 0 : fail(kPathNotFound);
}

// --- handles -------------------------------------------------------------------

int create(const char* path, int attributes, int* handle) {
  return open_handle(path, true, handle, [&](DriveBackend& b, int* file) { return b.create(path, attributes, false, file); });
}

int create_new(const char* path, int attributes, int* handle) {
  return open_handle(path, true, handle, [&](DriveBackend& b, int* file) { return b.create(path, attributes, true, file); });
}

int open(const char* path, int mode, int* handle) {
  return open_handle(path, false, handle, [&](DriveBackend& b, int* file) { return b.open(path, mode, file); });
}

int close(int handle) {
  Handle* h = handle_of(handle);
  if (!h) return fail(kInvalidHandle);
  Handle closing = take_handle(h);
  return closing.backend->close(closing.file);
}

int abandon(int handle) {
  Handle* h = handle_of(handle);
  if (!h) return fail(kInvalidHandle);
  Handle closing = take_handle(h);
  return closing.backend->abandon(closing.file);
}

int commit(int handle) {
  Handle* h = handle_of(handle);
  return h ? h->backend->commit(h->file) : fail(kInvalidHandle);
}

int read(int handle, void* buffer, int n, int* done) {
  *done = 0;
  Handle* h = handle_of(handle);
  return h ? h->backend->read(h->file, buffer, n, done) : fail(kInvalidHandle);
}

int write(int handle, const void* buffer, int n, int* done) {
  *done = 0;
  Handle* h = handle_of(handle);
  return h ? h->backend->write(h->file, buffer, n, done) : fail(kInvalidHandle);
}

int seek(int handle, long offset, int from, long* position) {
  Handle* h = handle_of(handle);
  return h ? h->backend->seek(h->file, offset, from, position) : fail(kInvalidHandle);
}

int get_file_time(int handle, uint16_t* date, uint16_t* time) {
  Handle* h = handle_of(handle);
  return h ? h->backend->get_file_time(h->file, date, time) : fail(kInvalidHandle);
}

int set_file_time(int handle, uint16_t date, uint16_t time) {
  Handle* h = handle_of(handle);
  return h ? h->backend->set_file_time(h->file, date, time) : fail(kInvalidHandle);
}

int disk_reset() { return give_held_names_and_report(); }

// --- disks -----------------------------------------------------------------------

int free_space(int drive, FreeSpace* space) {
  *space = FreeSpace{0xFFFF, 0, 0, 0};  // AX = FFFFh on failure
  int d = drive == 0 ? current_drive() : drive - 1;
  FreeSpace figures;
  if (int rc = backend_of_drive(d)->free_space(d, &figures)) return rc;
  *space = figures;
  return 0;
}

int ext_free_space(const char* root, uint8_t* record, int size) {
  if (size < 44) return fail(kInvalidFunction);
  int d = drive_of_root(root);
  if (d < 0) return fail(kInvalidDrive);
  DiskCounts c;
  if (int rc = backend_of_drive(d)->ext_free_space(d, &c)) return rc;
  std::memset(record, 0, 44);
  record[0] = 44;  // size of the record; version 0
  put32(record + 4, c.sectors_per_cluster);
  put32(record + 8, c.bytes_per_sector);
  put32(record + 12, c.available_clusters);
  put32(record + 16, c.total_clusters);
  put32(record + 20, c.available_sectors);
  put32(record + 24, c.total_sectors);
  put32(record + 28, c.available_units);
  put32(record + 32, c.total_units);
  return 0;
}

int lfn_volume_info(const char* root, char* fs_name, int fs_name_size, int* flags, int* max_name,
                    int* max_path) {
  int d = drive_of_root(root);
  if (d < 0) return fail(kInvalidDrive);
  VolumeFacts facts;
  if (int rc = backend_of_drive(d)->volume_info(d, &facts)) return rc;
  if (fs_name && fs_name_size > 0) {
    size_t n = std::min(std::strlen(facts.fs_name), static_cast<size_t>(fs_name_size) - 1);
    std::memset(fs_name, 0, static_cast<size_t>(fs_name_size));
    std::memcpy(fs_name, facts.fs_name, n);
  }
  *flags = facts.flags;
  *max_name = facts.max_name;
  *max_path = facts.max_path;
  return 0;
}

const char* drive_message(int drive) {
  if (drive < 0 || drive >= kDriveCount) return "";
  if (!drive_at(drive).image) return host_drive_message(drive);
  return drive_at(drive).image->message().c_str();
}

}  // namespace platform::dos
