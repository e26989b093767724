// Closes that hold their names back (hold_names): the program's own calls
// see every name from its close on, a create of a held name replaces it,
// what cannot be named is reported by the disk reset, and a long run of
// closes keeps only a bounded number of descriptors.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "int21/dos.h"
#include "tests/support/temp_drives.h"

namespace {

namespace dos = platform::dos;
using dos_test::TempDir;

// Holding is a switch of the whole DOS layer, so each test turns it on after mapping A: to its own
// directory and off again at its end.
class HeldNames : public ::testing::Test {
 protected:
  void SetUp() override {
    a.make_file("OLD.MNU", "old menu");
    dos_test::map_drives("A=" + a.path(), a.path());
    dos::hold_names(true);
  }
  // Runs before the member directory is destroyed, so the reset settles what is still held while
  // the mapped directory exists.
  void TearDown() override {
    dos::hold_names(false);
    dos::disk_reset();
  }
  // Gives 0 or the first DOS error met; the close comes last because that is the step that holds
  // the name back.
  static int write_file(const char* path, const std::string& text) {
    int h;
    if (int rc = dos::create(path, 0, &h)) return rc;
    int done = 0;
    if (int rc = dos::write(h, text.data(), static_cast<int>(text.size()), &done)) return rc;
    return dos::close(h);
  }
  // A file that cannot be opened gives "(none)", which an empty file does not. At most 64 bytes
  // are read, more than any text these tests write.
  static std::string read_dos(const char* path) {
    int h;
    if (dos::open(path, dos::kRead, &h) != 0) return "(none)";
    char buf[64];
    int done = 0;
    dos::read(h, buf, sizeof buf, &done);
    dos::close(h);
    return std::string(buf, static_cast<size_t>(done));
  }
  // The iterator's own descriptor is counted too, so only the difference between two calls means
  // anything.
  static int open_fds() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
  }
  TempDir a;
};

TEST_F(HeldNames, EveryLaterCallSeesTheName) {
  struct Case {
    const char* what;
    std::function<void()> look;
    const char* host_after;  // what the host file holds after the look
  } cases[] = {
      {"open and read", [] { EXPECT_EQ(read_dos("A:\\NEW.MNU"), "new menu"); }, "new menu"},
      {"find first", [] {
         dos::FindRecord r;
         EXPECT_EQ(dos::find_first("A:\\NEW.*", 0, &r), 0);
         EXPECT_EQ(r.size, 8u);
       }, "new menu"},
      {"attributes", [] {
         int attributes = 0;
         EXPECT_EQ(dos::get_attributes("A:\\NEW.MNU", &attributes), 0);
       }, "new menu"},
      {"rename", [] { EXPECT_EQ(dos::rename("A:\\NEW.MNU", "A:\\NEW.TXT"), 0); }, nullptr},
      {"remove", [] { EXPECT_EQ(dos::remove("A:\\NEW.MNU"), 0); }, nullptr},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(write_file("A:\\NEW.MNU", "new menu"), 0) << c.what;
    // Asks the host directly, since a DOS call here would itself bring the name out.
    EXPECT_FALSE(a.exists("NEW.MNU")) << c.what << ": held until a call looks";
    c.look();
    if (c.host_after) {
      EXPECT_EQ(a.content("NEW.MNU"), c.host_after) << c.what;
    } else {
      EXPECT_FALSE(a.exists("NEW.MNU")) << c.what;
    }
    EXPECT_EQ(dos::disk_reset(), 0) << c.what;
    // After the rename only NEW.TXT is there, after the remove neither, so the results are
    // ignored. A NEW.MNU left on the host would break the next round's check that the name is
    // held.
    dos::remove("A:\\NEW.MNU");
    dos::remove("A:\\NEW.TXT");
  }
}

TEST_F(HeldNames, ReplacementsAndACreateOfAHeldName) {
  ASSERT_EQ(write_file("A:\\OLD.MNU", "first"), 0);
  EXPECT_EQ(a.content("OLD.MNU"), "old menu") << "the old file stands while the new one is held";
  ASSERT_EQ(write_file("A:\\NEW.MNU", "one"), 0);
  ASSERT_EQ(write_file("a:\\new.mnu", "two"), 0);  // the held NEW.MNU is named, then replaced
  EXPECT_EQ(dos::disk_reset(), 0);
  EXPECT_EQ(a.content("OLD.MNU"), "first");
  EXPECT_EQ(a.content("NEW.MNU"), "two");
  // The host tells letter cases apart, so this shows that the second create reused the first
  // spelling and made no second file.
  EXPECT_FALSE(a.exists("new.mnu"));
}

TEST_F(HeldNames, LongNamesAndCreateNewTakeTheirNamesAtTheClose) {
  struct Case {
    const char* path;
    const char* host;
    bool exclusive;
  } cases[] = {
      {"A:\\LONG NAME.MENU", "LONG NAME.MENU", false},
      {"A:\\TILDE~1.MNU", "TILDE~1.MNU", false},
      {"A:\\NEWONE.MNU", "NEWONE.MNU", true},
  };
  for (const Case& c : cases) {
    int h;
    ASSERT_EQ(c.exclusive ? dos::create_new(c.path, 0, &h) : dos::create(c.path, 0, &h), 0) << c.path;
    ASSERT_EQ(dos::close(h), 0);
    // Holding is on and no DOS call follows the close, so the name can only come from the close
    // itself.
    EXPECT_TRUE(a.exists(c.host)) << c.path << " takes its name at the close";
  }
}

TEST_F(HeldNames, ADiskResetReportsAFileThatCouldNotTakeItsName) {
  a.make_dir("SUB");
  ASSERT_EQ(write_file("A:\\SUB\\X.MNU", "x"), 0);
  ASSERT_EQ(write_file("A:\\Y.MNU", "y"), 0);
  // rmdir takes only an empty directory, so its success also shows that X.MNU has no name there
  // yet.
  ASSERT_EQ(::rmdir((a.path() + "/SUB").c_str()), 0);  // another program takes the directory away
  EXPECT_EQ(dos::disk_reset(), dos::kFileNotFound);
  EXPECT_EQ(a.content("Y.MNU"), "y") << "the other files take their names";
  EXPECT_EQ(dos::disk_reset(), 0) << "reported once";
}

TEST_F(HeldNames, ManyClosesKeepFewDescriptors) {
  int before = open_fds();
  // 700 closes are well over the 256 descriptors allowed, so many files must take their names
  // before the reset.
  for (int i = 0; i < 700; ++i) {
    std::string path = "A:\\F" + std::to_string(i) + ".MNU";
    ASSERT_EQ(write_file(path.c_str(), "file " + std::to_string(i)), 0) << i;
    ASSERT_LE(open_fds() - before, 256) << i;
  }
  EXPECT_EQ(dos::disk_reset(), 0);
  EXPECT_EQ(open_fds(), before);
  // Samples files 0, 99, 198 and so on to 693, from early closes and late ones.
  for (int i = 0; i < 700; i += 99) EXPECT_EQ(a.content("F" + std::to_string(i) + ".MNU"), "file " + std::to_string(i));
}

}  // namespace
