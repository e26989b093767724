// Saves and rewrites killed with SIGKILL at random moments, a few hundred
// times: after every kill the menu file is wholly the old menu or wholly the
// new one, its backup is whole once a save has completed, a file written
// through a stream is wholly one version, and nothing but those files shows
// to DOS.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "int21/clib.h"
#include "int21/dos.h"
#include "int21/dos_pending.h"
#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "tests/support/kill_trials.h"
#include "tests/support/mounts.h"
#include "tests/support/temp_drives.h"

namespace {

using namespace menufile;
using dos_test::TempDir;
namespace clib = platform::clib;


// A large menu: `long_texts` commands of 496 bytes of one letter each.
void fill_model(char letter, int long_texts) {
  set_up_empty_menu();
  menu.file.header.title[0] = letter;
  for (int i = 0; i < long_texts; ++i) std::memset(menu.item_command_text[i], letter + i, 496);
}

// With unnamed temporary files (where the host has them: a kill leaves
// nothing behind) and with named ones (what other hosts get: a kill leaves
// hidden temporary files).
class Killed : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    platform::dos::allow_unnamed_temporaries(GetParam());
    // On a tmpfs of its own where the machine allows it: a save there costs
    // no disk flushes, so that each trial takes a few milliseconds.
    disk.tmpfs(dir.path(), "size=8m");
    dos_test::map_drives("A=" + dir.path(), dir.path());
  }
  void TearDown() override {
    platform::dos::allow_unnamed_temporaries(true);
    disk.unmount();
    platform::dos::configure_drives(nullptr, nullptr);
  }
  // The bytes that saving the model gives.
  std::string saved_bytes() {
    EXPECT_EQ(save_menu_file(menu, "SCRATCH").failure, SaveFailure::kNone);
    std::string bytes = dir.content("SCRATCH.MNU");
    std::filesystem::remove(dir.host("SCRATCH.MNU"));
    return bytes;
  }
  // What DOS shows of the drive's root, and that every other host name is
  // a temporary file left by a kill.
  std::set<std::string> dos_names() const {
    std::set<std::string> names;
    platform::dos::FindRecord r;
    for (int rc = platform::dos::find_first("A:\\*.*", 0x06, &r); rc == 0; rc = platform::dos::find_next(&r)) {
      names.insert(r.name);
    }
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      std::string name = e.path().filename().string();
      std::string upper = name;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_TRUE(names.count(upper) || platform::dos::is_temporary_name(name)) << name;
    }
    return names;
  }
  // A few hundred kills in all: most where the host has unnamed files.
  int trials(int unnamed) const { return GetParam() ? unnamed : 100; }
  TempDir dir;
  test_support::Mount disk;
};

TEST_P(Killed, MenuIsWhollyOldOrNewAndItsBackupWhole) {
  fill_model('a', 8);
  const std::string old_menu = saved_bytes();  // 9434 bytes
  fill_model('x', 7);
  const std::string new_menu = saved_bytes();
  dir.make_file("MAIN.MNU", old_menu);
  auto either = [&](const std::string& bytes) { return bytes == old_menu || bytes == new_menu; };
  test_support::kill_at_random_moments(
      trials(300), 1500,
      [](int round) {
        if (round % 2 == 0) fill_model('x', 7);
        else fill_model('a', 8);
        save_menu_file(menu, "MAIN");
      },
      [&](int trial) {
        std::string file = dir.content("MAIN.MNU");
        std::string backup = dir.content("MAIN.bak");
        EXPECT_TRUE(either(file)) << "trial " << trial << ": MAIN.MNU holds " << file.size() << " bytes";
        EXPECT_TRUE(either(backup)) << "trial " << trial << ": MAIN.bak holds " << backup.size() << " bytes";
        EXPECT_EQ(dos_names(), (std::set<std::string>{"MAIN.MNU", "MAIN.BAK"})) << "trial " << trial;
      });
}

TEST_P(Killed, StreamRewriteIsWhollyOneVersion) {
  // As ZORVA.CNF, the batch file and the text editor's files are written.
  std::string versions[2];
  for (int v = 0; v < 2; ++v) {
    for (int line = 0; line < 2000; ++line) versions[v] += std::string(30, static_cast<char>('p' + v)) + "\n";
  }
  std::string on_disk[2];
  for (int v = 0; v < 2; ++v) {
    for (char c : versions[v]) on_disk[v] += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  dir.make_file("ZORVA.CNF", on_disk[0]);
  test_support::kill_at_random_moments(
      trials(200), 1500,
      [&](int round) {
        clib::Stream* f = clib::fopen("A:\\ZORVA.CNF", "w");
        if (!f) return;
        clib::fputs(versions[(round + 1) % 2].c_str(), f);
        clib::fclose(f);
      },
      [&](int trial) {
        std::string file = dir.content("ZORVA.CNF");
        EXPECT_TRUE(file == on_disk[0] || file == on_disk[1]) << "trial " << trial << ": " << file.size() << " bytes";
        EXPECT_EQ(dos_names(), (std::set<std::string>{"ZORVA.CNF"})) << "trial " << trial;
      });
}

INSTANTIATE_TEST_SUITE_P(Temporaries, Killed, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Unnamed" : "Named"; });

}  // namespace
