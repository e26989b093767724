// Never a damaged image: each call is one transaction through the rollback
// journal, whatever fails and whenever the program is killed; a full host
// disk, a read-only image and an image locked by another process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "diskimage/image_host.h"
#include "diskimage/image_volume.h"
#include "int21/dos.h"
#include "tests/support/image_fixture.h"
#include "tests/support/mounts.h"

namespace {

namespace dos = platform::dos;
namespace img = platform::image;
using image_test::read_all;
using image_test::Scratch;
using image_test::write_all;

std::string pattern(size_t n, int seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('A' + (i * 7 + seed) % 26);
  return s;
}

const std::string kOldReadme = pattern(3000, 1);
const std::string kNewReadme = pattern(9000, 2);
const std::string kData = pattern(12000, 3);

bool exists(img::Volume& v, const std::string& path) {
  img::Entry e;
  return v.stat(path, &e) == 0;
}

// The calls that the fault tests make, each with what shows it was made.
struct Step {
  const char* what;
  std::function<int(img::Volume&)> run;
  std::function<bool(img::Volume&)> done;
  int needs = -1;  // the step that must be made before this one can be
};

std::string data_name(img::Volume& v) { return exists(v, "Data File.bin") ? "Data File.bin" : "DATA.BIN"; }

// The data file after either of the two writes in place, or both.
bool whole_data(const std::string& d) {
  for (bool patched : {false, true}) {
    for (bool end : {false, true}) {
      std::string expected = kData;
      if (patched) expected.replace(5000, 3000, std::string(3000, '#'));
      if (end) expected += std::string(2000, '\0') + "END";
      if (d == expected) return true;
    }
  }
  return false;
}

const std::vector<Step>& steps() {
  static const std::vector<Step> all = {
      {"replace README.TXT", [](img::Volume& v) { return write_all(v, "README.TXT", kNewReadme); },
       [](img::Volume& v) { return read_all(v, "README.TXT") == kNewReadme; }},
      {"make NEWDIR", [](img::Volume& v) { return v.make_dir("NEWDIR"); },
       [](img::Volume& v) { return exists(v, "NEWDIR"); }},
      {"make a directory with a long name", [](img::Volume& v) { return v.make_dir("NEWDIR\\Long Name Dir"); },
       [](img::Volume& v) { return exists(v, "NEWDIR\\Long Name Dir"); }, 1},
      {"rename to a long name", [](img::Volume& v) { return v.rename("DATA.BIN", "Data File.bin"); },
       [](img::Volume& v) { return exists(v, "Data File.bin"); }},
      {"delete", [](img::Volume& v) { return v.remove("OLD.TXT"); }, [](img::Volume& v) { return !exists(v, "OLD.TXT"); }},
      {"write over bytes in place",
       [](img::Volume& v) {
         int f;
         if (int rc = v.open_file(data_name(v), img::kModeReadWrite, &f)) return rc;
         uint32_t at;
         uint32_t done;
         v.seek(f, 5000, img::kSeekStart, &at);
         int rc = v.write(f, std::string(3000, '#').data(), 3000, &done);
         int closed = v.close(f);
         return rc ? rc : closed;
       },
       [](img::Volume& v) { return read_all(v, data_name(v)).substr(5000, 1) == "#"; }},
      {"write past the end in place",
       [](img::Volume& v) {
         int f;
         if (int rc = v.open_file(data_name(v), img::kModeWrite, &f)) return rc;
         uint32_t at;
         uint32_t done;
         v.seek(f, 2000, img::kSeekEnd, &at);
         int rc = v.write(f, "END", 3, &done);
         int closed = v.close(f);
         return rc ? rc : closed;
       },
       [](img::Volume& v) { return read_all(v, data_name(v)).size() > kData.size(); }},
      {"label", [](img::Volume& v) { return v.set_volume_label("NEWLABEL"); },
       [](img::Volume& v) {
         std::string label;
         return v.volume_label(&label) == 0 && label == "NEWLABEL";
       }},
  };
  return all;
}

class Faults : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_REFEREES();
    image_ = scratch_.path("disk.img");
    ASSERT_TRUE(image_test::make_volume(image_, {12, 512, 2 * 1024 * 1024, 1, 0, "OLDLABEL", ""}));
    image_test::put_file(scratch_.path("readme"), kOldReadme);
    image_test::put_file(scratch_.path("data"), kData);
    image_test::mcopy_in(image_, 0, scratch_.path("readme"), "::/README.TXT");
    image_test::mcopy_in(image_, 0, scratch_.path("data"), "::/DATA.BIN");
    image_test::mcopy_in(image_, 0, scratch_.path("readme"), "::/OLD.TXT");
    original_ = image_test::file_bytes(image_);
  }
  void TearDown() override { img::set_io_fault(img::IoFault()); }

  std::unique_ptr<img::Volume> open() { return image_test::open_image(image_); }

  void restore() {
    image_test::put_file(image_, original_);
    ::unlink(journal().c_str());
  }
  std::string journal() const { return image_ + ".journal"; }

  // Which steps show as made, after the image has been opened again.
  std::vector<bool> made() {
    auto v = open();
    std::vector<bool> out;
    if (!v) return out;
    EXPECT_TRUE(read_all(*v, "README.TXT") == kOldReadme || read_all(*v, "README.TXT") == kNewReadme)
        << "README.TXT is neither wholly old nor wholly new";
    std::string data = read_all(*v, data_name(*v));
    EXPECT_TRUE(whole_data(data)) << "the data file is torn";
    for (const Step& s : steps()) out.push_back(s.done(*v));
    return out;
  }

  Scratch scratch_;
  std::string image_;
  std::string original_;
};

// A failed write or flush at any point fails that call alone and leaves
// nothing of it: every other call is made whole, the image stays clean.
TEST_F(Faults, AFailureAtAnyWriteOrFlushUndoesThatCallAlone) {
  long before = img::io_operations();
  {
    auto v = open();
    for (const Step& s : steps()) ASSERT_EQ(s.run(*v), 0) << s.what;
  }
  long operations = img::io_operations() - before;
  ASSERT_GT(operations, 20);
  for (int error : {EIO, ENOSPC}) {
    for (long k = 0; k < operations; ++k) {
      SCOPED_TRACE("failure at write or flush " + std::to_string(k) + ", errno " + std::to_string(error));
      restore();
      std::vector<int> results;
      {
        auto v = open();
        img::set_io_fault({k, error, false, false});
        for (const Step& s : steps()) results.push_back(s.run(*v));
        img::set_io_fault(img::IoFault());
      }
      std::vector<bool> shown = made();
      ASSERT_EQ(shown.size(), results.size());
      int failures = 0;
      for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(shown[i], results[i] == 0) << steps()[i].what << " returned " << results[i];
        int needs = steps()[i].needs;
        if (results[i] != 0 && !(needs >= 0 && results[needs] != 0)) {  // not the consequence of an earlier failure
          ++failures;
          int fault = error == ENOSPC ? dos::kDiskFull : dos::kWriteFault;  // a full host disk is a full disk
          EXPECT_TRUE(results[i] == fault || results[i] == dos::kNotReady) << results[i];
        }
      }
      EXPECT_LE(failures, 1);
      EXPECT_EQ(image_test::fsck_problems(image_, 0, original_.size()), "");
      EXPECT_FALSE(image_test::file_bytes(journal()).size());
    }
  }
}

// Killed at any write or flush (with half of that write made), the next
// opener rolls back: the calls before were made, the one under way wholly
// or not at all, none after it.
TEST_F(Faults, AKillAtAnyWriteOrFlushIsRolledBackByTheNextOpener) {
  long before = img::io_operations();
  {
    auto v = open();
    for (const Step& s : steps()) ASSERT_EQ(s.run(*v), 0) << s.what;
  }
  long operations = img::io_operations() - before;
  bool journal_seen = false;
  for (long k = 0; k < operations; ++k) {
    SCOPED_TRACE("killed at write or flush " + std::to_string(k));
    restore();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::unique_ptr<img::Volume> v;
      std::string message;
      if (img::Volume::open(image_.c_str(), 0, &v, &message) != img::OpenError::kNone) ::_exit(2);
      img::set_io_fault({k, EIO, true, k % 2 == 0});
      for (const Step& s : steps()) s.run(*v);
      v.reset();  // the checkpoint of the close
      ::_exit(0);
    }
    int status;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    journal_seen |= image_test::file_bytes(journal()).size() > 0;
    std::vector<bool> shown = made();
    for (size_t i = 1; i < shown.size(); ++i) {
      EXPECT_FALSE(shown[i] && !shown[i - 1]) << steps()[i].what << " shows without " << steps()[i - 1].what;
    }
    EXPECT_EQ(image_test::fsck_problems(image_, 0, original_.size()), "");
    EXPECT_FALSE(image_test::file_bytes(journal()).size());
  }
  EXPECT_TRUE(journal_seen);  // some kills came while a journal was out
}

// SIGKILL at random moments while a menu is saved over and over (and now
// and then renamed away, so that it is made anew): each restart rolls back,
// fsck.fat finds nothing, and the menu is one whole version of itself.
TEST_F(Faults, RandomKillsDuringSavesLeaveOneWholeVersion) {
  std::mt19937 random(20240611);
  auto size_of = [](int version) { return static_cast<size_t>(1000 + (version * 2749) % 15000); };
  auto start = std::chrono::steady_clock::now();
  int trials = 0;
  int versions_seen = 0;
  while (trials < 150 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    ++trials;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      std::unique_ptr<img::Volume> v;
      std::string message;
      if (img::Volume::open(image_.c_str(), 0, &v, &message) != img::OpenError::kNone) ::_exit(2);
      ssize_t w = ::write(ready[1], "r", 1);
      (void)w;
      for (int version = trials * 1000;; ++version) {
        write_all(*v, "MENU.MNU", pattern(size_of(version), version) + "#" + std::to_string(version));
        if (version % 3 == 0) v->rename("MENU.MNU", "Menu Backup.mnu") || v->remove("Menu Backup.mnu");
      }
    }
    ::close(ready[1]);
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::usleep(static_cast<useconds_t>(random() % 8000));
    ::kill(child, SIGKILL);
    int status;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    auto v = open();
    ASSERT_TRUE(v);
    std::string menu = read_all(*v, "MENU.MNU");
    if (menu != "<missing>") {  // missing between a rename and the save after it
      size_t mark = menu.rfind('#');
      ASSERT_NE(mark, std::string::npos) << "trial " << trials << ": " << menu.size() << " bytes: " << menu.substr(0, 40);
      int version = std::atoi(menu.c_str() + mark + 1);
      EXPECT_EQ(menu, pattern(size_of(version), version) + "#" + std::to_string(version)) << "trial " << trials;
      ++versions_seen;
    }
    v.reset();
    EXPECT_EQ(image_test::fsck_problems(image_, 0, original_.size()), "") << "trial " << trials;
  }
  RecordProperty("trials", trials);
  EXPECT_GE(trials, 20);
  EXPECT_GT(versions_seen, 0);
}

TEST_F(Faults, AReadOnlyImageIsAWriteProtectedDrive) {
  ASSERT_EQ(::chmod(image_.c_str(), 0444), 0);
  {
    auto v = open();
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->write_protected());
    EXPECT_TRUE(read_all(*v, "README.TXT") == kOldReadme);
    int f;
    EXPECT_EQ(v->create("NEW.TXT", 0, false, &f), dos::kWriteProtected);
    EXPECT_EQ(v->make_dir("D"), dos::kWriteProtected);
    EXPECT_EQ(v->remove("OLD.TXT"), dos::kWriteProtected);
    EXPECT_EQ(v->rename("OLD.TXT", "X.TXT"), dos::kWriteProtected);
    EXPECT_EQ(v->set_attributes("OLD.TXT", 0), dos::kWriteProtected);
    EXPECT_EQ(v->set_volume_label("X"), dos::kWriteProtected);
    ASSERT_EQ(v->open_file("OLD.TXT", img::kModeReadWrite, &f), 0);  // as on DOS: the write is what fails
    uint32_t done;
    EXPECT_EQ(v->write(f, "x", 1, &done), dos::kWriteProtected);
    EXPECT_EQ(v->close(f), 0);
  }
  EXPECT_TRUE(image_test::file_bytes(image_) == original_);
}

using image_test::Locker;
using image_test::others_may_lock;

TEST_F(Faults, AnImageThatAnotherProcessHoldsIsRefused) {
  std::string message;
  std::unique_ptr<img::Volume> v;
  {
    Locker writer(image_, F_WRLCK);
    ASSERT_TRUE(writer.locked());
    EXPECT_EQ(img::Volume::open(image_.c_str(), 0, &v, &message), img::OpenError::kLocked);
    EXPECT_EQ(message, image_ + ": the image is locked for writing by another process");
    img::ImageInfo info;
    EXPECT_EQ(img::describe_image(image_.c_str(), &info, &message), img::OpenError::kNone);  // listing only reads
  }
  {
    Locker reader(image_, F_RDLCK);
    ASSERT_TRUE(reader.locked());
    EXPECT_EQ(img::Volume::open(image_.c_str(), 0, &v, &message), img::OpenError::kLocked);
    EXPECT_EQ(message, image_ + ": the image is in use by another process");
  }
  v = open();
  ASSERT_TRUE(v);
  EXPECT_FALSE(others_may_lock(image_));
  // Another program run meanwhile (the shell escape) gets the image, and
  // what it wrote is seen afterwards.
  img::suspend_images();
  EXPECT_TRUE(others_may_lock(image_));
  image_test::put_file(scratch_.path("outside"), "written outside");
  image_test::mcopy_in(image_, 0, scratch_.path("outside"), "::/OUTSIDE.TXT");
  {
    Locker writer(image_, F_WRLCK);
    int f;
    EXPECT_EQ(v->open_file("OUTSIDE.TXT", img::kModeRead, &f), dos::kNotReady);
  }
  EXPECT_EQ(read_all(*v, "OUTSIDE.TXT"), "written outside");
  EXPECT_FALSE(others_may_lock(image_));
  ASSERT_EQ(write_all(*v, "AFTER.TXT", "after"), 0);
  v.reset();
  EXPECT_EQ(image_test::mtype(image_, 0, "::/AFTER.TXT"), "after");
  EXPECT_EQ(image_test::fsck_problems(image_, 0, original_.size()), "");
}

// What a journal left beside the image says, and what the next opener does with it.
TEST_F(Faults, AJournalLeftBehindIsPutBackOrRefused) {
  // Killed in the checkpoint of the close, at its last write into the
  // image: the journal is whole and flushed, the image half changed.
  const char* kDir = "A Directory With A Long Name";
  long before = img::io_operations();
  {
    auto v = open();
    ASSERT_EQ(v->make_dir(kDir), 0);
  }
  long operations = img::io_operations() - before;  // the last three: the image's flush, the journal cut and flushed
  restore();
  pid_t child = ::fork();
  if (child == 0) {
    std::unique_ptr<img::Volume> v;
    std::string message;
    img::Volume::open(image_.c_str(), 0, &v, &message);
    img::set_io_fault({operations - 4, EIO, true, false});
    v->make_dir(kDir);
    v.reset();
    ::_exit(0);
  }
  int status;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  std::string left = image_test::file_bytes(journal());
  ASSERT_GT(left.size(), 48u);
  EXPECT_FALSE(image_test::file_bytes(image_) == original_);

  // A read-only image cannot be put right: refused, nothing touched.
  ::chmod(image_.c_str(), 0444);
  std::string torn = image_test::file_bytes(image_);
  std::unique_ptr<img::Volume> v;
  std::string message;
  EXPECT_EQ(img::Volume::open(image_.c_str(), 0, &v, &message), img::OpenError::kUnfinished);
  EXPECT_NE(message.find("cannot be put back while the image is read-only"), std::string::npos) << message;
  EXPECT_TRUE(image_test::file_bytes(journal()) == left);
  EXPECT_TRUE(image_test::file_bytes(image_) == torn);
  ::chmod(image_.c_str(), 0644);
  v = open();
  ASSERT_TRUE(v);
  EXPECT_TRUE(exists(*v, kDir));  // the committed call, made whole
  v.reset();
  EXPECT_FALSE(image_test::file_bytes(journal()).size());
  EXPECT_EQ(image_test::fsck_problems(image_, 0, original_.size()), "");
  std::string made = image_test::file_bytes(image_);

  // A torn journal holds nothing: it goes; a file that is no journal of
  // ours stays, and so does the image.
  image_test::put_file(journal(), left.substr(0, 10));
  v = open();
  ASSERT_TRUE(v);
  v.reset();
  EXPECT_FALSE(image_test::file_bytes(journal()).size());
  EXPECT_TRUE(image_test::file_bytes(image_) == made);
  image_test::put_file(journal(), "my notes about this disk\n");
  EXPECT_EQ(img::Volume::open(image_.c_str(), 0, &v, &message), img::OpenError::kUnfinished);
  EXPECT_NE(message.find("is not its journal; move it away"), std::string::npos) << message;
  EXPECT_EQ(image_test::file_bytes(journal()), "my notes about this disk\n");
  EXPECT_TRUE(image_test::file_bytes(image_) == made);
}

// Fills what is left of a disk with a file.
void fill_disk(const std::string& dir) {
  int fd = ::open((dir + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  ::close(fd);
}

TEST_F(Faults, AFullHostDiskLeavesTheImageAsItWas) {
  std::string dir = scratch_.path("small");
  ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
  test_support::Mount disk;
  if (!disk.tmpfs(dir, "size=3m")) GTEST_SKIP() << "mounting a tmpfs was refused (" << std::strerror(errno) << ")";
  std::string image = dir + "/disk.img";
  image_test::put_file(image, original_);  // written whole: no holes
  fill_disk(dir);
  {
    std::unique_ptr<img::Volume> v;
    std::string message;
    ASSERT_EQ(img::Volume::open(image.c_str(), 0, &v, &message), img::OpenError::kNone) << message;
    EXPECT_EQ(write_all(*v, "README.TXT", kNewReadme), dos::kDiskFull);  // as a host drive says it
    EXPECT_EQ(v->make_dir("NEWDIR"), dos::kDiskFull);
    EXPECT_TRUE(read_all(*v, "README.TXT") == kOldReadme);
    EXPECT_TRUE(image_test::metadata_bytes(image, 0) == image_test::metadata_bytes(image_, 0));
    EXPECT_FALSE(image_test::file_bytes(image + ".journal").size());
    ::unlink((dir + "/filler").c_str());  // room again: the same volume goes on
    EXPECT_EQ(write_all(*v, "README.TXT", kNewReadme), 0);
    EXPECT_EQ(v->make_dir("NEWDIR"), 0);
  }
  EXPECT_TRUE(image_test::mtype(image, 0, "::/README.TXT") == kNewReadme);
  EXPECT_EQ(image_test::fsck_problems(image, 0, original_.size()), "");
}

// An image with holes (a sparse file) on a full disk: the writes into its
// holes are what fail, and the old file stays.
TEST_F(Faults, ASparseImageOnAFullHostDiskKeepsItsFiles) {
  std::string dir = scratch_.path("small");
  ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
  test_support::Mount disk;
  if (!disk.tmpfs(dir, "size=3m")) GTEST_SKIP() << "mounting a tmpfs was refused (" << std::strerror(errno) << ")";
  std::string image = dir + "/disk.img";
  {
    std::string metadata = image_test::metadata_bytes(image_, 0);
    std::string readme = image_test::file_bytes(image_, metadata.size(), 64 * 1024);  // the files' first clusters
    int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(original_.size())), 0);
    ASSERT_EQ(::pwrite(fd, metadata.data(), metadata.size(), 0), static_cast<ssize_t>(metadata.size()));
    ASSERT_EQ(::pwrite(fd, readme.data(), readme.size(), static_cast<off_t>(metadata.size())),
              static_cast<ssize_t>(readme.size()));
    ::close(fd);
  }
  fill_disk(dir);
  {
    std::unique_ptr<img::Volume> v;
    std::string message;
    ASSERT_EQ(img::Volume::open(image.c_str(), 0, &v, &message), img::OpenError::kNone) << message;
    EXPECT_EQ(write_all(*v, "README.TXT", pattern(200 * 1024, 4)), dos::kDiskFull);
    EXPECT_TRUE(read_all(*v, "README.TXT") == kOldReadme);
  }
  EXPECT_TRUE(image_test::mtype(image, 0, "::/README.TXT") == kOldReadme);
  EXPECT_FALSE(image_test::file_bytes(image + ".journal").size());
  EXPECT_EQ(image_test::fsck_problems(image, 0, original_.size()), "");
}

// The volume itself full: a write comes up short, and the close of a file
// being replaced says so and keeps the old one; a new file never appears.
TEST_F(Faults, AFullVolumeKeepsTheFileThatWasBeingReplaced) {
  auto v = open();
  uint32_t spc, bps, free_before, total;
  ASSERT_EQ(v->free_space(&spc, &bps, &free_before, &total), 0);
  std::string huge = pattern(2 * 1024 * 1024, 9);
  int f;
  ASSERT_EQ(v->create("README.TXT", 0, false, &f), 0);
  uint32_t done;
  ASSERT_EQ(v->write(f, huge.data(), static_cast<uint32_t>(huge.size()), &done), 0);
  EXPECT_LT(done, huge.size());
  EXPECT_GT(done, 0u);
  uint32_t free_while;
  ASSERT_EQ(v->free_space(&spc, &bps, &free_while, &total), 0);
  EXPECT_EQ(free_while, 0u);
  ASSERT_EQ(v->close(f), dos::kDiskFull);
  uint32_t free_after;
  ASSERT_EQ(v->free_space(&spc, &bps, &free_after, &total), 0);
  EXPECT_EQ(free_after, free_before);
  EXPECT_TRUE(read_all(*v, "README.TXT") == kOldReadme);
  EXPECT_EQ(write_all(*v, "NEW.TXT", huge), -1);
  EXPECT_EQ(read_all(*v, "NEW.TXT"), "<missing>");
  v.reset();
  EXPECT_EQ(image_test::fsck_problems(image_, 0, original_.size()), "");
}

}  // namespace

namespace {

// One call that changes more sectors than the cache holds: its changes go
// out early (journaled first), and a failure or a kill at any point of it
// still leaves the file wholly old or wholly new.
class LargeChange : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_REFEREES();
    image_ = scratch_.path("disk.img");
    ASSERT_TRUE(image_test::make_volume(image_, {12, 512, 2 * 1024 * 1024, 1, 0, "", ""}));
    image_test::put_file(scratch_.path("big"), kOld);
    image_test::mcopy_in(image_, 0, scratch_.path("big"), "::/BIG.BIN");
    original_ = image_test::file_bytes(image_);
  }
  void TearDown() override { img::set_io_fault(img::IoFault()); }

  // Overwrites the whole file in place in one write: 1,300 sectors through a cache of 512.
  static int overwrite(img::Volume& v) {
    int f;
    if (int rc = v.open_file("BIG.BIN", img::kModeReadWrite, &f)) return rc;
    uint32_t done;
    int rc = v.write(f, kNew.data(), static_cast<uint32_t>(kNew.size()), &done);
    v.close(f);
    return rc;
  }

  // The file is wholly old or wholly new (`expected`, when the outcome is known).
  void check_whole(const std::string* expected) {
    std::unique_ptr<img::Volume> v;
    std::string message;
    ASSERT_EQ(img::Volume::open(image_.c_str(), 0, &v, &message), img::OpenError::kNone) << message;
    std::string now = read_all(*v, "BIG.BIN");
    EXPECT_TRUE(now == kOld || now == kNew) << "the file is torn";
    if (expected) {
      EXPECT_TRUE(now == *expected) << "the call's result says otherwise";
    }
    v.reset();
    EXPECT_EQ(image_test::fsck_problems(image_, 0, original_.size()), "");
  }

  static const std::string kOld;
  static const std::string kNew;
  Scratch scratch_;
  std::string image_;
  std::string original_;
};

const std::string LargeChange::kOld = pattern(650 * 1024, 1);
const std::string LargeChange::kNew = pattern(650 * 1024, 2);

TEST_F(LargeChange, GoesOutEarlyAndStillRollsBack) {
  long before = img::io_operations();
  {
    std::unique_ptr<img::Volume> v;
    std::string message;
    ASSERT_EQ(img::Volume::open(image_.c_str(), 0, &v, &message), img::OpenError::kNone) << message;
    ASSERT_EQ(overwrite(*v), 0);
  }
  long operations = img::io_operations() - before;
  ASSERT_GT(operations, 1300);  // every sector went out through the journal
  EXPECT_TRUE(image_test::mtype(image_, 0, "::/BIG.BIN") == kNew);
  EXPECT_EQ(image_test::fsck_problems(image_, 0, original_.size()), "");
  for (long k = 1; k < operations; k += operations / 12) {
    for (bool kill : {false, true}) {
      SCOPED_TRACE((kill ? "killed at write or flush " : "failure at write or flush ") + std::to_string(k));
      image_test::put_file(image_, original_);
      pid_t child = kill ? ::fork() : 0;
      ASSERT_GE(child, 0);
      const std::string* expected = nullptr;
      if (child == 0) {
        std::unique_ptr<img::Volume> v;
        std::string message;
        if (img::Volume::open(image_.c_str(), 0, &v, &message) != img::OpenError::kNone && kill) ::_exit(2);
        img::set_io_fault({k, EIO, kill, true});
        int rc = overwrite(*v);
        if (kill) {
          v.reset();  // the checkpoint of the close
          ::_exit(0);
        }
        img::set_io_fault(img::IoFault());
        EXPECT_TRUE(rc == 0 || rc == dos::kWriteFault) << rc;
        expected = rc == 0 ? &kNew : &kOld;
      } else {
        int status;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status)) << status;
      }
      check_whole(expected);
    }
  }
}

}  // namespace
