// The installer's small routines: the directory of a path, the menu file's
// name, the case-blind comparisons, the bounded builder, the wrapping of
// the message area, the failure lists and the scrolling of the copy list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "installer/main_menu.h"
#include "installer/messages.h"
#include "installer/system_files.h"
#include "installer/texts.h"
#include "screen/text_screen.h"
#include "terminal/headless.h"
#include "tests/installer/installer_fixture.h"
#include "tests/support/screen_picture.h"

namespace installer_test {

namespace {

TEST(PathDirectory, DriveAndDirectoryOfAPath) {
  struct Case {
    const char* path;
    const char* dir;
  } cases[] = {
      {"A:\\MENU\\MAIN", "A:\\MENU"}, {"A:\\MAIN", "A:\\"}, {"\\MAIN", "\\"},       {"MAIN", ""},
      {"A:MAIN", "A:"},               {"MENU\\MAIN", "MENU"}, {"A:\\X\\Y\\", "A:\\X\\Y"},
      // 表 is 0x95 0x5C: its second byte is no separator.
      {"A:\\\x95\x5C\\MAIN", "A:\\\x95\x5C"}, {"A:\\\x95\x5CMAIN", "A:\\"},
  };
  for (const Case& c : cases) {
    char out[80];
    EXPECT_EQ(installer::path_directory(out, sizeof out, c.path), static_cast<int>(std::strlen(c.dir))) << c.path;
    EXPECT_STREQ(out, c.dir) << c.path;
  }
}

TEST(MenuFileName, ExtensionAddedOnlyWhenThereIsNone) {
  struct Case {
    const char* file;
    const char* name;
  } cases[] = {
      {"A:\\MAIN", "A:\\MAIN.MNU"}, {"A:\\MAIN.MEN", "A:\\MAIN.MEN"}, {"A:\\MAIN.", "A:\\MAIN.MNU"},
      {"A:\\V1.0\\MAIN", "A:\\V1.0\\MAIN.MNU"},
  };
  for (const Case& c : cases) {
    char out[80];
    installer::menu_file_name(out, sizeof out, c.file);
    EXPECT_STREQ(out, c.name) << c.file;
  }
}

TEST(Texts, CaseBlindOutsideDoubleByteCharacters) {
  EXPECT_TRUE(installer::equal_ignoring_case("a:\\zorva", "A:\\ZORVA"));
  EXPECT_FALSE(installer::equal_ignoring_case("A:\\ZORVA", "A:\\ZORV"));
  // 0x83 0x61 and 0x83 0x41 are two different characters.
  EXPECT_FALSE(installer::equal_ignoring_case("\x83\x61", "\x83\x41"));
  EXPECT_TRUE(installer::starts_with_ignoring_case("path a:\\dos", "PATH"));
  EXPECT_FALSE(installer::starts_with_ignoring_case("PAT", "PATH"));
  char small[6];
  sjis::TextBuilder b(small, sizeof small);
  b.append("AB").append("\x88\x9F\x88\x9F");  // the second kanji does not fit whole
  EXPECT_STREQ(small, "AB\x88\x9F");
  EXPECT_FALSE(b.fits());
  char path[16];
  sjis::TextBuilder joined(path, sizeof path);
  installer::append_separator(joined.append("A:\\")).append("X");
  EXPECT_STREQ(path, "A:\\X");
  sjis::TextBuilder kanji(path, sizeof path);
  installer::append_separator(kanji.append("A:\\\x95\x5C")).append("X");  // 表 ends in 0x5C
  EXPECT_STREQ(path, "A:\\\x95\x5C\\X");
}

TEST(WrapText, BreaksWithinTheMessageWidth) {
  char lines[3][installer::kLineBuffer];
  std::string names;
  for (int i = 0; i < 12; ++i) names += std::string(i ? "," : "") + "NAME" + std::to_string(i) + ".TXT";
  EXPECT_EQ(installer::wrap_text(names.c_str(), lines, 3, ','), 2);
  EXPECT_LE(std::strlen(lines[0]), 70u);
  EXPECT_EQ(lines[0][std::strlen(lines[0]) - 1], ',');  // broken after a comma
  EXPECT_EQ(std::string(lines[0]) + lines[1], names);
  EXPECT_STREQ(lines[2], "");
  // Without break bytes: after the last whole character that fits.
  std::string kanji;
  for (int i = 0; i < 40; ++i) kanji += "\x88\x9F";
  std::string text = "A" + kanji;
  EXPECT_EQ(installer::wrap_text(text.c_str(), lines, 3, 0), 2);
  EXPECT_EQ(std::strlen(lines[0]), 69u);
  EXPECT_EQ(std::string(lines[0]) + lines[1], text);
}

TEST(FailureLines, TwoListsOrOneWrappedList) {
  int results[installer::kSystemFileCount] = {};
  char lines[3][installer::kLineBuffer];
  results[1] = -2;
  results[9] = -2;
  results[15] = -3;
  installer::failure_lines(results, lines);
  EXPECT_STREQ(lines[0], "ZORVA.EXE");
  EXPECT_STREQ(lines[1], "ZORVABEG.TXT,ZORVAICO.TXT");
  EXPECT_STREQ(lines[2], "");
  for (int& r : results) r = -2;
  installer::failure_lines(results, lines);
  std::string all;
  for (int i = 0; i < installer::kSystemFileCount; ++i) all += std::string(i ? "," : "") + installer::system_file_list[i];
  EXPECT_EQ(std::string(lines[0]) + lines[1] + lines[2], all);
  for (auto& l : lines) EXPECT_LE(std::strlen(l), 70u);
}

TEST(ScrollRegion, RowsMoveUpAndTheLastIsBlanked) {
  platform::headless::install();
  screen::put_text(4, 20, 0x41, "one");
  screen::put_text(4, 21, 0x21, "two");
  screen::put_text(4, 22, 0x81, "three");
  screen::put_text(0, 21, 0xE1, "out");
  installer::scroll_region_up(4, 20, 75, 22);
  EXPECT_EQ(test::picture(0, 20, 9, 22), "    two   \nout three \n          \n");
  EXPECT_EQ(platform::headless::attribute_at(4, 20), 0x21);
  EXPECT_EQ(platform::headless::attribute_at(4, 21), 0x81);
  EXPECT_EQ(platform::headless::attribute_at(4, 22), 0x81);  // the attributes of the last row stay
}

}  // namespace

}  // namespace installer_test
