// A created file takes its name whole at the close, or not at all: what the
// path names until then, a failed write or an abandoned rewrite leaving the
// old file, the owner, mode, link and time stamp carried over, and the
// temporary files that DOS never sees.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "int21/clib.h"
#include "int21/dos.h"
#include "int21/dos_listing_cache.h"
#include "int21/dos_pending.h"
#include "tests/support/mounts.h"
#include "tests/support/temp_drives.h"

namespace {

namespace dos = platform::dos;
namespace clib = platform::clib;
using dos_test::TempDir;

// Every case with unnamed temporary files (where the host has them) and
// with named ones (what other hosts get).
class Pending : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    dos::allow_unnamed_temporaries(GetParam());
    a.make_file("MAIN.MNU", "old menu");
    map();
  }
  void TearDown() override { dos::allow_unnamed_temporaries(true); }
  void map() { dos_test::map_drives("A=" + a.path(), a.path()); }
  // Every host name in the drive's root.
  std::set<std::string> host_names() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(a.path())) names.insert(e.path().filename().string());
    return names;
  }
  // Every name a DOS search of the root shows, hidden files included.
  static std::set<std::string> dos_names() {
    std::set<std::string> names;
    dos::FindRecord r;
    for (int rc = dos::find_first("A:\\*.*", dos::kHidden | dos::kSystem, &r); rc == 0; rc = dos::find_next(&r)) {
      names.insert(r.name);
    }
    return names;
  }
  static std::string read_dos(const char* path) {
    int h;
    if (dos::open(path, dos::kRead, &h) != 0) return "(none)";
    char buf[256];
    int done = 0;
    dos::read(h, buf, sizeof buf, &done);
    dos::close(h);
    return std::string(buf, done);
  }
  static int write_text(int h, const std::string& text) {
    int done = 0;
    int rc = dos::write(h, text.data(), static_cast<int>(text.size()), &done);
    return rc ? rc : done == static_cast<int>(text.size()) ? 0 : -1;
  }
  TempDir a;
};

TEST_P(Pending, CreatedBytesTakeTheNameAtTheClose) {
  struct Case {
    const char* path;
    const char* before;  // what the path reads while the handle is open
  } cases[] = {
      {"A:\\MAIN.MNU", "old menu"},
      {"A:\\NEW.MNU", "(none)"},
  };
  for (const Case& c : cases) {
    int h;
    ASSERT_EQ(dos::create(c.path, 0, &h), 0) << c.path;
    ASSERT_EQ(write_text(h, "new bytes"), 0);
    EXPECT_EQ(read_dos(c.path), c.before) << c.path;
    EXPECT_EQ(dos_names(), (std::set<std::string>{"MAIN.MNU"})) << "the temporary file never shows";
    EXPECT_EQ(host_names().size(), GetParam() ? 1u : 2u) << "MAIN.MNU, and a named temporary file";
    ASSERT_EQ(dos::close(h), 0);
    EXPECT_EQ(read_dos(c.path), "new bytes") << c.path;
  }
  EXPECT_EQ(host_names(), (std::set<std::string>{"MAIN.MNU", "NEW.MNU"}));  // no temporary left
}

TEST_P(Pending, FailedOrAbandonedWritesLeaveTheOldFile) {
  test_support::Mount disk;
  if (!disk.tmpfs(a.path(), "size=12k")) GTEST_SKIP() << test_support::refused("mounting a tmpfs");
  a.make_file("MAIN.MNU", "old menu");
  a.make_file("FILLER", std::string(test_support::kPage, 'f'));
  map();
  struct Case {
    const char* what;
    const char* path;
    int size;       // bytes written
    bool abandon;   // dropped on purpose
    int close_rc;
  } cases[] = {
      {"full disk over the old file", "A:\\MAIN.MNU", 3 * test_support::kPage, false, dos::kDiskFull},
      {"full disk for a new file", "A:\\NEW.MNU", 3 * test_support::kPage, false, dos::kDiskFull},
      {"rewrite given up", "A:\\MAIN.MNU", 10, true, 0},
      {"new file given up", "A:\\NEW.MNU", 10, true, 0},
  };
  for (const Case& c : cases) {
    int h;
    ASSERT_EQ(dos::create(c.path, 0, &h), 0) << c.what;
    std::string bytes(c.size, 'n');
    int done = 0;
    EXPECT_EQ(dos::write(h, bytes.data(), c.size, &done), 0) << c.what;  // a full disk is a short count
    EXPECT_EQ(done < c.size, c.close_rc != 0) << c.what;
    EXPECT_EQ(c.abandon ? dos::abandon(h) : dos::close(h), c.close_rc) << c.what;
    EXPECT_EQ(a.content("MAIN.MNU"), "old menu") << c.what;
    EXPECT_EQ(host_names(), (std::set<std::string>{"FILLER", "MAIN.MNU"})) << c.what;
  }
  // The C library's view of the full disk: errno 28, through a stream too.
  clib::Stream* f = clib::fopen("A:\\MAIN.MNU", "w");
  ASSERT_NE(f, nullptr);
  std::string bytes(3 * test_support::kPage, 's');
  clib::fputs(bytes.c_str(), f);
  EXPECT_EQ(clib::fclose(f), -1);
  EXPECT_EQ(clib::last_errno(), clib::kENOSPC);
  EXPECT_EQ(a.content("MAIN.MNU"), "old menu");
}

TEST_P(Pending, ACloseThatCannotCommitReportsIt) {
  int h;
  ASSERT_EQ(dos::create("A:\\MAIN.MNU", 0, &h), 0);
  ASSERT_EQ(write_text(h, "new"), 0);
  std::filesystem::remove(a.host("MAIN.MNU"));
  std::filesystem::create_directory(a.host("MAIN.MNU"));  // another program put a directory there
  EXPECT_EQ(dos::close(h), dos::kAccessDenied);
  EXPECT_TRUE(std::filesystem::is_directory(a.host("MAIN.MNU")));
  EXPECT_EQ(host_names(), (std::set<std::string>{"MAIN.MNU"}));
}

TEST_P(Pending, OwnerModeLinkAndTimeCarryOver) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the file another owner";
  ASSERT_EQ(::chmod(a.host("MAIN.MNU").c_str(), 0640), 0);
  ASSERT_EQ(::chown(a.host("MAIN.MNU").c_str(), 1234, 5678), 0);
  a.make_file("real/TARGET.MNU", "linked old");
  ASSERT_EQ(::symlink("real/TARGET.MNU", a.host("LINK.MNU").c_str()), 0);
  struct Case {
    const char* path;
    const char* host;  // where the bytes must land
  } cases[] = {{"A:\\MAIN.MNU", "MAIN.MNU"}, {"A:\\LINK.MNU", "real/TARGET.MNU"}};
  for (const Case& c : cases) {
    int h;
    ASSERT_EQ(dos::create(c.path, 0, &h), 0) << c.path;
    uint16_t date = (2001 - 1980) << 9 | 2 << 5 | 3;
    uint16_t time = 4 << 11 | 5 << 5 | 3;
    ASSERT_EQ(write_text(h, "new"), 0);
    ASSERT_EQ(dos::set_file_time(h, date, time), 0);
    ASSERT_EQ(write_text(h, " and more after the time"), 0);  // the set time still holds
    ASSERT_EQ(dos::close(h), 0);
    EXPECT_EQ(a.content(c.host), "new and more after the time") << c.path;
    ASSERT_EQ(dos::open(c.path, dos::kRead, &h), 0);
    uint16_t got_date, got_time;
    dos::get_file_time(h, &got_date, &got_time);
    dos::close(h);
    EXPECT_EQ(got_date, date) << c.path;
    EXPECT_EQ(got_time, time) << c.path;
  }
  struct stat st;
  ASSERT_EQ(::stat(a.host("MAIN.MNU").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(st.st_uid, 1234u);
  EXPECT_EQ(st.st_gid, 5678u);
  ASSERT_EQ(::lstat(a.host("LINK.MNU").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
}

TEST_P(Pending, SomeoneElsesFileIsRefusedRatherThanTakenOver) {
  // The owner of a file that a plain user may write cannot be carried over
  // by that user: the create is refused and the file stays as it was.
  ASSERT_EQ(::chmod(a.path().c_str(), 0777), 0);
  ASSERT_EQ(::chmod(a.host("MAIN.MNU").c_str(), 0666), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    int h;
    ::_exit(dos::create("A:\\MAIN.MNU", 0, &h) == dos::kAccessDenied ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 2) GTEST_SKIP() << "needs root to become another user";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(a.content("MAIN.MNU"), "old menu");
  EXPECT_EQ(host_names(), (std::set<std::string>{"MAIN.MNU"}));
}

TEST_P(Pending, CreateNewNeverTakesTheNameOfAFileThatAppeared) {
  int h;
  ASSERT_EQ(dos::create_new("A:\\FRESH", 0, &h), 0);
  ASSERT_EQ(write_text(h, "mine"), 0);
  a.make_file("FRESH", "someone else's");
  EXPECT_EQ(dos::close(h), dos::kFileExists);
  EXPECT_EQ(a.content("FRESH"), "someone else's");
  EXPECT_EQ(host_names(), (std::set<std::string>{"FRESH", "MAIN.MNU"}));
}

TEST_P(Pending, TemporaryNamesAreNeverDosNames) {
  const std::string stale = ".zorva-new-0a1b2c3d";  // left by a program that was killed
  a.make_file(stale, "never committed");
  EXPECT_TRUE(dos::is_temporary_name(stale));
  for (const char* other : {".zorva-new-0a1b2c3", ".zorva-new-0A1B2C3D", "zorva-new-0a1b2c3d", "ZORVA001.BAT"}) {
    EXPECT_FALSE(dos::is_temporary_name(other)) << other;
  }
  EXPECT_EQ(dos_names(), (std::set<std::string>{"MAIN.MNU"}));
  dos::LfnFindRecord r;
  int search;
  ASSERT_EQ(dos::lfn_find_first("A:\\*", 0x37, 0, &r, &search), 0);
  std::set<std::string> long_names;
  do long_names.insert(r.long_name);
  while (dos::lfn_find_next(search, &r) == 0);
  dos::lfn_find_close(search);
  EXPECT_EQ(long_names.count(stale), 0u);
  int h;
  std::string path = "A:\\" + stale;
  EXPECT_EQ(dos::open(path.c_str(), dos::kRead, &h), dos::kFileNotFound);
  EXPECT_NE(dos::create(path.c_str(), 0, &h), 0);
  EXPECT_NE(dos::rename("A:\\MAIN.MNU", path.c_str()), 0);
  EXPECT_FALSE(a.exists(stale));  // nobody held it: the listing took it away
}

// The temporary files of a program that was killed go at the next listing
// of their directory, once no live process holds them: a named one stays
// while its create is open or another process holds its lock.
TEST_P(Pending, AKilledProgramsTemporaryFileGoesAtTheNextListing) {
  auto temporaries = [&] {
    int n = 0;
    for (const std::string& name : host_names()) n += dos::is_temporary_name(name);
    return n;
  };
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int h;
    if (dos::create("A:\\NEW.MNU", 0, &h) != 0 || write_text(h, "half a menu") != 0) _exit(1);
    kill(getpid(), SIGKILL);  // before the close
  }
  int status;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(temporaries(), GetParam() ? 0 : 1);  // an unnamed file leaves nothing
  dos::forget_listings();                        // as a program that starts now
  EXPECT_EQ(dos_names(), (std::set<std::string>{"MAIN.MNU"}));
  EXPECT_EQ(temporaries(), 0);

  int h;
  ASSERT_EQ(dos::create("A:\\HELD.MNU", 0, &h), 0);
  ASSERT_EQ(write_text(h, "held"), 0);
  const std::string other = ".zorva-new-0a1b2c3d";  // another live program's
  a.make_file(other, "theirs");
  int theirs = ::open(a.host(other).c_str(), O_RDONLY);
  ASSERT_GE(theirs, 0);
  ASSERT_EQ(::flock(theirs, LOCK_EX), 0);
  dos::forget_listings();
  EXPECT_EQ(dos_names(), (std::set<std::string>{"MAIN.MNU"}));
  EXPECT_EQ(temporaries(), GetParam() ? 1 : 2);
  ASSERT_EQ(dos::close(h), 0);
  EXPECT_EQ(read_dos("A:\\HELD.MNU"), "held");
  ::close(theirs);
  dos::forget_listings();
  EXPECT_EQ(dos_names(), (std::set<std::string>{"MAIN.MNU", "HELD.MNU"}));
  EXPECT_EQ(temporaries(), 0);
}

TEST_P(Pending, CommitFlushesAnyHandle) {
  int h;
  ASSERT_EQ(dos::create("A:\\NEW.MNU", 0, &h), 0);
  ASSERT_EQ(write_text(h, "flushed"), 0);
  EXPECT_EQ(dos::commit(h), 0);
  ASSERT_EQ(dos::close(h), 0);
  ASSERT_EQ(dos::open("A:\\NEW.MNU", dos::kRead, &h), 0);
  EXPECT_EQ(dos::commit(h), 0);
  dos::close(h);
  EXPECT_EQ(dos::commit(h), dos::kInvalidHandle);
  EXPECT_EQ(a.content("NEW.MNU"), "flushed");
}

INSTANTIATE_TEST_SUITE_P(Temporaries, Pending, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Unnamed" : "Named"; });

}  // namespace
