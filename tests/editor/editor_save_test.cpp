// Saving the editor's lines (f1): the dialogs as pictures, the file's bytes
// with CR LF line ends, the question before an existing file is
// overwritten, the refusals, and the file errors: a file that cannot be
// opened, a full disk, and a write-protected drive, where f1 tries again.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "int21/dos.h"
#include "sjis/literal.h"
#include "terminal/headless.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/mounts.h"
#include "tests/support/screen_picture.h"
#include "tests/support/temp_drives.h"
#include "ui/critical_error.h"

namespace {

using dos_test::TempDir;
using editor_test::EditorTest;
using editor_test::keys;
using editor_test::Lines;
using test::picture;
namespace headless = platform::headless;

class EditorSave : public EditorTest {
 protected:
  // The drive is mapped once the base fixture has its machine up, and a critical error still
  // pending from elsewhere is dropped, so that the tests see just their own.
  void SetUp() override {
    EditorTest::SetUp();
    dos_test::map_drives("A=" + dir.path(), dir.path());
    ui::clear_critical_error();
  }
  void TearDown() override {
    platform::dos::configure_drives(nullptr, nullptr);
    EditorTest::TearDown();
  }
  // f1, the name, and f1 on the name's confirmation.
  void save_as(const std::string& name) {
    // These are three steps rather than one script, so each key goes in when the program waits
    // again with the next dialog open. They are only queued here: the save happens inside run, and
    // a test adds a further step for a question or an error box that follows.
    then("<F1>");
    then(name + "<RET>");
    then("<F1>");
  }
  TempDir dir;
};

// The dialogs are gone by the time run returns, so the steps take their pictures while each one is
// open and the comparisons come afterwards.
TEST_F(EditorSave, DialogsAndTheFilesBytes) {
  Lines lines({"CD \\TOOLS", "", "RUN.BAT"});
  std::string name_box, confirmation;
  then("<F1>");
  then([&] {
    // The picture has to be taken before the keys are queued, because those keys close the box.
    name_box = picture(39, 16, 72, 19);
    keys("A:\\OUT.TXT<RET>");
  });
  then([&] {
    confirmation = picture(23, 10, 56, 16);
    keys("<F1>");
  });
  then("<F10>");
  EXPECT_EQ(run(lines), 0);
  EXPECT_EQ(name_box,
            "                                  \n"
            "          保存ファイル名    00    \n"
            "                                  \n"
            "                                  \n");
  EXPECT_EQ(confirmation,
            "                                  \n"
            " ╭──────────────────────────────╮ \n"
            " │ ファイル名を確認してください │ \n"
            " │ [A:\\OUT.TXT]                 │ \n"
            " │ F1  実行           F10  中断 │ \n"
            " ╰──────────────────────────────╯ \n"
            "                                  \n");
  // The empty second line is written as a bare CR LF, and the last line gets its CR LF as well.
  EXPECT_EQ(dir.content("OUT.TXT"), "CD \\TOOLS\r\n\r\nRUN.BAT\r\n");
  EXPECT_EQ(lines.filled(), (std::vector<std::string>{"CD \\TOOLS", "", "RUN.BAT"}));
}

TEST_F(EditorSave, DialogsStandOutFromTheEditorColour) {
  struct Case {
    // The dialogs take the contrast colour, and the name box adds 0x04 to it: an editor in 0x41
    // gets a confirmation in 0x61 and a name box in 0x65.
    uint8_t colour, contrast;
  } cases[] = {{0x41, 0x61}, {0xA1, 0x81}, {0xE1, 0xA1}, {0x01, 0xA1}};  // black has no colour of its own
  for (const Case& c : cases) {
    reset();
    Lines lines({"x"});
    uint8_t name_box = 0, confirmation = 0;
    then("<F1>");
    then([&] {
      name_box = headless::attribute_at(40, 17);
      keys("A:\\OUT.TXT<RET>");
    });
    then([&] {
      confirmation = headless::attribute_at(24, 12);
      keys("<F10>");
    });
    // F10 on the confirmation gave up the save and went back to the text, so this ESC leaves the
    // editor itself.
    then("<ESC>");
    editor_test::Config config;
    config.colour = c.colour;
    run(lines, config);
    EXPECT_EQ(name_box, c.contrast | 0x04) << int(c.colour);
    EXPECT_EQ(confirmation, c.contrast) << int(c.colour);
  }
}

TEST_F(EditorSave, WritesUpToTheLastFilledLine) {
  // Only the fiftieth line has text. The 49 empty lines before it count as lines of the file,
  // which gives 49 * 2 = 98 bytes of line ends and then the 5 bytes of "end" with its own CR LF.
  std::vector<std::string> last_only(50, "");
  last_only[49] = "end";
  std::string forty_nine;
  for (int i = 0; i < 49; ++i) forty_nine += "\r\n";
  struct Case {
    std::vector<std::string> lines;
    std::string bytes;
  } cases[] = {
      {{}, ""},
      {{"a", "b"}, "a\r\nb\r\n"},
      {last_only, forty_nine + "end\r\n"},
      {{"漢字 & more"_sj}, "\x8a\xbf\x8e\x9a & more\r\n"},
  };
  for (const Case& c : cases) {
    reset();
    Lines lines(c.lines);
    save_as("A:\\OUT.TXT");
    then("<F1>");  // the overwrite question of the cases after the first
    then("<ESC>");
    // The steps above are only queued, so this file is in place before the save runs and the
    // overwrite question comes up in the first case too. With no text at all, the old bytes must
    // still go and leave an empty file.
    if (!dir.exists("OUT.TXT")) dir.make_file("OUT.TXT", "old");
    run(lines);
    EXPECT_EQ(dir.content("OUT.TXT"), c.bytes) << c.bytes;
  }
}

// F10 on the question keeps the old bytes and F1 replaces them. Either way the editor goes on with
// the text as it was.
TEST_F(EditorSave, ExistingFileAsksFirst) {
  struct Case {
    const char* answer;
    const char* content;
  } cases[] = {{"<F10>", "old\r\n"}, {"<F1>", "new\r\n"}};
  for (const Case& c : cases) {
    reset();
    // Made anew for each answer, so that the question comes up whatever the case before left in
    // the file.
    dir.make_file("OUT.TXT", "old\r\n");
    Lines lines({"new"});
    std::string question;
    save_as("A:\\OUT.TXT");
    then([&] {
      question = picture(24, 11, 51, 15);
      keys(c.answer);
    });
    then("x<F10>");  // editing goes on
    run(lines);
    EXPECT_EQ(question,
              "╭──────────────────────────╮\n"
              "│ ファイルが既に存在します │\n"
              "│ 上書してよろしいですか   │\n"
              "│ F1  実行       F10  中断 │\n"
              "╰──────────────────────────╯\n")
        << c.answer;
    // The x is typed after the save is over, so it shows in the lines as "xnew" but not in the
    // file, which holds "new" at most.
    EXPECT_EQ(dir.content("OUT.TXT"), c.content) << c.answer;
    EXPECT_EQ(lines.filled(), std::vector<std::string>{"xnew"}) << c.answer;
  }
}

TEST_F(EditorSave, NothingIsWrittenWhenTheUserStops) {
  struct Case {
    const char* what;
    // Each string is a step of its own, so the next one waits until the program has taken the keys
    // before it and asks for more.
    std::vector<std::string> steps;
  } cases[] = {
      {"ESC in the name box", {"<F1>", "A:\\OUT.TXT", "<ESC>"}},
      {"f10 on the name", {"<F1>", "A:\\OUT.TXT<RET>", "<F10>"}},
      {"an empty name is not taken", {"<F1>", "<RET><RET>", "<ESC>"}},
  };
  for (const Case& c : cases) {
    reset();
    Lines lines({"text"});
    for (const auto& step : c.steps) then(step);
    // The dialogs are closed by now, so this F10 is the editor's exit key and not an answer to one
    // of them.
    then("<F10>");
    run(lines);
    EXPECT_FALSE(dir.exists("OUT.TXT")) << c.what;
  }
}

TEST_F(EditorSave, NameIsKeptForTheNextSaveOfTheCall) {
  Lines lines({"first"});
  std::string field, next_call_field;
  save_as("A:\\ONE.TXT");
  // The cursor goes to the end of the line first, which makes the text "first2". The second save
  // therefore writes other bytes than the first, and the file shows that it took place.
  then("<SR>2<F1>");
  then([&] {
    // Columns 41 to 70 are the 30 cells of the input field: the 10 characters of the kept name and
    // 20 blanks.
    field = picture(41, 18, 70, 18);
    // RET alone takes the name that the field already shows.
    keys("<RET>");
  });
  then("<F1>");  // the name
  then("<F1>");  // overwrite
  then("<F10>");
  run(lines);
  EXPECT_EQ(field, "A:\\ONE.TXT" + std::string(20, ' ') + "\n");
  EXPECT_EQ(dir.content("ONE.TXT"), "first2\r\n");
  // The first run emptied the step list, so these steps belong to a second call of the editor. Its
  // field has to start blank, since the name is kept within one call only.
  then("<F1>");
  then([&] {
    next_call_field = picture(41, 18, 70, 18);
    keys("<ESC>");
  });
  then("<ESC>");
  run(lines);
  EXPECT_EQ(next_call_field, std::string(30, ' ') + "\n");
}

TEST_F(EditorSave, FileThatCannotBeOpened) {
  Lines lines({"text"});
  std::string shown;
  // The directory NODIR does not exist on the drive, so the open fails after the name has been
  // confirmed.
  save_as("A:\\NODIR\\OUT.TXT");
  then([&] {
    shown = picture(24, 11, 55, 15);
    // F1 closes the error box and leads back to the text, where the next step types its x.
    keys("<F1>");
  });
  then("x<F10>");
  run(lines);
  EXPECT_EQ(shown,
            "╭──────────────────────────────╮\n"
            "│ ファイルがオープンできません │\n"
            "│ F1  実行           F10  中断 │\n"
            "╰──────────────────────────────╯\n"
            "                                \n");
  EXPECT_EQ(headless::beep_count(), 3);  // the name's confirmation, then the error and its box
  EXPECT_EQ(lines.filled(), std::vector<std::string>{"xtext"});
}

// A drive on a mount of its own: a small tmpfs, or a read-only bind mount.
class MountedDrive : public EditorSave {
 protected:
  // The mount lies on the directory of dir, so it has to go before the fixture is destroyed: a
  // directory that is still a mount point cannot be removed.
  void TearDown() override {
    mount.unmount();
    EditorSave::TearDown();
  }
  // The mount covers the directory that drive A is mapped to, so the mapping made in SetUp leads
  // to the mounted files without being set again.
  bool mount_tmpfs(const char* size) { return mount.tmpfs(dir.path(), size); }
  bool mount_read_only() { return mount.read_only(source.path(), dir.path()); }
  bool remount(bool read_only) { return mount.set_read_only(read_only); }
  // The directory behind the read-only bind mount. Its own path shows what arrived on the drive.
  TempDir source;
  test_support::Mount mount;
};

TEST_F(MountedDrive, FullDiskIsAFailedWriteAndTheFileStaysAsItWas) {
  // Three pages: the filler takes two, the old file (or a second filler) the third.
  if (!mount_tmpfs("size=12k")) GTEST_SKIP() << test_support::refused("mounting a tmpfs");
  struct Case {
    const char* what;
    // The longer text comes to 4 * 128 + 102 = 614 bytes with its line ends, enough for the
    // failure to come while a line is written. The 7 bytes of the short one fail only at the
    // close.
    std::vector<std::string> lines;
  } cases[] = {
      {"the last bytes fail at the close", {"short"}},
      {"a line fails while writing", {std::string(126, 'a'), std::string(126, 'b'), std::string(126, 'c'),
                                       std::string(126, 'd'), std::string(100, 'e')}},
  };
  dir.make_file("FILLER", std::string(8192, 'f'));
  for (bool existing : {false, true}) {
    for (const Case& c : cases) {
      reset();
      // One small file takes the third page in either round. As OUT.TXT it also brings up the
      // overwrite question, so only that round queues the extra F1.
      dir.make_file(existing ? "OUT.TXT" : "FILLER2", existing ? "old\r\n" : "f");
      Lines lines(c.lines);
      std::string shown;
      save_as("A:\\OUT.TXT");
      if (existing) then("<F1>");  // overwrite it
      then([&] {
        shown = headless::screen_text();
        keys("<F1>");
      });
      then("<F10>");
      run(lines);
      EXPECT_NE(shown.find("ファイルの書き込みに失敗しました"), std::string::npos) << c.what << "\n" << shown;
      EXPECT_EQ(lines.filled(), c.lines) << c.what;
      if (existing) {
        // The old bytes must survive even though the user agreed to overwrite them.
        EXPECT_EQ(dir.content("OUT.TXT"), "old\r\n") << c.what;
      } else {
        EXPECT_FALSE(dir.exists("OUT.TXT")) << c.what;
      }
      // Only one of the two names exists in a round, and the failed removal of the other does not
      // matter. Without this the third page would stay taken and the next case could not make its
      // file.
      std::remove(dir.host("OUT.TXT").c_str());
      std::remove(dir.host("FILLER2").c_str());
    }
  }
}

TEST_F(MountedDrive, WriteProtectedDriveTriesAgainOnF1) {
  // Mounting needs rights that the test process may not have, so a refusal skips the test and does
  // not fail it.
  if (!mount_read_only()) GTEST_SKIP() << test_support::refused("a read-only bind mount");
  Lines lines({"saved"});
  std::string report;
  save_as("A:\\OUT.TXT");
  then([&] {
    report = picture(25, 11, 54, 15);
    keys("<F1>");  // still protected: the same box again
  });
  then([&] {
    // The drive becomes writable while the box is still open, so this F1 is the try that succeeds.
    // The name is not asked for again, and the next F10 already reaches the editor.
    EXPECT_TRUE(remount(false));
    keys("<F1>");
  });
  then("<F10>");
  run(lines);
  EXPECT_EQ(report,
            "╭────────────────────────────╮\n"
            "│ ドライブが書き込み禁止です │\n"
            "│                            │\n"
            "│ F1  実行         F10  中断 │\n"
            "╰────────────────────────────╯\n");
  // Read through the source directory, which holds the files that the bind mount shows on drive A.
  EXPECT_EQ(source.content("OUT.TXT"), "saved\r\n");
  EXPECT_FALSE(ui::critical_error_pending());
}

TEST_F(MountedDrive, WriteProtectedDriveGivesUpOnF10) {
  if (!mount_read_only()) GTEST_SKIP() << test_support::refused("a read-only bind mount");
  Lines lines({"saved"});
  save_as("A:\\OUT.TXT");
  // This F10 answers the box and the one in the next step leaves the editor. They are separate
  // steps, so the x in between is typed into the text.
  then("<F10>");  // give up the save
  then("x<F10>");  // editing goes on
  run(lines);
  EXPECT_FALSE(source.exists("OUT.TXT"));
  EXPECT_EQ(lines.filled(), std::vector<std::string>{"xsaved"});
}

}  // namespace
