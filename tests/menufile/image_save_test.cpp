// Menus saved into a disk image through the DOS file services: while the
// FAT volume fills up (the save fails whole, the menu file and its older
// backup keep their bytes and nothing stays held), and killed with SIGKILL
// at random moments during saves, each kill followed by a restart that
// rolls the image back: the menu and its backup wholly old or wholly new,
// and fsck.fat finding nothing on the partition.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

#include "diskimage/image_host.h"
#include "int21/clib.h"
#include "int21/dos.h"
#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "terminal/headless.h"
#include "tests/support/image_fixture.h"
#include "tests/support/kill_trials.h"
#include "tests/support/temp_drives.h"

namespace {

using namespace menufile;
namespace dos = platform::dos;
namespace clib = platform::clib;
using image_test::Scratch;

// A large menu: `long_texts` commands of 496 bytes of one letter each.
void fill_model(char letter, int long_texts) {
  set_up_empty_menu();
  menu.file.header.title[0] = letter;
  for (int i = 0; i < long_texts; ++i) std::memset(menu.item_command_text[i], letter + i, 496);
}

std::string dos_file(const char* path) {
  clib::Stream* f = clib::fopen(path, "rb");
  if (!f) return "<missing>";
  std::string bytes;
  char buffer[4096];
  size_t n;
  while ((n = clib::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  clib::fclose(f);
  return bytes;
}

uint32_t available_clusters() {
  dos::FreeSpace space;
  EXPECT_EQ(dos::free_space(1, &space), 0);
  return space.available_clusters;
}

class ImageSave : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_REFEREES();
    platform::headless::install();
    fill_model('a', 8);
    old_menu_ = saved_bytes();  // 9,434 bytes
    fill_model('x', 7);
    new_menu_ = saved_bytes();  // 8,410 bytes
  }
  void TearDown() override { dos::configure_drives(("A=" + host_.path()).c_str(), host_.path().c_str()); }

  // The bytes that saving the model gives, on a host drive.
  std::string saved_bytes() {
    dos_test::map_drives("A=" + host_.path(), host_.path());
    EXPECT_EQ(save_menu_file(menu, "A:\\SCRATCH").failure, SaveFailure::kNone);
    std::string bytes = host_.content("SCRATCH.MNU");
    std::remove(host_.host("SCRATCH.MNU").c_str());
    return bytes;
  }
  // An HDI image of one FAT12 volume of 1,024-byte sectors and clusters,
  // holding MAIN.MNU (the old menu) and MAIN.bak (an older backup).
  void make_image(uint64_t bytes) {
    volume_bytes_ = bytes;
    std::string volume = scratch_.path("volume");
    ASSERT_TRUE(image_test::make_volume(volume, {12, 1024, bytes, 1, 0, "", ""}));
    image_ = scratch_.path("menus.hdi");
    offset_ = image_test::write_image(image_, {image_test::Wrap::kHdi, 512, 8, 17, {volume}, false})[0];
    image_test::put_file(scratch_.path("old"), old_menu_);
    image_test::put_file(scratch_.path("older"), older_backup_);
    image_test::mcopy_in(image_, offset_, scratch_.path("old"), "::/MAIN.MNU");
    image_test::mcopy_in(image_, offset_, scratch_.path("older"), "::/MAIN.BAK");
  }
  std::string fsck() { return image_test::fsck_problems(image_, offset_, volume_bytes_); }

  Scratch scratch_;
  dos_test::TempDir host_{true};
  std::string image_;
  uint64_t offset_ = 0;
  uint64_t volume_bytes_ = 0;
  std::string old_menu_;
  std::string new_menu_;
  const std::string older_backup_ = std::string(3000, 'o');
};

// The save needs 10 free clusters for the backup and then 9 for the menu
// (the old files' clusters are free only once both have their names): with
// fewer, it fails whole and leaves the disk as it was.
TEST_F(ImageSave, AMenuSavedWhileTheDiskFillsUp) {
  make_image(500 * 1024);  // not a floppy's size: mtools takes those by their media byte alone
  struct Case {
    uint32_t free;
    SaveFailure failure;
  } cases[] = {
      {0, SaveFailure::kBackupNotWritten},  {9, SaveFailure::kBackupNotWritten}, {10, SaveFailure::kWriteFailed},
      {18, SaveFailure::kWriteFailed},      {19, SaveFailure::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.free) + " free clusters");
    dos_test::map_drives("A=" + image_, host_.path());
    dos::remove("A:\\FILLER.BIN");
    uint32_t free = available_clusters();
    ASSERT_GT(free, c.free);
    clib::Stream* filler = clib::fopen("A:\\FILLER.BIN", "wb");
    std::string block(1024, 'f');
    for (uint32_t i = 0; i < free - c.free; ++i) clib::fwrite(block.data(), 1, block.size(), filler);
    ASSERT_EQ(clib::fclose(filler), 0);
    ASSERT_EQ(available_clusters(), c.free);
    fill_model('x', 7);
    SaveResult r = save_menu_file(menu, "A:\\MAIN");
    EXPECT_EQ(r.failure, c.failure);
    if (c.failure != SaveFailure::kNone) {
      EXPECT_EQ(r.err, clib::kENOSPC);
      EXPECT_EQ(available_clusters(), c.free);  // nothing held
      EXPECT_TRUE(dos_file("A:\\MAIN.MNU") == old_menu_);
      EXPECT_TRUE(dos_file("A:\\MAIN.BAK") == older_backup_);
    }
    dos_test::map_drives("A=" + host_.path(), host_.path());  // lets the image go
    EXPECT_TRUE(image_test::mtype(image_, offset_, "::/MAIN.MNU") == (c.failure == SaveFailure::kNone ? new_menu_ : old_menu_));
    EXPECT_TRUE(image_test::mtype(image_, offset_, "::/MAIN.BAK") == (c.failure == SaveFailure::kNone ? old_menu_ : older_backup_));
    EXPECT_EQ(fsck(), "");
  }
}

// A save killed at each of its writes and flushes of the image and the
// journal in turn (torn where it was writing): the restart finds the old
// menu and backup, or the new ones, and a clean partition.
TEST_F(ImageSave, KilledAtEachWriteOfASaveTheMenuIsWhollyOldOrNew) {
  make_image(1024 * 1024);
  dos_test::map_drives("A=" + image_, host_.path());
  long before = platform::image::io_operations();
  fill_model('x', 7);
  ASSERT_EQ(save_menu_file(menu, "A:\\MAIN").failure, SaveFailure::kNone);
  platform::image::sync_images();  // as the program does when it next waits for the user
  long writes = platform::image::io_operations() - before;
  fill_model('a', 8);
  ASSERT_EQ(save_menu_file(menu, "A:\\MAIN").failure, SaveFailure::kNone);  // the old menu again, the new one its backup
  dos_test::map_drives("A=" + host_.path(), host_.path());
  ASSERT_GT(writes, 8);
  int old_seen = 0;
  int new_seen = 0;
  for (long k = 0; k < writes; ++k) {
    SCOPED_TRACE("killed at write " + std::to_string(k));
    pid_t child = ::fork();
    if (child == 0) {
      dos::configure_drives(("A=" + image_).c_str(), "/");
      fill_model('x', 7);
      platform::image::set_io_fault({k, 5, true, k % 2 == 0});
      save_menu_file(menu, "A:\\MAIN");
      platform::image::sync_images();
      ::_exit(0);
    }
    int status;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    dos_test::map_drives("A=" + image_, host_.path());
    std::string file = dos_file("A:\\MAIN.MNU");
    std::string backup = dos_file("A:\\MAIN.BAK");
    bool as_before = file == old_menu_ && backup == new_menu_;
    bool as_after = file == new_menu_ && backup == old_menu_;
    EXPECT_TRUE(as_before || as_after || (file == old_menu_ && backup == old_menu_))  // the backup's close came first
        << file.size() << " and " << backup.size() << " bytes";
    old_seen += as_before;
    new_seen += as_after;
    if (as_after) {  // the old state again for the next kill
      fill_model('a', 8);
      ASSERT_EQ(save_menu_file(menu, "A:\\MAIN").failure, SaveFailure::kNone);
    } else if (!as_before) {
      fill_model('x', 7);
      ASSERT_EQ(save_menu_file(menu, "A:\\BAK.MNU").failure, SaveFailure::kNone);
      ASSERT_EQ(dos::remove("A:\\MAIN.BAK"), 0);
      ASSERT_EQ(dos::rename("A:\\BAK.MNU", "A:\\MAIN.BAK"), 0);
      ASSERT_EQ(dos::remove("A:\\BAK.bak"), dos::kFileNotFound);
    }
    dos_test::map_drives("A=" + host_.path(), host_.path());
    EXPECT_EQ(fsck(), "");
  }
  EXPECT_GT(old_seen, 0);
  EXPECT_GT(new_seen, 0);
}

// Each trial: a child saves the two menus by turns into the image until it
// is killed; then this process maps the image again, which rolls back what
// the kill left, and finds one whole menu, one whole backup and a clean
// partition.
TEST_F(ImageSave, KilledAtRandomMomentsTheMenuIsWhollyOldOrNew) {
  make_image(1024 * 1024);
  auto either = [&](const std::string& bytes) { return bytes == old_menu_ || bytes == new_menu_; };
  int trials = 0;
  test_support::kill_at_random_moments(
      120, 4000,
      [&](int round) {
        if (round == 0) dos_test::map_drives("A=" + image_, host_.path());
        fill_model(round % 2 == 0 ? 'x' : 'a', round % 2 == 0 ? 7 : 8);
        save_menu_file(menu, "A:\\MAIN");
      },
      [&](int trial) {
        dos_test::map_drives("A=" + image_, host_.path());  // the restart: it rolls back
        std::string file = dos_file("A:\\MAIN.MNU");
        std::string backup = dos_file("A:\\MAIN.BAK");
        EXPECT_TRUE(either(file)) << "trial " << trial << ": MAIN.MNU holds " << file.size() << " bytes";
        EXPECT_TRUE(either(backup) || backup == older_backup_) << "trial " << trial << ": MAIN.BAK holds "
                                                                << backup.size() << " bytes";
        dos_test::map_drives("A=" + host_.path(), host_.path());
        EXPECT_EQ(::access((image_ + ".journal").c_str(), F_OK), -1) << "trial " << trial;
        EXPECT_EQ(fsck(), "") << "trial " << trial;
      },
      std::chrono::seconds(60), &trials);
  RecordProperty("trials", trials);
  EXPECT_GE(trials, 100);
}

}  // namespace
