// The command line: commands, options and their errors, --help and
// --version, host paths and DOS paths, standard output in UTF-8 or
// Shift-JIS, where build writes without -o, and the partitions of a disk
// image.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "sjis/literal.h"
#include "tests/menutext/zorvt_fixture.h"
#include "tests/support/image_fixture.h"
#include "zorva/version.h"

namespace {

using namespace menufile;

// The process's working directory, for as long as the object lives.
class WorkingDir {
 public:
  explicit WorkingDir(const std::string& dir) {
    if (!::getcwd(old_, sizeof old_)) old_[0] = 0;
    EXPECT_EQ(::chdir(dir.c_str()), 0);
  }
  ~WorkingDir() {
    if (old_[0] && ::chdir(old_) != 0) ADD_FAILURE() << "cannot go back to " << old_;
  }

 private:
  char old_[4096];
};

class CommandLine : public zorvt_test::Zorvt {
 protected:
  // Each test starts with a menu saved as MAIN.MNU on drive A:, titled in Japanese so that the
  // output encoding can be told apart. The base set-up has to run first, and the model is emptied
  // because it is shared between tests.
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
    // Status 2 is for a command line that is wrong in itself. A file that cannot be read or a text
    // that cannot be built gives 1 from show and build.
    EXPECT_EQ(run(c.args), 2) << c.message;
    EXPECT_EQ(errors(), "zorvt: " + c.message + "\nTry 'zorvt --help'.\n");
    // The two outputs are joined so that one comparison proves both are empty.
    EXPECT_EQ(printed() + written(), "");
  }
}

TEST_F(CommandLine, HelpAndVersion) {
  EXPECT_EQ(run({"--help"}), 0);
  // Only the first line is fixed; the rest of the help may change without breaking this test.
  EXPECT_EQ(printed().rfind("Usage: zorvt COMMAND [OPTION]... FILE...\n", 0), 0u);
  EXPECT_EQ(run({"--version"}), 0);
  EXPECT_EQ(printed(), std::string("zorvt (ZORVA) ") + zorva::kVersion + "\n");
}

TEST_F(CommandLine, ShowWritesUtf8OrShiftJis) {
  EXPECT_EQ(run({"show", "A:\\MAIN"}), 0);
  // The newlines on both sides make the match a whole line, so a title inside some other field
  // would not pass.
  EXPECT_NE(written().find("\ntitle = \"メニュー\"\n"), std::string::npos);  // UTF-8 in this source
  EXPECT_NE(written().find("\nname = \"MAIN.MNU\"\n"), std::string::npos);
  EXPECT_EQ(run({"show", "--sjis", "--no-name", "A:\\MAIN"}), 0);
  EXPECT_NE(written().find("\ntitle = \"メニュー\"\n"_sj), std::string::npos);
  // The search has no newline in front, so the name may not turn up at all, even on the first
  // line.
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
  EXPECT_EQ(run({"show", host("NONE")}), 1);
  EXPECT_EQ(errors(), "zorvt: A:\\NONE.MNU (" + host("NONE.MNU") + "): no such menu file\n");
}

// A host path that no drive holds is reached through a drive of its own,
// whatever ZORVA_DRIVES says (so git's textconv works on its temporary
// files); a relative one is taken from the working directory, also where
// it does not exist (never from '/'); messages name both paths, with the
// host's own reason where DOS would say less.
TEST_F(CommandLine, HostPathsMeanWhatTheySay) {
  dos_test::TempDir outside;
  outside.make_file("git_tmp_MAIN.MNU", get("MAIN.MNU"));
  EXPECT_EQ(run({"show", outside.host("git_tmp_MAIN.MNU")}), 0) << errors();
  EXPECT_NE(written().find("メニュー"), std::string::npos);
  EXPECT_EQ(run({"show", outside.host("git_tmp_MAIN")}), 0) << errors();  // .MNU added

  WorkingDir here(host(""));
  put("T.TXT", "title = \"T\"\n");
  std::string stray = "/tmp/zorva-stray-" + std::to_string(::getpid());
  std::string relative = stray.substr(1) + "/OUT.MNU";  // tmp/zorva-stray-N/OUT.MNU, not in here
  ::mkdir(stray.c_str(), 0755);
  EXPECT_EQ(run({"build", "-o", relative, "T.TXT"}), 1);
  EXPECT_NE(errors().find("(" + host(relative) + "): cannot be created"), std::string::npos) << errors();
  EXPECT_FALSE(exists(relative));
  EXPECT_NE(::access((stray + "/OUT.MNU").c_str(), F_OK), 0);
  ::rmdir(stray.c_str());
  EXPECT_EQ(run({"build", "-o", "./OUT", "T.TXT"}), 0) << errors();
  EXPECT_TRUE(exists("OUT.MNU"));

  ASSERT_EQ(::symlink("loop", host("loop").c_str()), 0);
  struct Case {
    std::string arg;
    std::string message;
  } cases[] = {
      {"loop/MAIN", "Too many levels of symbolic links"},
      {"T.TXT/MAIN", "Not a directory"},
      {"T.TXT", "not a menu file (it holds text)"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(run({"show", c.arg}), 0) << c.arg;
    EXPECT_NE(errors().find(": " + c.message + "\n"), std::string::npos) << c.arg << ": " << errors();
  }
  EXPECT_EQ(run({"show", "T.TXT"}), 2);  // a text is no menu: a wrong argument
}

// A drive whose directory is missing is not ready, and says why.
TEST_F(CommandLine, ADriveWithoutItsDirectoryIsNotReady) {
  dos_test::map_drives("A=" + host("") + ";B=/no/such/dir", host(""));
  EXPECT_EQ(run({"show", "B:\\MAIN"}), 1);
  EXPECT_EQ(errors(), "zorvt: B:\\MAIN.MNU: B: is not ready: /no/such/dir: no such directory\n");
}

// "-" is standard input for show, diff and build and standard output for
// build -o -; a stream named by its host path (a device, a pipe) is read or
// written whole, without a backup, and a name with an extension keeps it.
TEST_F(CommandLine, StandardStreamsAndDevices) {
  std::string menu = get("MAIN.MNU");
  give_stdin(menu);
  EXPECT_EQ(run({"show", "-"}), 0) << errors();
  std::string shown = written();
  EXPECT_NE(shown.find("メニュー"), std::string::npos);
  EXPECT_EQ(shown.find("name ="), std::string::npos);  // standard input has no name
  EXPECT_EQ(run({"diff", "-", "A:\\MAIN"}), 0) << errors() << printed();

  put("T.TXT", "title = \"T\"\n");
  EXPECT_EQ(run({"build", "-o", "-", "A:\\T.TXT"}), 0) << errors();
  std::string built = written();
  EXPECT_EQ(built.substr(0, 3), std::string("\x09T\0", 3));
  give_stdin("title = \"T\"\n");
  EXPECT_EQ(run({"build", "-o", "A:\\FROMIN", "-"}), 0) << errors();
  EXPECT_EQ(get("FROMIN.MNU"), built);
  give_stdin("name = \"X\"\n");
  EXPECT_EQ(run({"build", "-"}), 1);
  EXPECT_NE(errors().find("written only with -o MENU"), std::string::npos) << errors();

  EXPECT_EQ(run({"build", "-o", "/dev/null", "A:\\T.TXT"}), 0) << errors();
  EXPECT_NE(::access("/dev/null.MNU", F_OK), 0);
  EXPECT_NE(::access("/dev/null.bak", F_OK), 0);
  EXPECT_EQ(run({"build", "-o", "A:\\KEEP.DAT", "A:\\T.TXT"}), 0) << errors();
  EXPECT_TRUE(exists("KEEP.DAT"));
  EXPECT_FALSE(exists("KEEP.DAT.MNU"));
}

// build --check reads and checks a text and writes nothing; without -o a
// text writes only beside itself, so a name with a drive or a directory is
// refused (it once replaced a file elsewhere on the disk).
TEST_F(CommandLine, BuildChecksAndWritesOnlyBesideTheText) {
  put("T.TXT", "name = \"NEW\"\ntitle = \"T\"\n");
  EXPECT_EQ(run({"build", "--check", "A:\\T.TXT"}), 0) << errors();
  EXPECT_FALSE(exists("NEW.MNU"));
  put("BAD.TXT", "name = \"NEW\"\ncolour = 9\n");
  EXPECT_EQ(run({"build", "--check", "A:\\BAD.TXT"}), 1);
  EXPECT_EQ(errors(), "zorvt: A:\\BAD.TXT:2: colour must be a number from 0 to 7\n");

  make_dir("ELSE");
  put("ELSE/NOTES.TXT", "my notes");
  struct Case {
    std::string name;  // as the text gives it (TOML)
  } cases[] = {{"'A:\\ELSE\\NOTES.TXT'"}, {"'ELSE\\NOTES.TXT'"}, {"'\\NOTES.TXT'"}, {"\"ELSE/NOTES.TXT\""}, {"'B:NOTES'"}};
  for (const Case& c : cases) {
    put("N.TXT", "name = " + c.name + "\ntitle = \"T\"\n");
    EXPECT_EQ(run({"build", "A:\\N.TXT"}), 1) << c.name;
    EXPECT_NE(errors().find("holds a drive or a directory; give -o MENU"), std::string::npos) << c.name << errors();
    EXPECT_EQ(get("ELSE/NOTES.TXT"), "my notes") << c.name;
  }
}

// diff exits 0 exactly when show --no-name prints the same text for both:
// files that differ only in bytes that no field shows, or in what a show
// notes (a damaged file), are different to both.
TEST_F(CommandLine, DiffAgreesWithTheTextForms) {
  std::string whole = get("MAIN.MNU");
  put("SAME.MNU", whole);
  put("CUT.MNU", whole.substr(0, 1000));
  std::string padded = whole;
  padded.resize(1300, '\0');
  put("PADDED.MNU", padded);
  for (std::string other : {"SAME", "CUT", "PADDED"}) {
    EXPECT_EQ(run({"show", "--no-name", "A:\\MAIN"}), 0);
    std::string a = written();
    EXPECT_EQ(run({"show", "--no-name", "A:\\" + other}), 0);
    bool same_text = a == written();
    int status = run({"diff", "A:\\MAIN", "A:\\" + other});
    EXPECT_EQ(status, same_text ? 0 : 1) << other << printed();
    EXPECT_EQ(printed().empty(), same_text) << other;
  }
}

TEST_F(CommandLine, BuildWritesTheNamedMenuBesideItsText) {
  make_dir("TEXTS");
  put("TEXTS/NEW.TXT", "name = \"NEW\"\ntitle = \"New\"\n");
  // Without -o the menu takes its name from the text's name field and its directory from the text
  // file, hence TEXTS/NEW.MNU.
  EXPECT_EQ(run({"build", "A:\\TEXTS\\NEW.TXT"}), 0) << errors();
  // The length is given because the literal holds a NUL, at which std::string would otherwise
  // stop. The first byte is layout 9.
  EXPECT_EQ(get("TEXTS/NEW.MNU").substr(0, 5), std::string("\x09New\0", 5));
  // Both forms carry the value in the same argument, unlike the separate -o used elsewhere. They
  // also win over the name in the text.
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
  // A text that cannot be read must not leave an empty menu behind.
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
