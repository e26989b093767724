// DOS names of host names: valid 8.3 names, the BASIS~N.EXT aliases, names
// without a CP932 form, and the two wildcard rules.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cp932/dos_names.h"
#include "cp932/dos_short_name.h"
#include "int21/dos_listing.h"
#include "int21/dos_listing_cache.h"
#include "int21/dos_wildcard.h"
#include "sjis/literal.h"
#include "tests/support/temp_drives.h"

namespace {

using namespace platform::dos;

// Lengths count CP932 bytes, not characters: the four half-width katakana of ﾒﾆｭｰ take four bytes
// and fit, while five full-width letters take ten and overflow the eight-byte base. Lower case
// passes, so a caller that needs the stored form must still upper-case the name. A trailing dot
// fails here, although host_name_of_dos() accepts it and drops it.
TEST(ShortName, ValidNames) {
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {
      {"MAIN.MNU", true},     {"main.mnu", true},       {"ZORVA", true},          {"A", true},
      {"ABCDEFGH.IJK", true}, {"$A$.~1_", true},        {"表.TXT"_sj, true},      {"ﾒﾆｭｰ.MNU"_sj, true},
      {"ABCDEFGHI", false},   {"A.ABCD", false},        {"A.B.C", false},         {".PROFILE", false},
      {"NAME.", false},       {"", false},              {"A B", false},           {"A+B", false},
      {"A[1]", false},        {"LONG NAME.TXT", false}, {"ＡＢＣＤＥ"_sj, false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_valid_short_name(c.name), c.valid) << c.name;
}

TEST(ShortName, UpperCasesOnlySingleByteLetters) {
  // 0x83 0x61 is a katakana whose trail byte is a lower-case 'a': it stays.
  EXPECT_EQ(upper_dos_name("main.mnu"), "MAIN.MNU");
  // The literal is split because a hex escape takes in every hex digit that follows it: written as
  // one string, \x61a would be read as a single escape.
  EXPECT_EQ(upper_dos_name("\x83\x61" "a"), "\x83\x61" "A");
}

// The last dot starts the extension, which is cut to three bytes, and the base is cut to leave
// room for the tail. In "my file.tar.gz" the space and the inner dot vanish, MYFILETAR is cut to
// MYFILE, and ~1.GZ follows. Characters such as + and = become underscores instead of vanishing.
// 日本語 is six bytes, so with ~1 it fills the base exactly.
TEST(ShortName, AliasesAreDeterministic) {
  struct Case {
    const char* name;
    // Aliases already in use; the lowest number whose alias is not in this set is taken.
    std::set<std::string> taken;
    const char* alias;
  } cases[] = {
      {"longfilename.txt", {}, "LONGFI~1.TXT"},
      {"longfilename.txt", {"LONGFI~1.TXT"}, "LONGFI~2.TXT"},
      {"longfilename.text", {}, "LONGFI~1.TEX"},
      {".bashrc", {}, "BASHRC~1"},
      {"my file.tar.gz", {}, "MYFILE~1.GZ"},
      {"a+b=c", {}, "A_B_C~1"},
      {"...", {}, "_~1"},
      {"ab", {"AB~1", "AB~2"}, "AB~3"},
      {"日本語のファイル名.txt"_sj, {}, "日本語~1.TXT"_sj},  // never half a character
  };
  for (const Case& c : cases) EXPECT_EQ(make_alias(c.name, c.taken), c.alias) << c.name;
  std::set<std::string> full;
  // With ~1 to ~9 taken the tail grows to three bytes, so the base must shrink from six letters to
  // five: LONGF~10 is again eight bytes.
  for (int n = 1; n <= 9; ++n) full.insert("LONGFI~" + std::to_string(n) + ".TXT");
  EXPECT_EQ(make_alias("longfilename.txt", full), "LONGF~10.TXT");
}

// The lossy flag tells a real underscore from a substituted one: a file named a_b.txt and the
// snowman name give the same text. The conversion keeps letter case and does not shorten; making
// an 8.3 name is a separate step.
TEST(HostName, NamesWithoutCp932FormAreLossyAndStable) {
  DosName plain = dos_name_of_host("メニュー.MNU");
  EXPECT_EQ(plain.text, "メニュー.MNU"_sj);
  EXPECT_FALSE(plain.lossy);
  DosName snow = dos_name_of_host("a\u2603b.txt");  // the snowman has no CP932 form
  EXPECT_EQ(snow.text, "a_b.txt");
  EXPECT_TRUE(snow.lossy);
  EXPECT_EQ(dos_name_of_host("a\xff.txt").text, "a_.txt");  // not UTF-8
  EXPECT_EQ(dos_name_of_host("a\\b:c").text, "a_b_c");     // separators DOS names cannot hold
  EXPECT_TRUE(dos_name_of_host("a\\b").lossy);
  DosName ibm = dos_name_of_host("山﨑\uE000.txt");  // 﨑 in the NEC-selected row; the user area has none
  // 山 is 8E 52 and 﨑 is ED 95; only the last character, U+E000, turns into an underscore, and that
  // alone sets the flag.
  EXPECT_EQ(ibm.text, "\x8E\x52\xED\x95_.txt");
  EXPECT_TRUE(ibm.lossy);
}

TEST(HostName, NewNamesAsTheProgramGivesThem) {
  std::string host;
  EXPECT_TRUE(host_name_of_dos("NewFile.Txt", &host));
  EXPECT_EQ(host, "NewFile.Txt");
  EXPECT_TRUE(host_name_of_dos("表.TXT"_sj, &host));
  EXPECT_EQ(host, "表.TXT");
  EXPECT_TRUE(host_name_of_dos("NAME.", &host));  // trailing dots go, as on DOS
  EXPECT_EQ(host, "NAME");
  // "\x81" is a lead byte with no trail byte, so it is no whole character. Only the result is
  // checked, since host still holds NAME from the call above.
  for (const char* bad : {"A*B", "A?", "A:B", "A|B", "\x81", "..", ""}) EXPECT_FALSE(host_name_of_dos(bad, &host)) << bad;
}

TEST(Wildcard, EightThreeRule) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "MAIN.MNU", true},       {"*.*", "ZORVA", true},           {"*", "ZORVA", true},
      {"*", "MAIN.MNU", false},        {"ZORVA???.BAT", "ZORVA.BAT", true}, {"ZORVA???.BAT", "ZORVA123.BAT", true},
      {"ZORVA???.BAT", "ZORVA1.BAT", true}, {"ZORVA???.BAT", "ZORVAXYZ.TXT", false}, {"ZORVA???.BAT", "MENU001.BAT", false},
      {"zorva???.$a$", "ZORVA001.$A$", true}, {"M*.MNU", "MAIN.MNU", true},  {"M*X.MNU", "MAIN.MNU", true},
      {"?.*", "AB.C", false},          {"*.", "ZORVA", true},            {"*.", "MAIN.MNU", false},
      {".", ".", true},                {"..", "..", true},               {"*.*", "..", true},
      {"MAIN.MNU", "MAIN.MNU", true},
      // A pattern too long for its fields is cut to them, as DOS cuts it.
      {"ZORVA123X.BAT", "ZORVA123.BAT", true}, {"*.BATCH", "RUN.BAT", true},
      // A name that does not fit 8.3 never matches by what would be left of it.
      {"ZORVA???.BAT", "ZORVA1234.BAT", false}, {"*.*", "ZORVA1234.BAT", false},
      {"*.BAT", "RUN.BATCH", false},           {"RUN.BAT", "RUN.BATCH", false},
      {"*.*", "A.B.C", false},                 {"A.B", "A.B.C", false},
      {"*.*", "ABCDEFG表"_sj, false},          {"ABCDEFG*", "ABCDEFG表"_sj, false},
      {"*.*", "", false},                      {"*.*", ".TXT", false},
      {"*.*", "ABCDEFG表.TXT"_sj, false},      {"*.*", "ABCDEF表.TXT"_sj, true},
  };
  for (const Case& c : cases) {
    // The name goes in whole, not as a form, so that one too long for its fields can be refused:
    // ABCDEFG表 is nine bytes, ABCDEF表 eight.
    EXPECT_EQ(fcb_match(fcb_form(c.pattern), c.name), c.match) << c.pattern << " " << c.name;
  }
}

// No fields here: a star also spans dots, "*.*" accepts a name without one, and a question mark
// needs exactly one character, taking both bytes of 表. The run of a's with no b must fail after
// every star has been tried, a case where naive backtracking becomes slow.
TEST(Wildcard, LongNameRule) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*", "long file name.txt", true},  {"*.*", "noext", true},         {"*.txt", "Long File.TXT", true},
      {"long*", "LONGFILE", true},        {"l?ng", "long", true},         {"l?ng", "lng", false},
      {"*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
      {"?", "表"_sj, true},            {"表*"_sj, "表示"_sj, true},    {"a*c", "abd", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(long_name_match(c.pattern, c.name), c.match)
        << c.pattern << " " << c.name;
  }
}

// Numbers must not depend on the order of creation: longfilename2 is made first yet gets the
// higher one. A host name that is itself a valid short name keeps it, so LONGFI~1.TXT pushes the
// long names to ~2 and ~3. The snowman name reads as a_, which is taken, and gets A_~1.
TEST(Listing, ShortNamesHandedOutInOneOrder) {
  dos_test::TempDir dir;
  for (const char* name : {"longfilename2.txt", "longfilename1.txt", "MAIN.MNU", "Main.mnu", "LONGFI~1.TXT",
                           "a\u2603", "a_", "readme"}) {
    // MAIN.MNU and Main.mnu must be two files, so the test needs a host file system that tells
    // case apart.
    dir.make_file(name);
  }
  std::vector<DosEntry> entries;
  ASSERT_EQ(list_directory(dir.path(), &entries), 0);
  std::vector<std::string> got;
  for (const DosEntry& e : entries) got.push_back(e.host + "=" + e.short_name);
  // Order counts in this comparison: host names in byte order, with the lossy name last.
  std::vector<std::string> want = {
      "LONGFI~1.TXT=LONGFI~1.TXT", "MAIN.MNU=MAIN.MNU",  "Main.mnu=MAIN~1.MNU",
      "a_=A_",                     "longfilename1.txt=LONGFI~2.TXT", "longfilename2.txt=LONGFI~3.TXT",
      "readme=README",             "a\u2603=A_~1",
  };
  EXPECT_EQ(got, want);
  // Exact spelling first, then either case, then the short name.
  struct Case {
    const char* name;
    const char* host;  // null: none
  } cases[] = {
      {"Main.mnu", "Main.mnu"}, {"main.mnu", "MAIN.MNU"}, {"main~1.mnu", "Main.mnu"},
      {"a_", "a_"},             {"A_~1", "a\u2603"},      {"nothing", nullptr},
  };
  // "main.mnu" has no exact match and fits two files when case is ignored; the first in listing
  // order, MAIN.MNU, wins.
  for (const Case& c : cases) {
    DosEntry e;
    int rc = find_in_directory(dir.path(), c.name, &e);
    EXPECT_EQ(rc, c.host ? 0 : -1) << c.name;
    // Both conditions are needed: a null host cannot be compared with a string, and the entry
    // means nothing after a failed search.
    if (rc == 0 && c.host) {
      EXPECT_EQ(e.host, c.host) << c.name;
    }
  }
}

}  // namespace
