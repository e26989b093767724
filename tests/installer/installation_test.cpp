// ZORVK run in-process from the form's TAB and Enter to its end: the
// directory, the sixteen copied files and their times, the skeleton main
// menu byte for byte, the backup and every line of the new batch file, the
// skip when the installation directory is the current one, the failure
// report, an existing menu, the start-up undone at the end, and the same
// installation into a disk image.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "installer/key_glyphs.h"
#include "installer/system_files.h"
#include "screen/keyboard.h"
#include "terminal/dos_console.h"
#include "terminal/headless.h"
#include "terminal/user_chars.h"
#include "tests/installer/installer_fixture.h"
#include "tests/support/image_fixture.h"
#include "tests/support/mounts.h"

namespace installer_test {

namespace {

namespace headless = platform::headless;
using installer::kSystemFileCount;
using installer::system_file_list;

// It has no PATH line, so the installation has to add one of its own. The test with a PATH line
// supplies a different batch file.
const char* const kOldBatch = "ECHO OFF\r\nKEYB JP\r\n";

// The skeleton menu: version 9, the directory, colour 5, every other byte 0.
std::string skeleton(const std::string& dir) {
  // The directory overwrites as many bytes as it is long, so the size stays 1242 and zeros follow
  // it: "A:\\" fills bytes 32 to 34.
  std::string m(1242, '\0');
  m[0] = 9;
  m.replace(32, dir.size(), dir);
  m[1239] = 5;
  return m;
}

// The last line gets its CR LF too, so the result can be appended to kOldBatch or compared with a
// whole file as it is.
std::string crlf_lines(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// Tests adapt the list from install_steps by index: 0 holds the keys typed in the form, 1 the
// confirmation, 2 the menu notice and 3 the final box. A box that appears between copying and the
// menu is inserted at index 2, so a change in this order affects most tests below.
class Installation : public InstallerTest {
 protected:
  // The sixteen files in ZORVA with the contents and times of the sources.
  void expect_copied(const std::string& dir) {
    for (int i = 0; i < kSystemFileCount; ++i) {
      std::string rel = dir + "/" + system_file_list[i];
      // A failed ASSERT leaves this helper but not the test that called it. It keeps the checks
      // below from reading a file that is not there.
      ASSERT_TRUE(disk.exists(rel)) << rel;
      EXPECT_EQ(disk.content(rel), system_file_content(i)) << rel;
      uint16_t date, time;
      // Times are compared in their packed DOS form, as a date word and a time word, the form in
      // which the fixture gives the times of the sources.
      host_dos_time(disk.host(rel), &date, &time);
      EXPECT_EQ(date, system_file_date(i)) << rel;
      EXPECT_EQ(time, system_file_time(i)) << rel;
    }
  }
  // The form's TAB and Enter, then Enter at each box that the installation
  // shows, checking the menu notice and the final box.
  std::vector<Step> install_steps(const std::string& saved_line) {
    return {
        keys("<TAB>"),
        keys("<RET>"),
        then([] { EXPECT_EQ(message(0), "メインメニューの枠のみを作成しました。"); }, "<RET>"),
        then(
            [saved_line] {
              // The expected line is captured by value, because the step runs long after
              // install_steps has returned and its parameter may be gone.
              EXPECT_EQ(message(0), "インストールは終了しました。");
              EXPECT_EQ(message(1), saved_line);
              EXPECT_EQ(key_help(), "    ↵  キーを押してください。");
            },
            "<RET>"),
    };
  }
};

// The user's own state is set up before the run, one character pattern and the key table, so that
// the end of the test can show it was put back and not merely cleared.
TEST_F(Installation, DefaultsWithTabAndEnter) {
  disk.make_file("AUTOEXEC.BAT", kOldBatch);
  uint8_t before[platform::kUserCharPattern] = {1, 2, 3};
  // The block passed for defining has two bytes ahead of the pattern, so its 1, 2, 3 are what
  // reading back gives as the first three pattern bytes, the contents of before.
  uint8_t block[platform::kUserCharBlock] = {0, 0, 1, 2, 3};
  platform::define_user_char(0x765D, block);
  screen::FunctionKeyTable user{};
  screen::get_key_table(&user);

  EXPECT_EQ(run(install_steps("今までのバッチファイルは \"A:\\AUTOEXEC.OLD\" に保存しました。")), 0);

  expect_copied("ZORVA");
  EXPECT_EQ(disk.content("MAIN.MNU"), skeleton("A:\\"));
  EXPECT_EQ(disk.content("AUTOEXEC.OLD"), kOldBatch);
  // The old lines stay on top and the new ones follow. With a RAM disk path of A:\, that path
  // leads the PATH line, five files are copied there from ZORVA at each start, and the history
  // directory is handed over with /H=.
  EXPECT_EQ(disk.content("AUTOEXEC.BAT"),
            std::string(kOldBatch) + crlf_lines({"PATH=A:\\;%PATH%", "COPY A:\\ZORVA\\ZORVA.COM A:\\",
                                                 "COPY A:\\ZORVA\\ZORVA.EXE A:\\", "COPY A:\\ZORVA\\ZORVE.EXE A:\\",
                                                 "COPY A:\\ZORVA\\ZORVA.CNF A:\\", "COPY A:\\ZORVA\\ZORVA.HIS A:\\",
                                                 "ZORVL", "ZORVA A:\\MAIN /H=A:\\ZORVA /S"}));
  // The start-up undone: a blank screen, the cursor on, the user's keys and
  // character patterns back.
  for (int r = 0; r < 25; ++r) EXPECT_EQ(row(r), "") << r;
  EXPECT_TRUE(platform::console_state().cursor_visible);
  EXPECT_FALSE(platform::console_state().function_line);
  screen::FunctionKeyTable after{};
  screen::get_key_table(&after);
  // The same whole-table comparison as at the start of the form, now against the copy taken before
  // the run: the installer's own keys must be gone.
  EXPECT_EQ(std::memcmp(&after, &user, sizeof user), 0);
  uint8_t pattern[platform::kUserCharPattern];
  platform::read_user_char_pattern(0x765D, pattern);
  // The test set three bytes of this pattern, and these three are what must have come back.
  EXPECT_EQ(std::memcmp(pattern, before, 3), 0);
  // The test has not defined this code, so its pattern should hold nothing after the run; one byte
  // is sampled.
  platform::read_user_char_pattern(0x765E, pattern);
  EXPECT_EQ(pattern[3], 0);
}

// An empty RAM disk path changes several lines at once: there are no COPY lines and no /H=, and
// ZORVA itself goes on the path. The PATH line already there is extended in place, A:\DOS first,
// instead of a second one being added.
TEST_F(Installation, RamDiskEmptiedWithAnOldPathLine) {
  disk.make_file("AUTOEXEC.BAT", "ECHO OFF\r\nPATH A:\\DOS\r\n");
  std::vector<Step> steps = install_steps("今までのバッチファイルは \"A:\\AUTOEXEC.OLD\" に保存しました。");
  steps[0] = keys("<DN><DN><DN><HOME><RET><TAB>");  // position 4 emptied, then TAB at position 5
  EXPECT_EQ(run(steps), 0);
  expect_copied("ZORVA");
  EXPECT_EQ(disk.content("AUTOEXEC.BAT"),
            crlf_lines({"ECHO OFF", "PATH A:\\DOS;A:\\ZORVA", "ZORVL", "ZORVA A:\\MAIN /S"}));
}

// The current directory is where the files are copied from, so here source and destination are the
// same. The first round takes the default path; the second types it in lower case with a trailing
// backslash, which must still be recognised as the same directory.
TEST_F(Installation, StartedInTheInstallationDirectorySkipsTheCopy) {
  // However the installation directory is spelt, nothing is copied onto itself.
  for (const char* typed : {"", "<HOME>a:\\zorva\\<RET><U>"}) {
    disk.make_dir("ZORVA");
    put_system_files("ZORVA");
    dos_test::map_drives("A=" + disk.path(), disk.host("ZORVA"));
    headless::install();
    // There is no batch file at the start of a round, hence nothing to back up, and the final box
    // shows the advice line instead of the name of a saved file.
    std::vector<Step> steps = install_steps("起動用バッチファイルを点検・編集後、起動してください。");
    // In the second round Enter stores the path and moves on to position 2, and Up returns to 1.
    // TAB straight after typing would drop the path.
    steps[0] = keys(std::string(typed) + "<TAB>");
    steps.insert(steps.begin() + 2, then(
                                        [] {
                                          EXPECT_EQ(message(0), "インストール先とカレントディレクトリが同じであるためファイルコピーを");
                                          EXPECT_EQ(message(1), "スキップしました。");
                                          EXPECT_EQ(key_help(), "    ↵  キーを押してください。次に進みます。");
                                        },
                                        "<RET>"));
    EXPECT_EQ(run(steps), 0) << typed;
    // The files must still have their full contents and times; opening one for writing over itself
    // could have emptied it.
    expect_copied("ZORVA");
    EXPECT_EQ(disk.content("MAIN.MNU"), skeleton("A:\\"));
    EXPECT_TRUE(disk.exists("AUTOEXEC.BAT"));
    // The second round has to find what the first found. A menu left behind would bring up the
    // notice that it exists, and a batch file left behind would be backed up and change the final
    // box.
    std::filesystem::remove_all(disk.host("ZORVA"));
    std::filesystem::remove(disk.host("MAIN.MNU"));
    std::filesystem::remove(disk.host("AUTOEXEC.BAT"));
  }
}

// One missing source does not stop the installation: the other files are still copied, the menu is
// made and the status is 0. The report comes before the menu notice, hence the insertion at index
// 2.
TEST_F(Installation, MissingFileNamedInTheFailureReport) {
  std::filesystem::remove(disk.host("SRC/ZORVKDOC.TXT"));
  std::vector<Step> steps = install_steps("起動用バッチファイルを点検・編集後、起動してください。");
  steps.insert(steps.begin() + 2, then(
                                      [] {
                                        EXPECT_EQ(message(0), "コピーに失敗したファイルがありました。");
                                        // The report keeps two lists in two rows. The missing file
                                        // belongs to the second, so the row of the first stays
                                        // empty and the name is not moved up into it.
                                        EXPECT_EQ(message(1), "");
                                        EXPECT_EQ(message(2), "ZORVKDOC.TXT");
                                        EXPECT_EQ(headless::attribute_at(5, 21), 0x41);
                                        EXPECT_EQ(key_help(), "    ↵  キーを押してください。次に進みます。");
                                      },
                                      "<RET>"));
  EXPECT_EQ(run(steps), 0);
  EXPECT_FALSE(disk.exists("ZORVA/ZORVKDOC.TXT"));
  EXPECT_TRUE(disk.exists("ZORVA/ZORVABEG.TXT"));
  EXPECT_EQ(disk.content("MAIN.MNU"), skeleton("A:\\"));
}

TEST_F(Installation, FullInstallationDirectoryHoldsOnlyWholeFiles) {
  // Four pages: ZORVA.EXE (ten pages) never fits, and the small files fill
  // the rest; each copy is there whole or not at all.
  disk.make_dir("ZORVA");
  test_support::Mount mount;
  // The mount covers the empty ZORVA directory, so it has to come after make_dir and before the
  // run. 16k is four pages of 4096 bytes. Where mounting is not permitted the test is skipped, not
  // failed.
  if (!mount.tmpfs(disk.host("ZORVA"), "size=16k")) GTEST_SKIP() << test_support::refused("mounting a tmpfs");
  std::vector<Step> steps = install_steps("起動用バッチファイルを点検・編集後、起動してください。");
  std::string failed;
  // The box exists only during the run, so its text is saved for the checks afterwards. The bar
  // divides the heading from the names, and failed has to outlive run() because the step holds a
  // reference to it.
  steps.insert(steps.begin() + 2, then([&] { failed = message(0) + "|" + message(1); }, "<RET>"));
  EXPECT_EQ(run(steps), 0);
  EXPECT_EQ(failed.substr(0, failed.find('|')), "コピーに失敗したファイルがありました。");
  EXPECT_NE(failed.find("ZORVA.EXE"), std::string::npos) << failed;
  int copied = 0;
  // Which of the small files found room is left open. Whatever is in the directory must have the
  // name of a system file and its complete contents, so a partial copy or a leftover under another
  // name fails.
  for (const auto& e : std::filesystem::directory_iterator(disk.host("ZORVA"))) {
    std::string name = e.path().filename().string();
    int i = 0;
    while (i < kSystemFileCount && name != system_file_list[i]) ++i;
    // Stops before an unknown name could pass the index kSystemFileCount to system_file_content.
    ASSERT_LT(i, kSystemFileCount) << name << " is no system file";
    EXPECT_EQ(disk.content("ZORVA/" + name), system_file_content(i)) << name;
    ++copied;
  }
  // With an empty directory the loop above would check nothing and pass.
  EXPECT_GT(copied, 0);
  EXPECT_FALSE(disk.exists("ZORVA/ZORVA.EXE"));
  EXPECT_EQ(disk.content("MAIN.MNU"), skeleton("A:\\"));
}

TEST_F(Installation, EveryFileMissingStaysInsideTheFrame) {
  std::filesystem::remove_all(disk.host("SRC"));
  // The emptied directory is made again because the run starts in it; what fails should be the
  // sixteen copies and not the start.
  disk.make_dir("SRC");
  std::vector<Step> steps = install_steps("起動用バッチファイルを点検・編集後、起動してください。");
  steps.insert(steps.begin() + 2, then(
                                      [] {
                                        EXPECT_EQ(message(0), "コピーに失敗したファイルがありました。");
                                        // The list is broken after a comma and the comma stays at
                                        // the end of its row, so joining the three rows gives back
                                        // the full list with nothing between them.
                                        std::string names = message(1) + message(2) + message(3);
                                        std::string expected;
                                        for (int i = 0; i < kSystemFileCount; ++i) {
                                          expected += std::string(i ? "," : "") + system_file_list[i];
                                        }
                                        EXPECT_EQ(names, expected);
                                        for (int r = 19; r <= 22; ++r) {  // the frame is intact
                                          // The frame character takes three bytes in UTF-8, so the
                                          // last three bytes of the row are the right edge. A name
                                          // running too far would have overwritten it.
                                          EXPECT_EQ(row(r).substr(row(r).size() - 3), "│") << r;
                                        }
                                      },
                                      "<RET>"));
  EXPECT_EQ(run(steps), 0);
}

TEST_F(Installation, ExistingMainMenuIsLeftAlone) {
  disk.make_file("MAIN.MNU", "my own menu");
  std::vector<Step> steps = install_steps("起動用バッチファイルを点検・編集後、起動してください。");
  // This notice takes the place of the usual menu notice, so the step is replaced and not
  // inserted. Finding a menu is no failure: the batch file is still written and the status is 0.
  steps[2] = then(
      [] {
        EXPECT_EQ(message(0), "メニューファイルが既に存在します。");
        EXPECT_EQ(message(1), "メニューファイルの作成を取り止めました。");
        EXPECT_EQ(headless::attribute_at(5, 19), 0xC1);
      },
      "<RET>");
  EXPECT_EQ(run(steps), 0);
  EXPECT_EQ(disk.content("MAIN.MNU"), "my own menu");
  // A backup is made only of a batch file that was there. None was, so the new one consists of the
  // installer's lines alone.
  EXPECT_FALSE(disk.exists("AUTOEXEC.OLD"));
  EXPECT_EQ(disk.content("AUTOEXEC.BAT"),
            crlf_lines({"PATH=A:\\;%PATH%", "COPY A:\\ZORVA\\ZORVA.COM A:\\", "COPY A:\\ZORVA\\ZORVA.EXE A:\\",
                        "COPY A:\\ZORVA\\ZORVE.EXE A:\\", "COPY A:\\ZORVA\\ZORVA.CNF A:\\",
                        "COPY A:\\ZORVA\\ZORVA.HIS A:\\", "ZORVL", "ZORVA A:\\MAIN /H=A:\\ZORVA /S"}));
}

TEST_F(Installation, MenuInASubdirectoryNamesItsDirectory) {
  disk.make_dir("MENUS");
  std::vector<Step> steps = install_steps("起動用バッチファイルを点検・編集後、起動してください。");
  steps[0] = keys("<DN><HOME>A:\\MENUS\\TOP.MEN<RET><TAB>");
  EXPECT_EQ(run(steps), 0);
  EXPECT_EQ(disk.content("MENUS/TOP.MEN"), skeleton("A:\\MENUS"));
}

// The parent directory NO does not exist. The path is accepted in the form, and the failure shows
// after the confirmation, when the directory is to be made. The run then goes back to position 1,
// so ESC and Enter are needed to end it, with status 0.
TEST_F(Installation, DirectoryThatCannotBeCreatedReturnsToPositionOne) {
  EXPECT_EQ(run({
                keys("<HOME>A:\\NO\\ZORVA<RET><U><TAB>"),
                keys("<RET>"),
                then(
                    [] {
                      EXPECT_EQ(message(0), "ディレクトリが作成できません。");
                      EXPECT_EQ(message(1), "No such file or directory");
                      EXPECT_EQ(message(2), "A:\\NO\\ZORVA");
                      EXPECT_EQ(headless::attribute_at(5, 19), 0x41);
                      EXPECT_EQ(key_help(), "    ↵  キーを押してください。");
                    },
                    "<RET>"),
                then([] { EXPECT_EQ(message(0), "インストール先ディレクトリを指定してください。"); }, "<ESC>"),
                keys("<RET>"),
            }),
            0);
  // Creating the directory comes before all other work, so a failure there leaves the disk
  // unchanged.
  EXPECT_FALSE(disk.exists("NO"));
  EXPECT_FALSE(disk.exists("MAIN.MNU"));
  EXPECT_FALSE(disk.exists("AUTOEXEC.BAT"));
}

// Here the failure comes after the copying. The run ends at the box, without returning to the
// form, and gives status 1. The copied files stay, and the batch file is untouched because its
// turn comes after the menu.
TEST_F(Installation, MenuThatCannotBeCreatedEndsWithStatusOne) {
  disk.make_file("AUTOEXEC.BAT", kOldBatch);
  EXPECT_EQ(run({
                keys("<DN><HOME>A:\\NODIR\\MAIN<RET><TAB>"),
                keys("<RET>"),
                then(
                    [] {
                      EXPECT_EQ(message(0), "メニューファイルが生成できません。");
                      EXPECT_EQ(message(1), "No such file or directory");
                      EXPECT_EQ(message(2), "A:\\NODIR\\MAIN.MNU");
                      EXPECT_EQ(message(3), "インストールを中断します。");
                    },
                    "<RET>"),
            }),
            1);
  expect_copied("ZORVA");
  EXPECT_EQ(disk.content("AUTOEXEC.BAT"), kOldBatch);
  EXPECT_FALSE(disk.exists("AUTOEXEC.OLD"));
  // The screen is cleared on this way out as well, not just after a complete installation.
  for (int r = 0; r < 25; ++r) EXPECT_EQ(row(r), "") << r;
}

TEST_F(Installation, MenuThatDoesNotFitNamesTheFullDiskAndLeavesNoFile) {
  disk.make_dir("FULL");
  test_support::Mount mount;
  if (!mount.tmpfs(disk.host("FULL"), "size=4k")) GTEST_SKIP() << test_support::refused("mounting a tmpfs");
  // The filler takes the single 4096-byte page of the mount. The menu file can then still be
  // opened but not written, which brings a different heading from the one for a missing directory.
  disk.make_file("FULL/FILLER", std::string(4096, 'f'));
  EXPECT_EQ(run({
                keys("<DN><HOME>A:\\FULL\\MAIN<RET><TAB>"),
                keys("<RET>"),
                then(
                    [] {
                      EXPECT_EQ(message(0), "メニューファイルが作成できません。");
                      EXPECT_EQ(message(1), "No space left on device");
                      EXPECT_EQ(message(2), "A:\\FULL\\MAIN.MNU");
                    },
                    "<RET>"),
            }),
            1);
  // The file had been created before the write failed, so it has to be removed again; otherwise a
  // later run would find it and leave it alone as an existing menu.
  EXPECT_FALSE(disk.exists("FULL/MAIN.MNU"));
}

// The same installation into an NHD disk image: drive A: is the image's
// first partition (with its AUTOEXEC.BAT), the sixteen files come from the
// current directory on a host drive. mtools reads back every file, its
// bytes and time, the skeleton menu, the old and the new batch file;
// fsck.fat finds nothing.
TEST_F(Installation, IntoAnNhdDiskImage) {
  SKIP_WITHOUT_REFEREES();
  image_test::Scratch scratch;
  std::string volume = scratch.path("volume");
  ASSERT_TRUE(image_test::make_volume(volume, {16, 1024, 16 * 1024 * 1024, 2, 0, "", ""}));
  std::string image = scratch.path("pc98.nhd");
  // The partition's position in the image is returned by write_image; the tools below are given it
  // with every call so that they look inside the partition and not at the start of the image.
  uint64_t at = image_test::write_image(image, {image_test::Wrap::kNhd, 512, 8, 17, {volume}, false})[0];
  image_test::put_file(scratch.path("batch"), kOldBatch);
  image_test::mcopy_in(image, at, scratch.path("batch"), "::/AUTOEXEC.BAT");
  // Source and destination are on different drives here: A: is the image, and the current
  // directory SRC lies on B:, the host disk.
  dos_test::map_drives("A=" + image + ";B=" + disk.path(), disk.host("SRC"));

  EXPECT_EQ(run(install_steps("今までのバッチファイルは \"A:\\AUTOEXEC.OLD\" に保存しました。")), 0);
  // The tools open the same image file from outside, so the program must have finished with it
  // before they read.
  dos_test::map_drives("A=" + disk.path(), disk.path());  // lets the image go

  for (int i = 0; i < kSystemFileCount; ++i) {
    std::string name = std::string("::/ZORVA/") + system_file_list[i];
    // The comparison is made inside EXPECT_TRUE so that a mismatch prints the name and not two
    // whole file contents.
    EXPECT_TRUE(image_test::mtype(image, at, name) == system_file_content(i)) << name;
    uint16_t date = system_file_date(i);
    uint16_t time = system_file_time(i);
    char stamp[32];
    // A DOS date packs the years since 1980, the month and the day in 7, 4 and 5 bits, a time the
    // hour, minute and half the seconds in 5, 6 and 5. A time of 0x6B2F gives 13, 25 and 15,
    // printed as 13:25:30.
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", 1980 + (date >> 9), (date >> 5) & 15, date & 31,
                  time >> 11, (time >> 5) & 63, (time & 31) * 2);
    EXPECT_EQ(image_test::mtime(image, at, name), stamp) << name;
  }
  // The loop has found every expected file; the count adds that the directory holds nothing else.
  EXPECT_EQ(image_test::mdir_names(image, at, "::/ZORVA").size(), static_cast<size_t>(kSystemFileCount));
  EXPECT_EQ(image_test::mtype(image, at, "::/MAIN.MNU"), skeleton("A:\\"));
  EXPECT_EQ(image_test::mtype(image, at, "::/AUTOEXEC.OLD"), kOldBatch);
  // The same text as for the installation on a host drive: the kind of drive behind A: must make
  // no difference to the batch file.
  EXPECT_EQ(image_test::mtype(image, at, "::/AUTOEXEC.BAT"),
            std::string(kOldBatch) + crlf_lines({"PATH=A:\\;%PATH%", "COPY A:\\ZORVA\\ZORVA.COM A:\\",
                                                 "COPY A:\\ZORVA\\ZORVA.EXE A:\\", "COPY A:\\ZORVA\\ZORVE.EXE A:\\",
                                                 "COPY A:\\ZORVA\\ZORVA.CNF A:\\", "COPY A:\\ZORVA\\ZORVA.HIS A:\\",
                                                 "ZORVL", "ZORVA A:\\MAIN /H=A:\\ZORVA /S"}));
  EXPECT_EQ(image_test::fsck_problems(image, at, 16 * 1024 * 1024), "");
}

}  // namespace

}  // namespace installer_test
