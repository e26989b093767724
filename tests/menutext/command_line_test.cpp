// The command line: commands, options and their errors, --help and
// --version, host paths and DOS paths, standard output in UTF-8 or
// Shift-JIS, where build writes without -o, and the partitions of a disk
// image.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "sjis/literal.h"
#include "tests/menutext/zorvt_fixture.h"
#include "tests/support/image_fixture.h"
#include "zorva/version.h"

namespace {

using namespace menufile;

class CommandLine : public zorvt_test::Zorvt {
 protected:
  void SetUp() override {
    Zorvt::SetUp();
    set_up_empty_menu();
    std::strcpy(menu.file.header.title, "メニュー"_sj);
    ASSERT_EQ(save_menu("A:\\MAIN"), 0);
  }
};

TEST_F(CommandLine, WrongCommandLinesAreUsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, "a command is missing"},
      {{"list", "MAIN"}, "unknown command 'list'"},
      {{"show", "--utf8", "A:\\MAIN"}, "unknown option '--utf8'"},
      {{"show"}, "show takes one menu file"},
      {{"show", "A:\\MAIN", "A:\\MAIN"}, "show takes one menu file"},
      {{"check", "A:\\MAIN", "A:\\X"}, "check takes one menu file"},
      {{"build", "-o"}, "option '-o' needs a menu file"},
      {{"build"}, "build takes one text file"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.args), 2) << c.message;
    EXPECT_EQ(errors(), "zorvt: " + c.message + "\nTry 'zorvt --help'.\n");
    EXPECT_EQ(printed() + written(), "");
  }
}

TEST_F(CommandLine, HelpAndVersion) {
  EXPECT_EQ(run({"--help"}), 0);
  EXPECT_EQ(printed().rfind("Usage: zorvt COMMAND [OPTION]... FILE...\n", 0), 0u);
  EXPECT_EQ(run({"--version"}), 0);
  EXPECT_EQ(printed(), std::string("zorvt (ZORVA) ") + zorva::kVersion + "\n");
}

TEST_F(CommandLine, ShowWritesUtf8OrShiftJis) {
  EXPECT_EQ(run({"show", "A:\\MAIN"}), 0);
  EXPECT_NE(written().find("\ntitle = \"メニュー\"\n"), std::string::npos);  // UTF-8 in this source
  EXPECT_NE(written().find("\nname = \"MAIN.MNU\"\n"), std::string::npos);
  EXPECT_EQ(run({"show", "--sjis", "--no-name", "A:\\MAIN"}), 0);
  EXPECT_NE(written().find("\ntitle = \"メニュー\"\n"_sj), std::string::npos);
  EXPECT_EQ(written().find("name ="), std::string::npos);
}

TEST_F(CommandLine, MenusAreHostPathsOrDosPaths) {
  make_dir("sub dir");
  put("sub dir/Menu Two.mnu", get("MAIN.MNU"));
  for (std::string arg : {host("MAIN"), host("MAIN.MNU"), std::string("A:MAIN"), host("sub dir/Menu Two.mnu"),
                          std::string("A:\\SUBDIR~1\\MENUTW~1.MNU")}) {
    EXPECT_EQ(run({"show", arg}), 0) << arg << errors();
    EXPECT_NE(written().find("メニュー"), std::string::npos) << arg;
  }
  EXPECT_EQ(run({"show", "/proc/version"}), 1);
  EXPECT_EQ(errors(), "zorvt: /proc/version: not a file on a DOS drive (see ZORVA_DRIVES)\n");
  EXPECT_EQ(run({"show", host("NONE")}), 1);
  EXPECT_EQ(errors(), "zorvt: A:\\NONE.MNU: no such menu file\n");
}

TEST_F(CommandLine, BuildWritesTheNamedMenuBesideItsText) {
  make_dir("TEXTS");
  put("TEXTS/NEW.TXT", "name = \"NEW\"\ntitle = \"New\"\n");
  EXPECT_EQ(run({"build", "A:\\TEXTS\\NEW.TXT"}), 0) << errors();
  EXPECT_EQ(get("TEXTS/NEW.MNU").substr(0, 5), std::string("\x09New\0", 5));
  for (std::string option : {"-oA:\\O1", "--output=A:\\O2"}) {
    EXPECT_EQ(run({"build", option, "A:\\TEXTS\\NEW.TXT"}), 0) << option << errors();
  }
  EXPECT_TRUE(exists("O1.MNU"));
  EXPECT_TRUE(exists("O2.MNU"));
  put("TEXTS/NONAME.TXT", "title = \"New\"\n");
  EXPECT_EQ(run({"build", "A:\\TEXTS\\NONAME.TXT"}), 1);
  EXPECT_EQ(errors(), "zorvt: A:\\TEXTS\\NONAME.TXT: the text names no menu; give -o MENU\n");
  EXPECT_EQ(run({"build", "A:\\TEXTS\\NONE.TXT", "-o", "A:\\X"}), 1);
  EXPECT_EQ(errors(), "zorvt: A:\\TEXTS\\NONE.TXT: No such file or directory\n");
  EXPECT_FALSE(exists("X.MNU"));
}

}  // namespace

namespace {

// partitions: the kind, the table and each partition of a disk image that
// our writer made around mkfs.fat's volumes; a file that is no image is
// refused with the reason, naming the file as it was typed, and left alone.
TEST_F(CommandLine, PartitionsOfADiskImage) {
  SKIP_WITHOUT_REFEREES();
  image_test::Scratch scratch;
  std::string first = scratch.path("first");
  std::string second = scratch.path("second");
  ASSERT_TRUE(image_test::make_volume(first, {16, 1024, 8 * 1024 * 1024, 1, 0, "", ""}));
  ASSERT_TRUE(image_test::make_volume(second, {12, 512, 2 * 1024 * 1024, 0, 0, "", ""}));
  std::string image = scratch.path("disk.hdi");
  std::vector<uint64_t> at = image_test::write_image(image, {image_test::Wrap::kHdi, 512, 8, 17, {first, second}, false});
  std::string before = image_test::file_bytes(image);
  EXPECT_EQ(run({"partitions", image}), 0);
  auto line = [](int n, const char* type, uint64_t bytes, uint64_t offset, const char* volume) {
    char text[160];
    std::snprintf(text, sizeof text, "%3d  %-16s  %-13s %12llu %12llu  %s\n", n, "MS-DOS", type,
                  static_cast<unsigned long long>(bytes), static_cast<unsigned long long>(offset), volume);
    return std::string(text);
  };
  uint64_t cylinder = 8 * 17 * 512;
  uint64_t first_bytes = (8 * 1024 * 1024 + cylinder - 1) / cylinder * cylinder;
  uint64_t second_bytes = (2 * 1024 * 1024 + cylinder - 1) / cylinder * cylinder;
  EXPECT_EQ(printed(), image + ": HDI, PC-98 partition table, sectors of 512 bytes\n"
                               " no  name              type                 bytes       offset  volume\n" +
                           line(1, "FAT16", first_bytes, at[0], "FAT, default") +
                           line(2, "FAT12", second_bytes, at[1], "FAT"));
  EXPECT_TRUE(image_test::file_bytes(image) == before);

  put("notes.txt", "not a disk image");
  EXPECT_EQ(run({"partitions", host("notes.txt")}), 1);
  EXPECT_EQ(errors().rfind("zorvt: " + host("notes.txt") + ": not a disk image", 0), 0u) << errors();
  EXPECT_EQ(get("notes.txt"), "not a disk image");
  EXPECT_EQ(run({"partitions"}), 2);
}

}  // namespace
