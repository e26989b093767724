// File names: extensions, joining, prefixes; Shift-JIS trail bytes are
// never separators; results that do not fit are refused.
#include "dos/file_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dos/text_parts.h"
#include "sjis/literal.h"

namespace {

// Adds the extension if the last component has none. The result is the length of the extension
// already there, 0 if one was added, or -1 if the name does not fit. A dot at the start or at the
// very end does not count as an extension, so "MAIN." becomes "MAIN..MNU".
TEST(FileNames, DefaultExtension) {
  struct Case {
    const char* name;
    const char* result;
    int returned;
  } cases[] = {
      {"MAIN", "MAIN.MNU", 0},         {"MAIN.OLD", "MAIN.OLD", 3},   {"A:\\V1.0\\MAIN", "A:\\V1.0\\MAIN.MNU", 0},
      {".PROFILE", ".PROFILE.MNU", 0}, {"MAIN.", "MAIN..MNU", 0},     {"A:\\表"_sj, "A:\\表.MNU"_sj, 0},
      {"X.表"_sj, "X.表"_sj, 2},
  };
  for (const Case& c : cases) {
    char out[64];
    EXPECT_EQ(dos::default_extension(out, sizeof out, c.name, "MNU"), c.returned) << c.name;
    EXPECT_STREQ(out, c.result) << c.name;
  }
  char small[8];
  EXPECT_EQ(dos::default_extension(small, sizeof small, "ZORVA", "MNU"), -1);  // 10 bytes do not fit
  // On failure the output is emptied, not left with part of a name.
  EXPECT_STREQ(small, "");
}

TEST(FileNames, ReplaceExtension) {
  struct Case {
    const char* name;
    const char* result;
  } cases[] = {
      {"MAIN.MNU", "MAIN.bak"},
      {"MAIN", "MAIN.bak"},
      {"A:\\V1.0\\MAIN", "A:\\V1.0\\MAIN.bak"},
      {"A:\\AUTOEXEC.BAT", "A:\\AUTOEXEC.bak"},
      {"A:\\表.0\\ソ"_sj, "A:\\表.0\\ソ.bak"_sj},  // both end in the byte 0x5C
  };
  for (const Case& c : cases) {
    char out[64];
    EXPECT_EQ(dos::replace_extension(out, sizeof out, c.name, "bak"), 0) << c.name;
    EXPECT_STREQ(out, c.result) << c.name;
  }
  char out[64] = "MAIN.MNU";
  // Source and target may be the same buffer.
  EXPECT_EQ(dos::replace_extension(out, sizeof out, out, "bak"), 0);  // in place
  EXPECT_STREQ(out, "MAIN.bak");
  // "MAIN.bak" needs nine bytes with its NUL.
  EXPECT_EQ(dos::replace_extension(out, 8, "MAIN.MNU", "bak"), -1);
}

TEST(FileNames, GetExtension) {
  struct Case {
    const char* name;
    const char* ext;
  } cases[] = {
      {"MAIN.MNU", "MNU"}, {".PROFILE", ""}, {"A.B\\C", ""}, {"NAME", ""}, {"A.TAR.GZ", "GZ"}, {"X.表"_sj, "表"_sj},
  };
  for (const Case& c : cases) {
    // Filled beforehand so that an empty extension has to be written as an empty string.
    char out[16] = "junk";
    EXPECT_EQ(dos::get_extension(out, sizeof out, c.name), static_cast<int>(std::strlen(c.ext))) << c.name;
    EXPECT_STREQ(out, c.ext) << c.name;
  }
  char tiny[3];
  // "MNU" needs four bytes with its NUL; the result is -1 and not a cut extension.
  EXPECT_EQ(dos::get_extension(tiny, sizeof tiny, "A.MNU"), -1);
}

// Joins in place and returns the same buffer. A backslash is added unless the directory is empty
// or already ends in one.
TEST(FileNames, JoinPath) {
  struct Case {
    const char* dir;
    const char* result;
  } cases[] = {
      {"C:\\", "C:\\ZORVA.CNF"},
      {"C:\\ZORVA", "C:\\ZORVA\\ZORVA.CNF"},
      {"", "ZORVA.CNF"},
      {"C:\\表"_sj, "C:\\表\\ZORVA.CNF"_sj},  // a kanji ending in 0x5C still gets a backslash
  };
  for (const Case& c : cases) {
    char dir[64];
    std::strcpy(dir, c.dir);
    EXPECT_EQ(dos::join_path(dir, sizeof dir, "ZORVA.CNF"), dir) << c.dir;
    EXPECT_STREQ(dir, c.result) << c.dir;
  }
  char dir[12] = "C:\\ZORVA";
  // The joined path needs 19 bytes and the buffer has 12, so the result is null and the directory
  // stays as it was.
  EXPECT_EQ(dos::join_path(dir, sizeof dir, "ZORVA.CNF"), nullptr);
  EXPECT_STREQ(dir, "C:\\ZORVA");
}

TEST(FileNames, PrependString) {
  char text[12] = "MAIN.MNU";
  // Eleven characters and the NUL fill the twelve bytes exactly, so the next call, with one more
  // character, is refused and leaves the text unchanged.
  EXPECT_EQ(dos::prepend_string(text, sizeof text, "A:\\"), 0);
  EXPECT_STREQ(text, "A:\\MAIN.MNU");
  EXPECT_EQ(dos::prepend_string(text, sizeof text, "X"), -1);
  EXPECT_STREQ(text, "A:\\MAIN.MNU");
}

}  // namespace
