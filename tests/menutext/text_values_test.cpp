// Texts and commands as values of the text form: which form each kind of
// byte takes, and that every form reads back to the same bytes through the
// document's UTF-8.
#include "menutext/text_values.h"

#include <gtest/gtest.h>

#include <string>

#include "cp932/cp932.h"
#include "menutext/text_form_reader.h"
#include "sjis/literal.h"

namespace {

using menutext::append_command;
using menutext::append_text;

// The name field takes any text up to 260 bytes: the value read back.
std::string read_back(const std::string& value) {
  std::string utf8;
  size_t bad_at;
  EXPECT_TRUE(platform::cp932_to_utf8_exact(value.data(), value.size(), utf8, &bad_at)) << value;
  menutext::MenuText text;
  menutext::TextError err;
  EXPECT_EQ(menutext::read_text_form("name = " + utf8 + "\n", text, err), 0) << value << ": " << err.reason;
  return text.name;
}

TEST(TextValues, EachKindOfByteTakesItsForm) {
  struct Case {
    std::string text;
    std::string value;
  } cases[] = {
      {"", "\"\""},
      {"メインメニュー"_sj, "\"メインメニュー\""_sj},
      {"ﾒﾆｭｰ 1"_sj, "\"ﾒﾆｭｰ 1\""_sj},
      {"A:\\表\\X"_sj, "'A:\\表\\X'"_sj},        // a backslash: literal (表 ends in 0x5C too)
      {"表示"_sj, "\"表示\""_sj},                   // a second byte 0x5C is no backslash
      {"it's A:\\", "\"it's A:\\\\\""},             // a quote and a backslash: escaped
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"\t\x1B[0m\x7F\r\n", "\"\\t\\u001B[0m\\u007F\\r\\n\""},  // control bytes stay in the string
      {"\x85\x40", "[0x8540]"},                     // NEC row 9: no Unicode form
      {"\x87\x90", "[0x8790]"},                     // the NEC copy of a symbol
      {"\x81\xE0", "\"≒\""_sj},                     // its own code shows
      {"\xF0\x40", "[0xF040]"},                     // user-defined area
      {"AB\x82", "[\"AB\", 0x82]"},                 // half a character at the end
      {"\x82 X", "[0x82, \" X\"]"},                 // a first byte before a byte that cannot follow it
      {"\x80\xA0\xFD\xFE\xFF", "[0x80, 0xA0, 0xFD, 0xFE, 0xFF]"},
      {"\\\x85\x40\\", "['\\', 0x8540, '\\']"},
  };
  for (const Case& c : cases) {
    std::string out;
    append_text(out, c.text.c_str());
    EXPECT_EQ(out, c.value) << c.text;
    EXPECT_EQ(read_back(out), c.text) << out;
  }
}

TEST(TextValues, CommandsShowTheirPartsWhenTheyJoinBackTheSame) {
  struct Case {
    std::string command;
    std::string value;
  } cases[] = {
      {"RUN.BAT", "\"RUN.BAT\""},
      {"ECHO A&&B", "\"ECHO A&&B\""},  // one command: as stored
      {"CD \\TOOLS&RUN.BAT&ECHO A&&B", "[\n  'CD \\TOOLS',\n  \"RUN.BAT\",\n  \"ECHO A&B\",\n]"},
      {"A& B", "\"A& B\""},            // the split would drop the blank
      {"A&&&B", "[\n  \"A&\",\n  \"B\",\n]"},  // a literal '&', then the separator
      {"A& &&B", "[\n  \"A\",\n  \"&B\",\n]"},
      {"X&\x85\x40", "[\n  \"X\",\n  [0x8540],\n]"},
  };
  for (const Case& c : cases) {
    std::string out;
    append_command(out, c.command.c_str());
    EXPECT_EQ(out, c.value) << c.command;
  }
}

}  // namespace
