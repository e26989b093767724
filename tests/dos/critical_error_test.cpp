// Critical errors on real host conditions: a drive on a read-only mount is
// write-protected (code 0), a drive whose directory is missing is not ready
// (code 2). The call fails with the matching extended error, nothing
// changes, and the record keeps the code until it is cleared.
#include "ui/critical_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "dos/disk.h"
#include "dos/file_copy.h"
#include "int21/clib.h"
#include "int21/dos.h"
#include "tests/support/mounts.h"
#include "tests/support/temp_drives.h"

namespace {

namespace pd = platform::dos;
using dos_test::TempDir;

class CriticalErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    src.make_file("MAIN.MNU", "menu");
    src.make_dir("SUB");
    if (!mount.read_only(src.path(), dst.path())) {
      GTEST_SKIP() << "a read-only bind mount was refused (" << std::strerror(errno)
                   << "): the write-protect case needs root with mount rights";
    }
    dos_test::map_drives("A=" + dst.path() + ";B=" + src.host("missing") + ";C=" + src.path(), src.path());
    ui::install_critical_handler(1);
    ui::install_critical_handler(0);  // stays installed
    ui::clear_critical_error();
  }
  void TearDown() override {
    mount.unmount();
    ui::clear_critical_error();
  }
  // Expects that the last call raised the critical error `code`, then clears it.
  void expect_critical(int code, const std::string& what) {
    const ui::CriticalErrorState& s = ui::critical_error_state();
    EXPECT_EQ(s.pending, ui::kCriticalErrorMark) << what;
    EXPECT_EQ(s.code, code) << what;
    ui::clear_critical_error();
  }
  TempDir src;
  TempDir dst;
  test_support::Mount mount;
};

TEST_F(CriticalErrors, ReadOnlyFileSystemIsWriteProtected) {
  int h;
  struct Case {
    const char* what;
    std::function<int()> call;
  } cases[] = {
      {"create", [&] { return pd::create("A:\\NEW.TXT", 0, &h); }},
      {"open for writing", [&] { return pd::open("A:\\MAIN.MNU", pd::kWrite, &h); }},
      {"delete", [] { return pd::remove("A:\\MAIN.MNU"); }},
      {"make directory", [] { return pd::make_dir("A:\\NEWDIR"); }},
      {"remove directory", [] { return pd::remove_dir("A:\\SUB"); }},
      {"rename", [] { return pd::rename("A:\\MAIN.MNU", "A:\\OTHER.MNU"); }},
      {"attributes", [] { return pd::set_attributes("A:\\MAIN.MNU", pd::kReadOnly); }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(), pd::kWriteProtected) << c.what;
    expect_critical(pd::kCriticalWriteProtect, c.what);
  }
  EXPECT_FALSE(src.exists("NEW.TXT"));
  EXPECT_TRUE(src.exists("MAIN.MNU"));
  EXPECT_EQ(src.content("MAIN.MNU"), "menu");
  // Reading is no error at all.
  ASSERT_EQ(pd::open("A:\\MAIN.MNU", pd::kRead, &h), 0);
  pd::close(h);
  EXPECT_FALSE(ui::critical_error_pending());
  // Through the C library: errno is "access denied", the record says why.
  EXPECT_EQ(platform::clib::fopen("A:\\NEW.TXT", "w"), nullptr);
  EXPECT_EQ(platform::clib::last_errno(), platform::clib::kEACCES);
  expect_critical(pd::kCriticalWriteProtect, "fopen");
  EXPECT_EQ(dos::copy_file("C:\\MAIN.MNU", "A:\\COPY.MNU", 0), -3);
  expect_critical(pd::kCriticalWriteProtect, "copy_file");
  EXPECT_EQ(ui::critical_error_state().device_word & 0xFF, 0);  // cleared
}

TEST_F(CriticalErrors, MissingDriveDirectoryIsNotReady) {
  int h;
  pd::FindRecord r;
  dos::DiskSpace space;
  struct Case {
    const char* what;
    std::function<int()> call;
  } cases[] = {
      {"open", [&] { return pd::open("B:\\MAIN.MNU", pd::kRead, &h); }},
      {"create", [&] { return pd::create("B:\\NEW", 0, &h); }},
      {"find first", [&] { return pd::find_first("B:\\*.*", 0, &r); }},
      {"change directory", [] { return pd::change_dir("B:\\"); }},
      {"disk space", [&] { return dos::get_disk_space(2, &space); }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(), pd::kNotReady) << c.what;
    EXPECT_EQ(pd::extended_error(), pd::kNotReady) << c.what;
    expect_critical(pd::kCriticalNotReady, c.what);
  }
  EXPECT_FALSE(src.exists("missing"));
  // An unmapped drive is an ordinary error, not a critical one.
  EXPECT_EQ(pd::open("D:\\X", pd::kRead, &h), pd::kInvalidDrive);
  EXPECT_FALSE(ui::critical_error_pending());
}

}  // namespace
