// Find first/next with the DOS attribute rules and the 8.3 wildcard rule,
// "." and ".." in subdirectories, and the long-name search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "int21/dos.h"
#include "tests/support/temp_drives.h"

namespace {

namespace dos = platform::dos;
using dos_test::TempDir;

// The drive's root holds six files and one directory, and each file is 5 bytes long. Two names
// have no 8.3 form and are seen under aliases: "Long Name.txt" as LONGNA~1.TXT and ".hidden" as
// HIDDEN~1.
class Search : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* f : {"MAIN.MNU", "readme.txt", ".hidden", "Long Name.txt", "ZORVA.BAT", "ZORVA001.BAT",
                          "sub/a.txt"}) {
      a.make_file(f, "12345");
    }
    dos_test::map_drives("A=" + a.path(), a.path());
  }
  // Every name a search finds, with its attribute byte when asked.
  static std::vector<std::string> names(const char* pattern, int attributes, bool with_attributes = false) {
    std::vector<std::string> out;
    dos::FindRecord r;
    // The record carries the search from one call to the next. The loop stops at any nonzero code,
    // so an empty list stands for an error as well as for no match.
    for (int rc = dos::find_first(pattern, attributes, &r); rc == 0; rc = dos::find_next(&r)) {
      out.push_back(with_attributes ? std::string(r.name) + "/" + std::to_string(r.attribute) : r.name);
    }
    return out;
  }
  TempDir a;
};

using Names = std::vector<std::string>;

TEST_F(Search, AttributeRules) {
  // The order is that of the host names, where capitals sort before small letters, so readme.txt
  // comes after ZORVA001.BAT.
  EXPECT_EQ(names("A:\\*.*", 0), (Names{"LONGNA~1.TXT", "MAIN.MNU", "ZORVA.BAT", "ZORVA001.BAT", "README.TXT"}));
  // The attribute bits only add entries: the ordinary files of the search above are still there,
  // joined by HIDDEN~1 and SUB.
  EXPECT_EQ(names("A:\\*.*", dos::kHidden | dos::kSystem | dos::kDirectory),
            (Names{"HIDDEN~1", "LONGNA~1.TXT", "MAIN.MNU", "ZORVA.BAT", "ZORVA001.BAT", "README.TXT", "SUB"}));
  EXPECT_EQ(names("A:\\SUB\\*.*", dos::kDirectory, true), (Names{"./16", "../16", "A.TXT/32"}));
  // Without a wildcard the directory's own entry is found, not its contents.
  EXPECT_EQ(names("A:\\SUB", dos::kDirectory, true), (Names{"SUB/16"}));
  EXPECT_EQ(names("A:\\SUB", 0), Names{});
  // Asking for the volume label shuts out the ordinary files that attribute 0 finds.
  EXPECT_EQ(names("A:\\*.*", dos::kVolumeLabel), Names{});
}

TEST_F(Search, EightThreeWildcards) {
  // Each '?' also matches a blank at the end of the name, so ZORVA fits as well as ZORVA001.
  EXPECT_EQ(names("A:\\ZORVA???.BAT", dos::kHidden | dos::kSystem), (Names{"ZORVA.BAT", "ZORVA001.BAT"}));
  EXPECT_EQ(names("A:\\*.TXT", 0), (Names{"LONGNA~1.TXT", "README.TXT"}));
  EXPECT_EQ(names("A:\\*", 0), Names{});  // '*' fills the name only: no extension
  EXPECT_EQ(names("A:\\Long Name.txt", 0), (Names{"LONGNA~1.TXT"}));  // a plain name is looked up
}

TEST_F(Search, DotEntriesOnlyInSubdirectories) {
  EXPECT_EQ(names("A:\\.", dos::kDirectory), Names{});
  EXPECT_EQ(names("A:\\", dos::kDirectory), Names{});  // a root has no entry of its own
  ASSERT_EQ(dos::change_dir("A:\\SUB"), 0);
  EXPECT_EQ(names("..", dos::kDirectory, true), (Names{"../16"}));
  dos::FindRecord r;
  // A missing directory on the way is a path error, while a missing last part, as in the next
  // check, is just a search without a match.
  EXPECT_EQ(dos::find_first("A:\\NOPE\\*.*", 0, &r), dos::kPathNotFound);
  EXPECT_EQ(dos::find_first("A:\\NOPE", 0, &r), dos::kNoMoreFiles);
  EXPECT_EQ(dos::find_first("C:\\*.*", 0, &r), dos::kInvalidDrive);
}

TEST_F(Search, RecordsAndInterleavedSearches) {
  dos::FindRecord first;
  dos::FindRecord second;
  ASSERT_EQ(dos::find_first("A:\\*.MNU", 0, &first), 0);
  // The second search opens before the first has ended, and neither may disturb the other's
  // position.
  ASSERT_EQ(dos::find_first("A:\\*.BAT", 0, &second), 0);
  EXPECT_STREQ(first.name, "MAIN.MNU");
  EXPECT_EQ(first.size, 5u);
  EXPECT_EQ(first.attribute, dos::kArchive);
  EXPECT_NE(first.date, 0);
  EXPECT_EQ(dos::find_next(&first), dos::kNoMoreFiles);
  EXPECT_STREQ(second.name, "ZORVA.BAT");
  ASSERT_EQ(dos::find_next(&second), 0);
  EXPECT_STREQ(second.name, "ZORVA001.BAT");
  // A search left open while many newer ones ran simply ends.
  dos::FindRecord old;
  ASSERT_EQ(dos::find_first("A:\\*.*", 0, &old), 0);
  for (int i = 0; i < 20; ++i) {
    dos::FindRecord r;
    dos::find_first("A:\\*.*", 0, &r);
  }
  EXPECT_EQ(dos::find_next(&old), dos::kNoMoreFiles);
}

TEST_F(Search, LongNameSearch) {
  struct Found {
    std::string long_name, short_name;
    bool operator==(const Found&) const = default;
  };
  // An entry may have only attributes in `allowed` and must have those in `required`.
  auto search = [](const char* pattern, int allowed, int required) {
    std::vector<Found> out;
    dos::LfnFindRecord r;
    int handle;
    // A failed first call gives no handle to close.
    if (dos::lfn_find_first(pattern, allowed, required, &r, &handle) != 0) return out;
    do out.push_back({r.long_name, r.short_name});
    while (dos::lfn_find_next(handle, &r) == 0);
    EXPECT_EQ(dos::lfn_find_close(handle), 0);
    return out;
  };
  // The short name is empty where the long name already fits 8.3, whatever its case.
  EXPECT_EQ(search("A:\\*.txt", 0x37, 0), (std::vector<Found>{{"Long Name.txt", "LONGNA~1.TXT"}, {"readme.txt", ""}}));
  EXPECT_EQ(search("A:\\LONGNA~1.TXT", 0x37, 0), (std::vector<Found>{{"Long Name.txt", "LONGNA~1.TXT"}}));
  // With the directory bit required only "sub" is left, since a root has no "." or "..".
  EXPECT_EQ(search("A:\\*", 0x37, dos::kDirectory), (std::vector<Found>{{"sub", ""}}));
  EXPECT_EQ(search("A:\\*", 0, 0).size(), 5u);  // hidden and directories left out
  EXPECT_EQ(search("A:\\SUB\\*", 0x37, 0).front(), (Found{".", ""}));
  // The lambda closed each handle it got, so 7 is not open.
  EXPECT_EQ(dos::lfn_find_close(7), dos::kInvalidHandle);
}

}  // namespace
