// The start-up batch file rewrite on its own: every PATH rule, the COPY,
// ZORVL and ZORVA lines with each option, lines without an end and longer
// than a read, the backup name, and the closing box.
#include "installer/startup_batch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "installer/install_form.h"
#include "installer/start_up.h"
#include "tests/installer/installer_fixture.h"
#include "tests/support/mounts.h"

namespace installer_test {

namespace {

using installer::install_form;

// Every line gets its end, the last one too, so results can be joined with + to build a whole
// batch file.
std::string crlf(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// The file name follows `from` directly, so `from` must end in a backslash. The order of the five
// names matters, because the tests compare whole files.
std::string copy_lines(const std::string& from, const std::string& to) {
  std::string out;
  for (const char* f : {"ZORVA.COM", "ZORVA.EXE", "ZORVE.EXE", "ZORVA.CNF", "ZORVA.HIS"}) {
    out += "COPY " + from + f + " " + to + "\r\n";
  }
  return out;
}

class StartupBatch : public InstallerTest {
 protected:
  void SetUp() override {
    InstallerTest::SetUp();
    // Comes after the base SetUp, which has mapped the drives and installed the headless machine
    // by then.
    installer::start_installer();
  }
  // Rewrites the batch file with the form changed by `form`; returns the
  // result, with the closing box's lines and its screen rows kept.
  int rewrite(const std::function<void()>& form) {
    // Defaults go in before `form`, so a case names only the fields it changes and those changes
    // win. A null `form` tests the defaults themselves.
    installer::set_form_defaults();
    if (form) form();
    // The script has to be in place before the call, because the routine waits for a key at its
    // closing or error box. The step copies the box while it is still on the screen, then <RET>
    // lets the routine return.
    script({then(
        [this] {
          for (int i = 0; i < 4; ++i) box[i] = message(i), frame[i] = row(19 + i);
        },
        "<RET>")});
    int rc = installer::write_startup_batch();
    expect_script_done();
    return rc;
  }
  std::string box[4];
  std::string frame[4];
};

// Copies without a bound, so the text and its NUL must fit the form field.
void set(char* value, const char* text) { std::strcpy(value, text); }

// An empty directory stands for no RAM disk: the expected files then have no COPY lines and no
// /H=, and PATH gets the installation directory instead.
void no_ram_disk() { install_form.ram_disk_dir[0] = 0; }

// Runs one rewrite per case and compares the whole file. With a RAM disk, its directory goes to
// the front of a line starting PATH=; a PATH line without the = stays as it is and a new PATH line
// is added. Without one, A:\ZORVA goes to the end of each PATH line, and a new line is added only
// if there was none.
TEST_F(StartupBatch, EveryLineOfTheRewrite) {
  // The history is expected in A:\ZORVA here, so /H= names it; plain_tail has no /H=, since the
  // same directory needs no option there.
  const std::string ram_tail = copy_lines("A:\\ZORVA\\", "M:\\") + crlf({"ZORVL", "ZORVA A:\\MAIN /H=A:\\ZORVA /S"});
  const std::string plain_tail = crlf({"ZORVL", "ZORVA A:\\MAIN /S"});
  const std::string long_text(300, 'x');
  struct Case {
    const char* what;
    std::string old_file;
    std::function<void()> form;
    std::string expected;
  } cases[] = {
      {"M:\\ replaces the start of PATH=", crlf({"PATH=A:\\DOS"}), [] { set(install_form.ram_disk_dir, "M:\\"); },
       crlf({"PATH=M:\\;A:\\DOS"}) + ram_tail},
      {"no = among bytes 4-19", crlf({"path a:\\dos"}), [] { set(install_form.ram_disk_dir, "M:\\"); },
       crlf({"path a:\\dos", "PATH=M:\\;%PATH%"}) + ram_tail},
      {"a longer line before leaves nothing behind", crlf({"SET TEMPORARY=C:\\TMP", "PATH A:\\"}),
       [] { set(install_form.ram_disk_dir, "M:\\"); },
       crlf({"SET TEMPORARY=C:\\TMP", "PATH A:\\", "PATH=M:\\;%PATH%"}) + ram_tail},
      {"two PATH lines, no RAM disk", crlf({"PATH A:\\DOS", "ECHO ON", "Path=%PATH%;B:\\"}), no_ram_disk,
       crlf({"PATH A:\\DOS;A:\\ZORVA", "ECHO ON", "Path=%PATH%;B:\\;A:\\ZORVA"}) + plain_tail},
      {"a last line without its end", "ECHO OFF\r\nPATH A:\\DOS", no_ram_disk,
       crlf({"ECHO OFF", "PATH A:\\DOS;A:\\ZORVA"}) + plain_tail},
      {"a command that begins with PATH", crlf({"PATHFIND X"}), no_ram_disk,
       crlf({"PATHFIND X", "PATH=%PATH%;A:\\ZORVA"}) + plain_tail},
      {"lines longer than a read stay whole", crlf({"REM " + long_text, "PATH A:\\" + long_text}), no_ram_disk,
       crlf({"REM " + long_text, "PATH A:\\" + long_text + ";A:\\ZORVA"}) + plain_tail},
      {"no saver", "", [] { no_ram_disk(); install_form.saver_seconds = 0; },
       crlf({"PATH=%PATH%;A:\\ZORVA", "ZORVL", "ZORVA A:\\MAIN"})},
      {"300 with a command", "",
       [] { no_ram_disk(); set(install_form.saver_command, "BLANK"); },
       crlf({"PATH=%PATH%;A:\\ZORVA", "ZORVL", "ZORVA A:\\MAIN \"/S=BLANK\""})},
      {"60 without a command", "", [] { no_ram_disk(); install_form.saver_seconds = 60; },
       crlf({"PATH=%PATH%;A:\\ZORVA", "ZORVL", "ZORVA A:\\MAIN /S60"})},
      {"60 with a command", "",
       [] { no_ram_disk(); install_form.saver_seconds = 60; set(install_form.saver_command, "SAVER /Q"); },
       crlf({"PATH=%PATH%;A:\\ZORVA", "ZORVL", "ZORVA A:\\MAIN \"/S60=SAVER /Q\""})},
      {"every other option", "",
       [] {
         // Texts are expected just as typed, lower case included. /T= goes to both programs, and
         // the two flags add /F and /R on either side of /S.
         no_ram_disk();
         set(install_form.temp_dir, "B:\\TMP");
         set(install_form.history_dir, "A:\\HIS");
         set(install_form.main_menu_file, "a:\\menu\\top");
         install_form.display_form = 1;
         install_form.retract = 1;
       },
       crlf({"PATH=%PATH%;A:\\ZORVA", "ZORVL /T=B:\\TMP", "ZORVA a:\\menu\\top /T=B:\\TMP /H=A:\\HIS /F /S /R"})},
      {"A:\\ in any case and an empty temporary directory add no /T=", "",
       [] { no_ram_disk(); set(install_form.temp_dir, "a:\\"); set(install_form.history_dir, "a:\\zorva"); },
       crlf({"PATH=%PATH%;A:\\ZORVA", "ZORVL", "ZORVA A:\\MAIN /S"})},
      {"installation directory with a final backslash", "",
       [] { set(install_form.install_dir, "A:\\ZORVA\\"); set(install_form.ram_disk_dir, "M:\\"); },
       crlf({"PATH=M:\\;%PATH%"}) + ram_tail},
  };
  for (const Case& c : cases) {
    // An empty old_file means that no batch file exists, not that an empty one does.
    if (c.old_file.empty()) {
      std::filesystem::remove(disk.host("AUTOEXEC.BAT"));
    } else {
      disk.make_file("AUTOEXEC.BAT", c.old_file);
    }
    // A backup left by the case before would push this one's backup to the next free name and make
    // the exists check below pass or fail for the wrong reason.
    std::filesystem::remove(disk.host("AUTOEXEC.OLD"));
    EXPECT_EQ(rewrite(c.form), 0) << c.what;
    EXPECT_EQ(disk.content("AUTOEXEC.BAT"), c.expected) << c.what;
    // A backup appears exactly when there was a file to keep, and it holds the old bytes
    // unchanged, a missing last line end included.
    EXPECT_EQ(disk.exists("AUTOEXEC.OLD"), !c.old_file.empty()) << c.what;
    if (!c.old_file.empty()) {
      EXPECT_EQ(disk.content("AUTOEXEC.OLD"), c.old_file) << c.what;
    }
  }
}

// ZORVK run again over the batch file it wrote: the lines an installation
// writes are there once (the PATH entry, the COPY lines, one ZORVL and one
// ZORVA line), in the form of the second run, and every line of the user
// stays.
TEST_F(StartupBatch, ASecondInstallationReplacesItsOwnLines) {
  const std::string defaults_tail =
      copy_lines("A:\\ZORVA\\", "A:\\") + crlf({"ZORVL", "ZORVA A:\\MAIN /H=A:\\ZORVA /S"});
  const std::string plain_tail = crlf({"ZORVL", "ZORVA A:\\MAIN /S"});
  auto ram_m = [] { set(install_form.ram_disk_dir, "M:\\"); };
  // A null `first` or `second` runs with the defaults. In the last case install_dir changes but
  // /H= still names A:\ZORVA, because history_dir is a field of its own.
  struct Case {
    const char* what;
    std::string user_file;
    std::function<void()> first, second;
    std::string added_between;  // lines the user adds after the first run
    std::string expected;       // after the second run
  } cases[] = {
      {"the defaults over PATH=", crlf({"ECHO OFF", "PATH=A:\\DOS"}), nullptr, nullptr, "",
       crlf({"ECHO OFF", "PATH=A:\\;A:\\DOS"}) + defaults_tail},
      {"no batch file before", "", nullptr, nullptr, "", crlf({"PATH=A:\\;%PATH%"}) + defaults_tail},
      {"no RAM disk", crlf({"PATH A:\\DOS"}), no_ram_disk, no_ram_disk, "",
       crlf({"PATH A:\\DOS;A:\\ZORVA"}) + plain_tail},
      {"no RAM disk, no PATH line before", crlf({"ECHO OFF"}), no_ram_disk, no_ram_disk, "",
       crlf({"ECHO OFF", "PATH=%PATH%;A:\\ZORVA"}) + plain_tail},
      {"a PATH line without =", crlf({"path a:\\dos"}), ram_m, ram_m, "",
       crlf({"path a:\\dos", "PATH=M:\\;%PATH%"}) + copy_lines("A:\\ZORVA\\", "M:\\") +
           crlf({"ZORVL", "ZORVA A:\\MAIN /H=A:\\ZORVA /S"})},
      {"the user's lines after the installation's", crlf({"ECHO OFF", "PATH=A:\\DOS"}), nullptr, nullptr,
       crlf({"ECHO ZORVA IS READY", "REM COPY A:\\ZORVA\\ZORVA.COM A:\\", "ZORVAX"}),
       crlf({"ECHO OFF", "PATH=A:\\;A:\\DOS", "ECHO ZORVA IS READY", "REM COPY A:\\ZORVA\\ZORVA.COM A:\\",
             "ZORVAX"}) + defaults_tail},
      {"another directory and options the second time", crlf({"PATH=A:\\DOS"}), ram_m,
       [] {
         set(install_form.ram_disk_dir, "M:\\");
         set(install_form.install_dir, "B:\\ZORVA2");
         set(install_form.temp_dir, "B:\\TMP");
       },
       "",
       crlf({"PATH=M:\\;A:\\DOS"}) + copy_lines("B:\\ZORVA2\\", "M:\\") +
           crlf({"ZORVL /T=B:\\TMP", "ZORVA A:\\MAIN /T=B:\\TMP /H=A:\\ZORVA /S"})},
  };
  for (const Case& c : cases) {
    if (c.user_file.empty()) {
      std::filesystem::remove(disk.host("AUTOEXEC.BAT"));
    } else {
      disk.make_file("AUTOEXEC.BAT", c.user_file);
    }
    EXPECT_EQ(rewrite(c.first), 0) << c.what;
    // Appended after the first run's output, so these lines stand behind the installation's own.
    // The second run is expected to keep them and to write its COPY, ZORVL and ZORVA lines after
    // them.
    disk.make_file("AUTOEXEC.BAT", disk.content("AUTOEXEC.BAT") + c.added_between);
    // Backups are not cleared between cases: each run that finds a batch file takes another name,
    // and these few stay well below the hundred available.
    EXPECT_EQ(rewrite(c.second), 0) << c.what;
    EXPECT_EQ(disk.content("AUTOEXEC.BAT"), c.expected) << c.what;
  }
}

TEST_F(StartupBatch, ClosingBoxNamesTheBackup) {
  // No batch file exists yet, so nothing is backed up and the box names no backup. The second
  // rewrite finds the file this one wrote, and the backup line pushes the closing advice down by
  // one.
  EXPECT_EQ(rewrite(nullptr), 0);
  EXPECT_EQ(box[0], "インストールは終了しました。");
  EXPECT_EQ(box[1], "起動用バッチファイルを点検・編集後、起動してください。");
  EXPECT_EQ(box[2], "");
  EXPECT_EQ(rewrite(nullptr), 0);
  EXPECT_EQ(box[1], "今までのバッチファイルは \"A:\\AUTOEXEC.OLD\" に保存しました。");
  EXPECT_EQ(box[2], "起動用バッチファイルを点検・編集後、起動してください。");
  // A name too long for one line of the area goes on over the next.
  const std::string dir = "BATCHES/SUBDIR01/SUBDIR02/SUBDIR03/SUBDIR04";
  disk.make_file(dir + "/AUTOEXEC.BAT", "old\r\n");
  // With .OLD the name is 59 characters long, which together with the words around it exceeds the
  // 70 columns of a message line.
  const std::string name = "A:\\BATCHES\\SUBDIR01\\SUBDIR02\\SUBDIR03\\SUBDIR04\\AUTOEXEC";
  EXPECT_EQ(rewrite([&] { set(install_form.batch_file, (name + ".BAT").c_str()); }), 0);
  // The frame character takes three bytes in UTF-8. Finding it at the end of each row shows that
  // the long name did not run over the border.
  for (const std::string& r : frame) EXPECT_EQ(r.substr(r.size() - 3), "│") << r;
  // Joining the two lines checks the text without fixing where it breaks.
  EXPECT_EQ(box[1] + box[2], "今までのバッチファイルは \"" + name + ".OLD\" に保存しました。");
  EXPECT_EQ(box[3], "起動用バッチファイルを点検・編集後、起動してください。");
}

TEST_F(StartupBatch, BatchFileNamedOldKeepsItsBackupApart) {
  disk.make_file("START.OLD", "ECHO START\r\n");
  // Changing the extension to .OLD would give the batch file's own name, so .BAK is used. The
  // form's lower-case name still finds START.OLD, as DOS names ignore case.
  EXPECT_EQ(rewrite([] { set(install_form.batch_file, "a:\\start.old"); no_ram_disk(); }), 0);
  EXPECT_EQ(disk.content("start.BAK"), "ECHO START\r\n");  // new files take the name as given
  EXPECT_EQ(disk.content("START.OLD"), "ECHO START\r\n" + crlf({"PATH=%PATH%;A:\\ZORVA", "ZORVL", "ZORVA A:\\MAIN /S"}));
  EXPECT_EQ(box[1], "今までのバッチファイルは \"a:\\start.BAK\" に保存しました。");
}

TEST_F(StartupBatch, AnEarlierBackupIsKeptAndTheNextFreeNameTaken) {
  disk.make_file("AUTOEXEC.BAT", "ECHO NEW\r\n");
  disk.make_file("AUTOEXEC.OLD", "ECHO ORIGINAL\r\n");  // left by an earlier installation
  disk.make_file("autoexec.ol1", "ECHO SECOND\r\n");
  // A directory blocks a name just as a file does, and so does the lower-case .ol1 above; the
  // first free name is therefore .OL3.
  disk.make_dir("AUTOEXEC.OL2");
  EXPECT_EQ(rewrite(no_ram_disk), 0);
  EXPECT_EQ(disk.content("AUTOEXEC.OL3"), "ECHO NEW\r\n");
  EXPECT_EQ(box[1], "今までのバッチファイルは \"A:\\AUTOEXEC.OL3\" に保存しました。");
  EXPECT_EQ(disk.content("AUTOEXEC.OLD"), "ECHO ORIGINAL\r\n");
  EXPECT_EQ(disk.content("autoexec.ol1"), "ECHO SECOND\r\n");
  // Every one of the hundred names taken: refused before anything is written.
  for (int n = 3; n < 100; ++n) {
    char name[16];
    // An extension has three characters, so a number of two digits takes the place of the L: .OL9
    // is followed by .O10.
    std::snprintf(name, sizeof name, n < 10 ? "AUTOEXEC.OL%d" : "AUTOEXEC.O%02d", n);
    disk.make_file(name, "taken");
  }
  // Read after the first rewrite, so it already holds the installation's lines; the refused run
  // must leave exactly these bytes.
  std::string batch = disk.content("AUTOEXEC.BAT");
  EXPECT_EQ(rewrite(no_ram_disk), -1);
  EXPECT_EQ(box[0], "バッチファイルが作成できません。");
  EXPECT_EQ(box[1], "File exists");
  EXPECT_EQ(box[2], "A:\\AUTOEXEC.OLD");
  EXPECT_EQ(disk.content("AUTOEXEC.BAT"), batch);
  EXPECT_EQ(disk.content("AUTOEXEC.O99"), "taken");
}

TEST_F(StartupBatch, FullDiskLeavesEveryOldFileAndNamesTheCause) {
  // Drive B: on a tmpfs of four pages; the old batch file takes one.
  dos_test::TempDir small;
  test_support::Mount mount;
  if (!mount.tmpfs(small.path(), "size=16k")) GTEST_SKIP() << test_support::refused("mounting a tmpfs");
  dos_test::map_drives("A=" + disk.path() + ";B=" + small.path(), disk.path());
  // 3006 bytes fill most of one page, and the few lines added by the rewrite still fit in it, so
  // the old file, its backup and the new file take one page each.
  const std::string old_batch = "REM " + std::string(3000, 'x') + "\r\n";
  struct Case {
    const char* what;
    bool earlier_backup;  // B:\AUTOEXEC.OLD is there already (a page)
    // Old files and filler leave no page free in the first two cases (1 + 3, 1 + 1 + 2) and one in
    // the others (1 + 2, 1 + 1 + 1). That page goes to the backup, so the new batch file is what
    // fails.
    int filler_pages;
    // `backup` is the path the box blames: the backup's name in the first two cases, the batch
    // file itself in the last two.
    std::string box0, backup;  // the box's first and third lines
  } cases[] = {
      {"no room for the backup", false, 3, "バッチファイルが作成できません。", "B:\\AUTOEXEC.OLD"},
      {"no room for the backup beside an earlier one", true, 2, "バッチファイルが作成できません。",
       "B:\\AUTOEXEC.OL1"},
      {"no room for the new batch file", false, 2, "バッチファイル書き込みに失敗しました。", "B:\\AUTOEXEC.BAT"},
      {"no room for the new batch file beside an earlier backup", true, 1, "バッチファイル書き込みに失敗しました。",
       "B:\\AUTOEXEC.BAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptying the drive gives back the pages of the case before, on which the page counts depend.
    for (const auto& e : std::filesystem::directory_iterator(small.path())) std::filesystem::remove(e.path());
    small.make_file("AUTOEXEC.BAT", old_batch);
    if (c.earlier_backup) small.make_file("AUTOEXEC.OLD", "ECHO ORIGINAL\r\n");
    small.make_file("FILLER", std::string(c.filler_pages * test_support::kPage, 'f'));
    EXPECT_EQ(rewrite([] { set(install_form.batch_file, "B:\\AUTOEXEC.BAT"); no_ram_disk(); }), -1);
    EXPECT_EQ(box[0], c.box0);
    EXPECT_EQ(box[1], "No space left on device");
    EXPECT_EQ(box[2], c.backup);
    // Holds even where the backup succeeded and the new file failed, so a failed write must not
    // cost the user the old batch file.
    EXPECT_EQ(small.content("AUTOEXEC.BAT"), old_batch);
    if (c.earlier_backup) {
      EXPECT_EQ(small.content("AUTOEXEC.OLD"), "ECHO ORIGINAL\r\n");
    }
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(small.path())) files += e.is_regular_file();
    // The batch file and the filler make two, an earlier backup three; a partly written backup or
    // new file left behind would raise the count.
    EXPECT_EQ(files, c.earlier_backup ? 3 : 2) << "nothing but the old files is left";
  }
}

TEST_F(StartupBatch, BatchFileThatCannotBeOpened) {
  // The directory does not exist, so the batch file cannot be created either. This differs from a
  // missing file in an existing directory, which is simply written new.
  EXPECT_EQ(rewrite([] { set(install_form.batch_file, "A:\\NODIR\\AUTOEXEC.BAT"); }), -1);
  EXPECT_EQ(box[0], "バッチファイルがオープンできません。");
  EXPECT_EQ(box[1], "No such file or directory");
  EXPECT_EQ(box[2], "A:\\NODIR\\AUTOEXEC.BAT");
  EXPECT_EQ(box[3], "インストールを中断します。");
}

}  // namespace

}  // namespace installer_test
