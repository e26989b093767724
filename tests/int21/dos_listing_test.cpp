// Directory listings kept between calls: one changed step by step shows
// what a fresh reading shows (short names included, which a new name can
// move), the layer's own changes keep the kept listing exact, and whatever
// another program does to a directory is seen by the next call.
//
// Some tests first let the tick of the directory's time stamp pass, so that
// a listing is kept at all; a slower machine only keeps fewer listings, and
// every check here holds either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cp932/dos_names.h"
#include "cp932/dos_short_name.h"
#include "int21/dos.h"
#include "int21/dos_listing.h"
#include "int21/dos_listing_cache.h"
#include "tests/support/temp_drives.h"

namespace {

namespace fs = std::filesystem;
namespace dos = platform::dos;
using dos::DirListing;
using dos::DosEntry;
using dos_test::TempDir;

// "host=SHORT" for every entry, in listing order.
std::vector<std::string> shown(DirListing& listing) {
  std::vector<std::string> out;
  for (const DosEntry* e : listing.in_order()) out.push_back(e->host + "=" + e->short_name);
  return out;
}

std::string host_of(const DosEntry* e) { return e ? e->host : "(none)"; }

// The lookup rule step by step over the whole listing, as a reference.
std::string reference_find(DirListing& listing, std::string name) {
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
  const std::vector<const DosEntry*>& all = listing.in_order();
  std::string upper = dos::upper_dos_name(name);
  const std::function<bool(const DosEntry*)> steps[] = {
      [&](const DosEntry* e) { return e->host == name; },
      [&](const DosEntry* e) { return e->long_name == name; },
      [&](const DosEntry* e) { return dos::upper_dos_name(e->long_name) == upper; },
      [&](const DosEntry* e) { return e->short_name == upper; },
  };
  for (const auto& step : steps) {
    for (const DosEntry* e : all) {
      if (step(e)) return e->host;
    }
  }
  return "(none)";
}

// The short names of a set of host names as the rule spells them out name
// by name: listing order, valid 8.3 names take their own first, then each
// other name the first BASIS~N.EXT that no earlier name holds.
std::vector<std::string> rule_of(const std::set<std::string>& hosts) {
  std::vector<DosEntry> entries;
  for (const std::string& h : hosts) {
    dos::DosName n = dos::dos_name_of_host(h);
    entries.push_back(DosEntry{h, n.text, "", n.lossy, false});
  }
  std::sort(entries.begin(), entries.end(), dos::listed_before);
  std::set<std::string> taken;
  for (DosEntry& e : entries) {
    if (e.lossy || !dos::is_valid_short_name(e.long_name)) continue;
    std::string own = dos::upper_dos_name(e.long_name);
    if (taken.insert(own).second) {
      e.short_name = own;
      e.own_short = true;
    }
  }
  std::vector<std::string> out;
  for (DosEntry& e : entries) {
    if (!e.own_short) {
      e.short_name = dos::make_alias(e.long_name, taken);
      taken.insert(e.short_name);
    }
    out.push_back(e.host + "=" + e.short_name);
  }
  return out;
}

// n names made from a pattern with one %d.
std::vector<std::string> numbered(const char* pattern, int from, int n) {
  std::vector<std::string> out;
  char name[64];
  for (int i = from; i < from + n; ++i) {
    std::snprintf(name, sizeof name, pattern, i);
    out.push_back(name);
  }
  return out;
}

TEST(DirListing, AliasesAreTheRulesNameByNameThroughEveryChange) {
  struct Step {
    bool add;
    std::vector<std::string> names;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  auto plus = [](std::vector<std::string> n) { return Step{true, std::move(n)}; };
  auto minus = [](std::vector<std::string> n) { return Step{false, std::move(n)}; };
  const std::string kanji = "\u65e5\u672c\u8a9e\u306e\u30d5\u30a1\u30a4\u30eb";  // 日本語のファイル
  const Case cases[] = {
      {"one basis past 9, 99 and 999",
       {plus(numbered("data%05d.txt", 0, 1005)), minus(numbered("data%05d.txt", 3, 5)),
        plus(numbered("DATA%05d.TXT", 0, 4)), minus(numbered("data%05d.txt", 990, 15)),
        plus(numbered("data%05d.txt", 3, 5))}},
      {"bases that part within six bytes share the shorter prefixes",
       {plus(numbered("longfa%02d.txt", 0, 15)), plus(numbered("longfb%02d.txt", 0, 15)),
        plus(numbered("longf%d.txt", 0, 3)), minus(numbered("longfa%02d.txt", 0, 4)),
        plus(numbered("longfa%02d.txt", 20, 6))}},
      {"names that are aliases of others",
       {plus(numbered("longfilename%d.txt", 0, 12)), plus({"LONGFI~1.TXT", "longfi~3.txt", "LONGF~10.TXT", "ab~1"}),
        plus({"ab cd", "a b", "ab~2"}), minus({"LONGFI~1.TXT", "ab~1"}), plus({"Longfi~1.txt", "LONGFI~01.TXT"}),
        minus(numbered("longfilename%d.txt", 0, 3))}},
      {"one name in several letter cases",
       {plus({"MAIN.MNU", "Main.mnu", "main.mnu", "main~1.mnu"}), minus({"MAIN.MNU"}), minus({"Main.mnu"}),
        plus({"MAIN.MNU", "mAIN.MNU"})}},
      {"lossy names, double-byte bases and odd names",
       {plus({"a\u2603", "a_", "\u2603\u2603.txt", "__.txt", "...", ".bashrc", "my file.tar.gz", "a.", "x.abcdef"}),
        plus(numbered((kanji + "%d.txt").c_str(), 0, 12)), plus(numbered("_%d.txt", 0, 12)),
        minus({"a_", "..."}), plus({"a_", "..."})}},
  };
  for (const Case& c : cases) {
    DirListing listing;
    std::set<std::string> hosts;
    int step = 0;
    for (const Step& s : c.steps) {
      for (const std::string& n : s.names) {
        s.add ? listing.add(n) : listing.remove(n);
        s.add ? (void)hosts.insert(n) : (void)hosts.erase(n);
      }
      std::vector<std::string> want = rule_of(hosts);
      ASSERT_EQ(shown(listing), want) << c.what << ", step " << step;
      for (const std::string& line : want) {  // every short name names its entry
        std::string host = line.substr(0, line.rfind('='));
        std::string alias = line.substr(line.rfind('=') + 1);
        EXPECT_EQ(host_of(listing.find(alias)), host) << c.what << ": " << alias;
        EXPECT_EQ(listing.find_host(host)->short_name, alias) << c.what << ": " << host;
      }
      ++step;
    }
  }
}

void let_the_tick_pass() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

TEST(DirListing, ChangedStepByStepShowsWhatAFreshOneShows) {
  // Names whose short names hang together: LONGFI~1.TXT takes its own name
  // first, and each longfilenameN.txt moves the aliases of those after it.
  const std::vector<std::string> adds = {"longfilename2.txt", "LONGFI~1.TXT", "Main.mnu", "MAIN.MNU", "a\u2603",
                                         "a_",                "readme",       "longfilename1.txt", "longfilename0.txt"};
  const std::vector<std::string> removes = {"LONGFI~1.TXT", "MAIN.MNU", "a_", "nothing"};
  const char* queries[] = {"main.mnu",     "MAIN~1.MNU", "Main.mnu", "longfi~1.txt", "LONGFI~3.TXT",      "a_",
                           "A_~1",         "A_",         "README",   "nothing",      "LONGFILENAME0.TXT", "MAIN.MNU. ",
                           "readme~1",     "LONGFI~2.TXT"};
  DirListing changed;
  std::set<std::string> names;
  auto check = [&](const std::string& step) {
    DirListing fresh;
    for (const std::string& n : names) fresh.add(n);
    for (const char* q : queries) {
      EXPECT_EQ(host_of(changed.find(q)), host_of(fresh.find(q))) << step << ": " << q;
      EXPECT_EQ(host_of(fresh.find(q)), reference_find(fresh, q)) << step << ": " << q;
    }
    EXPECT_EQ(shown(changed), shown(fresh)) << step;
  };
  for (const std::string& n : adds) {
    changed.add(n);
    names.insert(n);
    check("add " + n);
  }
  for (const std::string& n : removes) {
    changed.remove(n);
    names.erase(n);
    check("remove " + n);
  }
  changed.add("MAIN.MNU");
  names.insert("MAIN.MNU");
  check("add MAIN.MNU again");
}

class KeptListings : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* f : {"MAIN.MNU", "Main.mnu", "longfilename2.txt", "sub/File.txt"}) a.make_file(f);
    dos_test::map_drives("A=" + a.path(), a.path());
    let_the_tick_pass();
  }
  // What a fresh reading of a host directory shows.
  std::vector<std::string> fresh_view(const std::string& rel) const {
    DirListing listing;
    for (const auto& e : fs::directory_iterator(a.host(rel))) listing.add(e.path().filename().string());
    return shown(listing);
  }
  // What the DOS calls show.
  std::vector<std::string> dos_view(const std::string& rel) const {
    std::vector<DosEntry> entries;
    EXPECT_EQ(dos::list_directory(a.host(rel), &entries), 0) << rel;
    std::vector<std::string> out;
    for (const DosEntry& e : entries) out.push_back(e.host + "=" + e.short_name);
    return out;
  }
  // Whether a DOS path names something.
  static bool found(const char* path) {
    int attributes;
    return dos::get_attributes(path, &attributes) == 0;
  }
  void other_program_changes(bool right_after);
  TempDir a;
};

int create_file(const char* path) {
  int handle;
  int rc = dos::create(path, 0, &handle);
  if (rc == 0) dos::close(handle);
  return rc;
}

TEST_F(KeptListings, OwnChangesShowAsAFreshReadingWould) {
  struct Step {
    const char* what;
    std::function<int()> change;
  } steps[] = {
      {"create a name that moves aliases", [] { return create_file("A:\\longfilename1.txt"); }},
      {"create over an existing file", [] { return create_file("A:\\main.mnu"); }},
      {"create new", [] {
         int handle;
         int rc = dos::create_new("A:\\longfilename0.txt", 0, &handle);
         if (rc == 0) dos::close(handle);
         return rc;
       }},
      {"make a directory", [] { return dos::make_dir("A:\\Long Directory"); }},
      {"rename in one directory", [] { return dos::rename("A:\\LONGFI~2.TXT", "A:\\longfilename3.txt"); }},
      {"rename into another directory", [] { return dos::rename("A:\\longfilename0.txt", "A:\\SUB\\moved.txt"); }},
      {"rename a directory", [] { return dos::rename("A:\\LONGDI~1", "A:\\Other Directory"); }},
      {"delete", [] { return dos::remove("A:\\MAIN.MNU"); }},
      {"remove a directory", [] { return dos::remove_dir("A:\\OTHERD~1"); }},
      {"a failed create", [] { return create_file("A:\\NOPE\\X") == 0 ? -1 : 0; }},
  };
  EXPECT_EQ(dos_view(""), fresh_view(""));
  for (const Step& s : steps) {
    ASSERT_EQ(s.change(), 0) << s.what;
    EXPECT_EQ(dos_view(""), fresh_view("")) << s.what;
    EXPECT_EQ(dos_view("sub"), fresh_view("sub")) << s.what;
  }
}

// Changes made on the host, each after a lookup that may have kept the
// listing: with the stamp's tick over (the listing is kept) or a moment
// after another change (within the tick: it must not be).
void KeptListings::other_program_changes(bool right_after) {
  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<const char*> found;  // in other letter case than the host names, so looked up in the listing
    std::vector<const char*> gone;
  } steps[] = {
      {"create", [&] { a.make_file("Other.TXT"); }, {"A:\\other.txt"}, {}},
      {"rename", [&] { fs::rename(a.host("Other.TXT"), a.host("Third.txt")); }, {"A:\\THIRD.TXT"}, {"A:\\other.txt"}},
      {"delete", [&] { fs::remove(a.host("Third.txt")); }, {}, {"A:\\third.TXT"}},
      {"replace a directory",
       [&] {
         fs::rename(a.host("sub"), a.host("old"));
         a.make_file("sub/New.txt");
       },
       {"A:\\SUB\\NEW.TXT", "A:\\OLD\\FILE.TXT"},
       {"A:\\SUB\\FILE.TXT"}},
  };
  for (const Step& s : steps) {
    if (right_after) {
      a.make_file("sub/unrelated.txt");
      a.make_file("unrelated.txt");
    } else {
      let_the_tick_pass();
    }
    EXPECT_FALSE(found("A:\\NOTHING.TXT"));
    EXPECT_FALSE(found("A:\\SUB\\NOTHING.TXT"));
    s.change();
    for (const char* path : s.found) EXPECT_TRUE(found(path)) << s.what << ": " << path;
    for (const char* path : s.gone) EXPECT_FALSE(found(path)) << s.what << ": " << path;
  }
}

TEST_F(KeptListings, ChangesByOtherProgramsToAKeptListingAreSeen) { other_program_changes(false); }

TEST_F(KeptListings, ChangesByOtherProgramsWithinTheTickAreSeen) { other_program_changes(true); }

}  // namespace
