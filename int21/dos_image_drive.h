// The drive backend of disk images: a drive letter mapped to an image file
// ("A=/srv/pc98/main.hdi" in ZORVA_DRIVES, "A=/srv/pc98/main.hdi#2" for its
// partition 2, "A=/srv/pc98/games.d88@3" for the third disk of a D88 file
// that holds several), whose FAT volume (image_volume.h) holds the drive.
//
// - The image is opened when the drive is mapped, and kept open for the
//   run. When it cannot be (not an image, locked by another process, a
//   journal that cannot be put back, no such partition), message() says
//   why, naming the file, and reason() says it in a word; the drive is then
//   not ready: each call fails with the not-ready critical error after
//   trying the image again, so that an image that another program let go
//   becomes ready. Each such failure is noted (note_not_ready) for the
//   program that tells the user why. A mapping whose "@N" or "#N" is
//   malformed is never tried: the drive stays not ready, and the message
//   names the mapping.
// - Each letter has its own current directory (the short names of its
//   directories); letters mapped to the same partition share one volume.
//   A directory that is the current one of such a letter, or holds it,
//   cannot be removed or renamed.
// - Paths: the current directory joined with the DOS path, from the
//   volume's root; the volume takes "." and ".." (never above the root)
//   and names in either letter case, short or long.
// - Results: the volume's DOS errors; write protect, not ready, read and
//   write faults are raised as critical errors of the drive.
// - The host: an image drive has no host files. host_path fails with
//   kInvalidFunction; a message names the DOS path and the image
//   ("A:\ZORVA\ZORVA.CNF in /srv/pc98/main.hdi"); another program (the shell
//   escape) starts in the directory that holds the image file.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "diskimage/image_volume.h"
#include "int21/dos.h"
#include "int21/dos_drive.h"

namespace platform::dos {

// An image's volume, shared by the letters mapped to its partition.
struct ImageMount {
  std::unique_ptr<image::Volume> volume;
  uint64_t serial = 0;  // tells its files from another volume's (FileId)
};

class ImageDrive final : public DriveBackend {
 public:
  // Maps drive `letter` (0 = A:) to partition `partition` (0: the first FAT
  // one) of disk `disk` (0: the first) of an image, opening it.
  ImageDrive(int letter, std::string image, int disk, int partition);
  // A drive whose mapping cannot be used: never ready, for `message`.
  ImageDrive(int letter, std::string mapping, std::string message);
  ~ImageDrive() override;

  // Why the drive is not ready ("" when it is), and in a word.
  const std::string& message() const { return message_; }
  NotReady reason() const { return reason_; }

  int make_dir(const char* path) override;
  int remove_dir(const char* path) override;
  int change_dir(const char* path) override;
  int current_dir(int drive, NameForm form, std::string* out) override;
  int remove(const char* path) override;
  int rename(const char* from, const char* to) override;
  int get_attributes(const char* path, int* attributes) override;
  int set_attributes(const char* path, int attributes) override;
  int file_id(const char* path, FileId* id) override;

  int host_path(const char* path, std::string* out) override;
  int message_path(const char* path, std::string* out) override;
  int program_dir(int drive, std::string* out) override;

  int create(const char* path, int attributes, bool must_be_new, int* file) override;
  int open(const char* path, int mode, int* file) override;
  int close(int file) override;
  int abandon(int file) override;
  int commit(int file) override;
  int read(int file, void* buffer, int n, int* done) override;
  int write(int file, const void* buffer, int n, int* done) override;
  int seek(int file, long offset, int from, long* position) override;
  int get_file_time(int file, uint16_t* date, uint16_t* time) override;
  int set_file_time(int file, uint16_t date, uint16_t time) override;

  int search(const char* pattern, NameRule rule, bool label, SearchSet* set) override;
  int free_space(int drive, FreeSpace* space) override;
  int ext_free_space(int drive, DiskCounts* counts) override;
  int volume_info(int drive, VolumeFacts* facts) override;

 private:
  bool open_volume();
  // Fails a call as not ready: noted, and raised as the critical error.
  int not_ready(Access access);
  // The volume, opened again when it was not: 0, or the not-ready critical error.
  int ready(Access access, image::Volume** volume);
  // A volume call's result as the DOS call's (critical errors raised).
  int result(int rc, Access access);
  // The path inside the volume that a DOS path names.
  int inside(const char* path, std::string* out);
  // A volume call on the path inside the volume that a DOS path names, the
  // volume made ready for `access` first; its result as the DOS call's.
  int on_path(const char* path, Access access, const std::function<int(image::Volume&, const std::string&)>& call);
  // The short names of the directory a DOS path names, from the root.
  int directory_names(image::Volume& v, const char* path, std::vector<std::string>* names);
  // Whether a directory (its short names) is, or holds, the current
  // directory of a letter that shares this drive's volume.
  bool holds_current_dir(const std::vector<std::string>& names) const;
  int fits_current_dir(image::Volume& v, const std::vector<std::string>& names);
  int long_form(image::Volume& v, const std::vector<std::string>& names, std::string* out);
  // The search of the volume label: the label when the pattern is in the root.
  int label_entry(image::Volume& v, bool in_root, SearchSet* set);

  int letter_;
  std::string image_;  // as the mapping named it
  int disk_ = 0;
  int partition_ = 0;
  bool refused_ = false;  // the mapping itself cannot be used
  std::string message_;
  NotReady reason_ = NotReady::kReady;
  std::shared_ptr<ImageMount> mount_;
};

}  // namespace platform::dos
