// Drives mapped to disk images behind the DOS file services: one script of
// DOS calls gives the same results on a host directory and on an image
// (refereed afterwards by mtools and fsck.fat), and what only image drives
// have: the mapping and its messages, write protection, two letters on one
// volume, the label, the host paths and the shell escape.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "diskimage/image_host.h"
#include "int21/clib.h"
#include "int21/dos.h"
#include "terminal/headless.h"
#include "terminal/session.h"
#include "tests/support/dos_script.h"
#include "tests/support/image_fixture.h"
#include "tests/support/temp_drives.h"

namespace {

namespace dos = platform::dos;
using image_test::Scratch;

constexpr uint64_t kVolumeBytes = 16 * 1024 * 1024;

// An HDI image of one FAT16 volume of 1,024-byte sectors, two to a cluster; its offset.
uint64_t make_hdi(const Scratch& scratch, const std::string& image, const std::string& label = "") {
  std::string volume = scratch.path("volume");
  EXPECT_TRUE(image_test::make_volume(volume, {16, 1024, kVolumeBytes, 2, 0, label, ""}));
  return image_test::write_image(image, {image_test::Wrap::kHdi, 512, 8, 17, {volume}, false})[0];
}

int critical_calls = 0;
int last_critical = -1;
void count_critical(int code, int) {
  ++critical_calls;
  last_critical = code;
}

// --- one script, two kinds of drive -----------------------------------------------

using dos_script::current;
using dos_script::found;
using dos_script::get;
using dos_script::put;
using dos_script::run_script;

TEST(ImageDrives, TheProgramsCallsGiveWhatTheyGiveOnAHostDirectory) {
  SKIP_WITHOUT_REFEREES();
  dos_test::TempDir host;
  dos_test::TempDir other;
  dos_test::map_drives("A=" + host.path() + ";B=" + other.path(), host.path());
  std::vector<std::string> on_host = run_script();

  Scratch scratch;
  std::string image = scratch.path("main.hdi");
  uint64_t offset = make_hdi(scratch, image);
  dos_test::map_drives("A=" + image + ";B=" + other.path(), host.path());
  std::vector<std::string> on_image = run_script();
  dos_test::map_drives("A=" + host.path(), host.path());  // lets the image go

  ASSERT_EQ(on_host.size(), on_image.size());
  for (size_t i = 0; i < on_host.size(); ++i) EXPECT_EQ(on_image[i], on_host[i]);
  EXPECT_EQ(image_test::mtype(image, offset, "::/MAIN.MNU"), std::string("hello\0\0", 7));
  EXPECT_EQ(image_test::mtype(image, offset, "::/SUB/TIMED.TXT"), "timed");
  EXPECT_EQ(image_test::mtime(image, offset, "::/SUB/TIMED.TXT"), "2010-07-09 10:20:30");
  EXPECT_EQ(image_test::mdir_names(image, offset, "::/SUB"), std::vector<std::string>{"TIMED.TXT"});
  EXPECT_EQ(image_test::fsck_problems(image, offset, kVolumeBytes), "");
  EXPECT_FALSE(image_test::run("test -e " + image_test::quote(image + ".journal")).status == 0);
}

// --- what only image drives have -------------------------------------------------

class ImageDrive : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_REFEREES();
    image_ = scratch_.path("main.hdi");
    offset_ = make_hdi(scratch_, image_, "PC98DISK");
    image_test::put_file(scratch_.path("menu"), "old menu");
    image_test::mcopy_in(image_, offset_, scratch_.path("menu"), "::/MAIN.MNU");
    image_test::mmd(image_, offset_, "::/SUB");
    platform::headless::install();
    critical_calls = 0;
    last_critical = -1;
    dos::set_critical_handler(count_critical);
  }
  void TearDown() override {
    dos::set_critical_handler(nullptr);
    dos::configure_drives(("A=" + host_.path()).c_str(), host_.path().c_str());  // lets the images go
  }
  void map(const std::string& mapping) { dos_test::map_drives(mapping, host_.path()); }
  std::string journal() const { return image_ + ".journal"; }
  bool exists(const std::string& path) const { return ::access(path.c_str(), F_OK) == 0; }

  Scratch scratch_;
  dos_test::TempDir host_;
  std::string image_;
  uint64_t offset_ = 0;
};

// A mapping to a regular file is an image, known by what it holds; "#N"
// names a partition. A drive whose image cannot be used is not ready, says
// why naming the file, and nothing is written to the file.
TEST_F(ImageDrive, AMappingNamesAnImageOrSaysWhyItIsNotReady) {
  image_test::put_file(scratch_.path("notes.hdi"), "not an image at all");
  ::mkdir(scratch_.path("dir#2").c_str(), 0755);
  struct Case {
    std::string path;
    bool ready;
    std::string message;  // what it holds
  } cases[] = {
      {image_, true, ""},
      {image_ + "#1", true, ""},
      {image_ + "#2", false, image_ + ": the image has no partition 2"},
      {scratch_.path("notes.hdi"), false, scratch_.path("notes.hdi") + ": not a disk image"},
      {scratch_.path("dir#2"), true, ""},  // a directory of that name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string before = image_test::file_bytes(c.path);
    map("A=" + c.path);
    critical_calls = 0;
    int attributes;
    int rc = dos::get_attributes("A:\\", &attributes);
    EXPECT_EQ(rc, c.ready ? 0 : dos::kNotReady);
    EXPECT_EQ(critical_calls, c.ready ? 0 : 1);
    EXPECT_EQ(last_critical, c.ready ? -1 : dos::kCriticalNotReady);
    EXPECT_EQ(std::string(dos::drive_message(0)).substr(0, c.message.size()), c.message);
    EXPECT_EQ(dos::drive_message(0)[0] != 0, !c.ready);
    EXPECT_EQ(dos::create("A:\\NEW.TXT", 0, &attributes), c.ready ? 0 : dos::kNotReady);
    if (c.ready) dos::abandon(attributes);
    map("A=" + host_.path());
    EXPECT_TRUE(image_test::file_bytes(c.path) == before);
    EXPECT_FALSE(exists(c.path + ".journal"));
    last_critical = -1;
  }
}

// After an image's name, "#N" names a partition and "@N" a disk of a file
// that holds several; a malformed one is a drive that is not ready, whose
// message names the mapping, and the image is never opened (nor written).
TEST_F(ImageDrive, AMalformedPartitionOrDiskNumberNamesTheMapping) {
  struct Case {
    std::string suffix;
    std::string why;  // empty: the drive is ready
  } cases[] = {
      {"#1", ""},
      {"@1", ""},
      {"@1#1", ""},
      {"#0", "\"#0\" is not a partition number (#1 to #99)"},
      {"#abc", "\"#abc\" is not a partition number (#1 to #99)"},
      {"#", "\"#\" is not a partition number (#1 to #99)"},
      {"# 2", "\"# 2\" is not a partition number (#1 to #99)"},
      {"#100", "\"#100\" is not a partition number (#1 to #99)"},
      {"@0", "\"@0\" is not a disk number (@1 to @255)"},
      {"@x", "\"@x\" is not a disk number (@1 to @255)"},
      {"@1#x", "\"#x\" is not a partition number (#1 to #99)"},
  };
  std::string before = image_test::file_bytes(image_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suffix);
    map("A=" + image_ + c.suffix);
    critical_calls = 0;
    EXPECT_EQ(get("A:\\MAIN.MNU"), c.why.empty() ? "old menu" : "<missing>");
    EXPECT_EQ(critical_calls, c.why.empty() ? 0 : 1);
    std::string expected = c.why.empty() ? "" : "the mapping A=" + image_ + c.suffix + ": " + c.why;
    EXPECT_EQ(dos::drive_message(0), expected);
    EXPECT_EQ(dos::not_ready_reason(0), c.why.empty() ? dos::NotReady::kReady : dos::NotReady::kBadMapping);
    map("A=" + host_.path());
    EXPECT_FALSE(exists(journal()));
  }
  EXPECT_TRUE(image_test::file_bytes(image_) == before);
  // "@2" of a file that holds one disk; a missing directory with a '#' in its name stays a host drive.
  map("A=" + image_ + "@2;B=" + scratch_.path("no such#2"));
  EXPECT_EQ(get("A:\\MAIN.MNU"), "<missing>");
  EXPECT_EQ(std::string(dos::drive_message(0)), image_ + ": the image has no disk 2 (it holds 1 disk)");
  EXPECT_EQ(dos::not_ready_reason(0), dos::NotReady::kNoDisk);
  EXPECT_EQ(dos::not_ready_reason(1), dos::NotReady::kNoDirectory);
  EXPECT_EQ(std::string(dos::drive_message(1)), scratch_.path("no such#2") + ": no such directory");
}

// Each drive that is not ready has its reason, in a word and in full; the
// drives that calls ran into are given once each to the program that tells
// the user, and what a failed call met is named for the programs' messages
// instead of the C library's "Permission denied".
TEST_F(ImageDrive, ADriveThatIsNotReadySaysWhy) {
  image_test::put_file(scratch_.path("notes.txt"), "not an image");
  map("A=" + image_ + ";B=" + scratch_.path("notes.txt") + ";C=" + image_ + "#7;D=" + scratch_.path("gone") +
      ";E=" + host_.path());
  EXPECT_EQ(dos::not_ready_reason(0), dos::NotReady::kReady);
  EXPECT_EQ(dos::not_ready_reason(1), dos::NotReady::kNotAnImage);
  EXPECT_EQ(dos::not_ready_reason(2), dos::NotReady::kNoPartition);
  EXPECT_EQ(dos::not_ready_reason(3), dos::NotReady::kNoDirectory);
  EXPECT_EQ(dos::not_ready_message(3), scratch_.path("gone") + ": no such directory");
  EXPECT_EQ(dos::not_ready_reason(4), dos::NotReady::kReady);

  dos::forget_not_ready();
  EXPECT_EQ(get("A:\\MAIN.MNU"), "old menu");
  EXPECT_EQ(dos::take_not_ready(), -1);
  EXPECT_EQ(get("C:\\MAIN.MNU"), "<missing>");
  EXPECT_EQ(platform::clib::error_text(platform::clib::kEACCES), "C: is not ready: " + image_ + ": the image has no partition 7");
  EXPECT_EQ(get("B:\\MAIN.MNU"), "<missing>");
  EXPECT_EQ(get("D:\\MAIN.MNU"), "<missing>");
  EXPECT_EQ(dos::critical_failure_text(), "D: is not ready: " + scratch_.path("gone") + ": no such directory");
  EXPECT_EQ(get("E:\\MAIN.MNU"), "<missing>");  // an ordinary failure: no critical error to name
  EXPECT_EQ(dos::critical_failure_text(), "");
  EXPECT_EQ(platform::clib::error_text(platform::clib::kENOENT), "No such file or directory");
  EXPECT_EQ(dos::take_not_ready(), 2);  // in the order they were met, each once
  EXPECT_EQ(dos::take_not_ready(), 1);
  EXPECT_EQ(dos::take_not_ready(), 3);
  EXPECT_EQ(dos::take_not_ready(), -1);
  dos::forget_not_ready();
  EXPECT_EQ(get("C:\\MAIN.MNU"), "<missing>");
  EXPECT_EQ(dos::take_not_ready(), -1);  // told already
  std::vector<std::string> at_exit = dos::not_ready_lines_at_exit();
  ASSERT_EQ(at_exit.size(), 3u);
  EXPECT_EQ(at_exit[0], "C: is not ready: " + image_ + ": the image has no partition 7");

  // A drive that was ready and is not any more: locked by another process
  // after the shell escape let the image go.
  platform::headless::on_shell([&](const std::string&, const std::string&) {});
  platform::run_command_processor();
  {
    image_test::Locker other(image_, F_WRLCK);
    dos::forget_not_ready();
    EXPECT_EQ(get("A:\\MAIN.MNU"), "<missing>");
    EXPECT_EQ(dos::not_ready_reason(0), dos::NotReady::kLocked);
    EXPECT_EQ(dos::take_not_ready(), 0);
    EXPECT_EQ(dos::critical_failure_text(), "A: is not ready: " + image_ + ": the image is locked for writing by another process");
  }
  EXPECT_EQ(get("A:\\MAIN.MNU"), "old menu");
  EXPECT_EQ(dos::not_ready_reason(0), dos::NotReady::kReady);
}

// An image that another process holds is refused with the reason; once it
// is let go, the drive's next call opens it.
TEST_F(ImageDrive, ALockedImageIsNotReadyUntilItIsLetGo) {
  {
    image_test::Locker other(image_, F_WRLCK);
    ASSERT_TRUE(other.locked());
    map("A=" + image_);
    EXPECT_EQ(std::string(dos::drive_message(0)), image_ + ": the image is locked for writing by another process");
    EXPECT_EQ(get("A:\\MAIN.MNU"), "<missing>");
    EXPECT_EQ(last_critical, dos::kCriticalNotReady);
  }
  EXPECT_EQ(get("A:\\MAIN.MNU"), "old menu");
  EXPECT_STREQ(dos::drive_message(0), "");
  EXPECT_FALSE(image_test::others_may_lock(image_));
}

// A journal left by a killed program beside a read-only image cannot be
// put back: the drive is not ready, and the image and the journal stay.
// Writable again, the next call puts the committed change into the image
// and goes on.
TEST_F(ImageDrive, AJournalThatCannotBePutBackLeavesTheDriveNotReady) {
  std::string before = image_test::metadata_bytes(image_, offset_);
  pid_t child = ::fork();
  if (child == 0) {
    dos::configure_drives(("A=" + image_).c_str(), "/");
    put("A:\\MAIN.MNU", "new menu");
    // Killed in the checkpoint, after the flushes of the image and the
    // journal and the journal's directory, at the first write into the image.
    platform::image::set_io_fault({3, 5, true, true});
    platform::image::sync_images();
    ::_exit(0);
  }
  int status;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_TRUE(exists(journal()));
  ::chmod(image_.c_str(), 0444);
  std::string left = image_test::file_bytes(image_);
  std::string journal_bytes = image_test::file_bytes(journal());
  map("A=" + image_);
  EXPECT_NE(std::string(dos::drive_message(0)).find("cannot be put back while the image is read-only"),
            std::string::npos)
      << dos::drive_message(0);
  EXPECT_EQ(get("A:\\MAIN.MNU"), "<missing>");
  EXPECT_TRUE(image_test::file_bytes(image_) == left);
  EXPECT_TRUE(image_test::file_bytes(journal()) == journal_bytes);
  ::chmod(image_.c_str(), 0644);
  EXPECT_EQ(get("A:\\MAIN.MNU"), "new menu");  // the committed save, made whole
  map("A=" + host_.path());
  EXPECT_FALSE(image_test::metadata_bytes(image_, offset_) == before);
  EXPECT_FALSE(exists(journal()));
  EXPECT_EQ(image_test::fsck_problems(image_, offset_, kVolumeBytes), "");
}

// A read-only image file is a write-protected drive: reads work, and every
// write is the write-protect critical error, as on a protected floppy.
TEST_F(ImageDrive, AReadOnlyImageIsAWriteProtectedDrive) {
  ::chmod(image_.c_str(), 0444);
  std::string before = image_test::file_bytes(image_);
  map("A=" + image_);
  EXPECT_EQ(get("A:\\MAIN.MNU"), "old menu");
  EXPECT_EQ(critical_calls, 0);
  int h, done;
  EXPECT_EQ(dos::create("A:\\NEW.TXT", 0, &h), dos::kWriteProtected);
  EXPECT_EQ(last_critical, dos::kCriticalWriteProtect);
  EXPECT_EQ(dos::make_dir("A:\\NEW"), dos::kWriteProtected);
  ASSERT_EQ(dos::open("A:\\MAIN.MNU", dos::kReadWrite, &h), 0);  // as DOS: the write is what fails
  EXPECT_EQ(dos::write(h, "x", 1, &done), dos::kWriteProtected);
  dos::close(h);
  EXPECT_EQ(critical_calls, 3);
  EXPECT_EQ(dos::extended_error(), dos::kWriteProtected);
  map("A=" + host_.path());
  EXPECT_TRUE(image_test::file_bytes(image_) == before);
}

// Two letters on one partition share its volume: what one writes the other
// reads at once, and neither removes the other's current directory.
TEST_F(ImageDrive, TwoLettersOnOnePartitionSeeOneVolume) {
  map("A=" + image_ + ";B=" + image_ + "#1");
  ASSERT_EQ(dos::change_dir("B:\\SUB"), 0);
  ASSERT_EQ(put("A:\\SUB\\FROM_A.TXT", "written by A"), 0);
  EXPECT_EQ(get("B:FROM_A.TXT"), "written by A");
  EXPECT_EQ(current(1, false), "");
  EXPECT_EQ(current(2, false), "SUB");
  EXPECT_EQ(dos::remove_dir("A:\\SUB"), dos::kRemoveCurrentDir);
  EXPECT_EQ(dos::rename("A:\\SUB", "A:\\MOVED"), dos::kAccessDenied);
  EXPECT_EQ(dos::rename("A:\\MAIN.MNU", "B:\\MAIN.MNU"), dos::kNotSameDevice);
  EXPECT_TRUE(dos::same_file("A:\\SUB\\FROM_A.TXT", "B:\\SUB\\from_a.txt"));
  map("A=" + host_.path());
  EXPECT_EQ(image_test::mtype(image_, offset_, "::/SUB/FROM_A.TXT"), "written by A");
  EXPECT_EQ(image_test::fsck_problems(image_, offset_, kVolumeBytes), "");
}

// The volume's label is found as DOS finds it, in the root alone, and the
// volume says it is FAT with long names.
TEST_F(ImageDrive, TheLabelAndTheVolumeAsDosShowsThem) {
  map("A=" + image_ + ";B=" + host_.path());
  EXPECT_EQ(found("A:\\*.*", dos::kVolumeLabel), "PC98DISK 0;");
  EXPECT_EQ(found("A:\\SUB\\*.*", dos::kVolumeLabel), "");
  EXPECT_EQ(found("B:\\*.*", dos::kVolumeLabel), "");
  EXPECT_EQ(found("A:\\*.*", 0), "MAIN.MNU 8;");  // the label is no file
  char name[16];
  int flags, max_name, max_path;
  ASSERT_EQ(dos::lfn_volume_info("A:\\", name, sizeof name, &flags, &max_name, &max_path), 0);
  EXPECT_STREQ(name, "FAT");
  EXPECT_EQ(flags & 0x4000, 0x4000);
  dos::FreeSpace space;
  ASSERT_EQ(dos::free_space(1, &space), 0);
  EXPECT_EQ(space.bytes_per_sector, 1024);
  EXPECT_EQ(space.sectors_per_cluster, 2);
  EXPECT_GT(space.available_clusters, 7900u);
  EXPECT_LT(space.available_clusters, space.total_clusters);
}

// An image drive has no host files: host_path fails, a message names the
// DOS path and the image, and another program starts beside the image.
TEST_F(ImageDrive, HostPathsOfAnImageDrive) {
  map("A=" + image_ + ";B=" + image_ + "#1;C=" + host_.path());
  char out[512];
  EXPECT_EQ(dos::host_path("A:\\MAIN.MNU", out, sizeof out), dos::kInvalidFunction);
  ASSERT_EQ(dos::change_dir("A:\\SUB"), 0);
  ASSERT_EQ(dos::host_path_for_message("A:NEW.MNU", out, sizeof out), 0);
  EXPECT_EQ(std::string(out), "A:\\SUB\\NEW.MNU in " + image_);
  ASSERT_EQ(dos::host_path_for_message("B:\\ZORVA.CNF", out, sizeof out), 0);
  EXPECT_EQ(std::string(out), "B:\\ZORVA.CNF in " + image_ + "#1");
  dos::set_current_drive(0);
  ASSERT_EQ(dos::program_dir(out, sizeof out), 0);
  EXPECT_EQ(std::string(out), scratch_.dir());
  dos::set_current_drive(2);
  ASSERT_EQ(dos::program_dir(out, sizeof out), 0);
  EXPECT_EQ(std::string(out), host_.path());
  // The program's own directory, on no drive, becomes a drive of its own.
  image_test::put_file(scratch_.path("zorve"), "");
  ASSERT_EQ(dos::dos_path_of_own_file(scratch_.path("zorve").c_str(), out, sizeof out), 0);
  EXPECT_STREQ(out, "D:\\ZORVE");
}

// The shell escape lets the image go while another program runs: the user's
// own tools may write it, and the drive sees what they wrote afterwards.
TEST_F(ImageDrive, TheShellEscapeLetsTheImageGo) {
  map("A=" + image_);
  ASSERT_EQ(put("A:\\MAIN.MNU", "new menu"), 0);
  ASSERT_TRUE(exists(journal()));  // kept while the image is open
  EXPECT_FALSE(image_test::others_may_lock(image_));
  std::string shell_dir;
  platform::headless::on_shell([&](const std::string&, const std::string& dir) {
    shell_dir = dir;
    EXPECT_FALSE(exists(journal()));
    EXPECT_TRUE(image_test::others_may_lock(image_));
    image_test::put_file(scratch_.path("outside"), "from the shell");
    image_test::mcopy_in(image_, offset_, scratch_.path("outside"), "::/SUB/OUTSIDE.TXT");
  });
  platform::run_command_processor();
  EXPECT_EQ(shell_dir, scratch_.dir());
  EXPECT_EQ(get("A:\\SUB\\OUTSIDE.TXT"), "from the shell");
  EXPECT_EQ(found("A:\\SUB\\*.TXT", 0), "OUTSIDE.TXT 14;");
  EXPECT_FALSE(image_test::others_may_lock(image_));
  ASSERT_EQ(put("A:\\SUB\\AFTER.TXT", "after"), 0);
  map("A=" + host_.path());
  EXPECT_EQ(image_test::mtype(image_, offset_, "::/SUB/AFTER.TXT"), "after");
  EXPECT_EQ(image_test::mtype(image_, offset_, "::/MAIN.MNU"), "new menu");
  EXPECT_EQ(image_test::fsck_problems(image_, offset_, kVolumeBytes), "");
}

}  // namespace
