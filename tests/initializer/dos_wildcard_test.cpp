// The 8.3 wild-card rule of the temporary-file patterns.
#include "initializer/dos_wildcard.h"

#include <gtest/gtest.h>

namespace {

TEST(DosWildcard, ShortNames) {
  // The three question marks before the dot stand for none to three characters, so "ZORVA.BAT" and
  // "ZORVA123.BAT" match but "ZORVA1234.BAT" does not. Letters compare without regard to case. The
  // extension has no question mark and must fit exactly, so neither "BA" nor "BATX" passes for
  // "BAT".
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"ZORVA???.BAT", "ZORVA.BAT", true},     {"ZORVA???.BAT", "ZORVA1.BAT", true},
      {"ZORVA???.BAT", "ZORVA123.BAT", true},  {"ZORVA???.BAT", "zorva12.bat", true},
      {"ZORVA???.$A$", "ZORVA123.$A$", true},  {"ZORVA???.BAT", "ZORVAXYZ.TXT", false},
      {"ZORVA???.BAT", "MENU001.BAT", false},  {"ZORVA???.BAT", "ZORV.BAT", false},
      {"ZORVA???.BAT", "ZORVA", false},        {"ZORVA???.BAT", "ZORVA1.BA", false},
      {"ZORVA???.BAT", "ZORVA1.BATX", false},  {"ZORVA???.BAT", "ZORVA1234.BAT", false},
      {"ZORVA???.$B$", "ZORVA1.$C$", false},   {"*.*", "ANY.TXT", true},
      {"ZORVA*.BAT", "ZORVAXYZ.BAT", true},    {"ZORVA???.BAT", ".", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(initializer::dos_name_matches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

}  // namespace
