// The document as the TOML parser gets it: only ASCII, meaning the same and
// keeping its lines; and, through the reader, texts outside ASCII in every
// place where TOML allows them.
#include "menutext/toml_ascii.h"

#include <gtest/gtest.h>

#include <string>

#include "menutext/text_form_reader.h"
#include "sjis/literal.h"

namespace {

TEST(TomlAscii, StringsTakeEscapesAndCommentsLoseWhatIsNotAscii) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"title = \"あ\"\n", "title = \"\\u3042\"\n"},
      {"title = 'A:\\表\"'\n", "title = \"A:\\\\\\u8868\\\"\"\n"},   // single quotes: the same text double-quoted
      {"\"キー\" = 1 # コメント\n", "\"\\u30AD\\u30FC\" = 1 # ????\n"},
      {"t = \"\\\"あ\\\\\"\n", "t = \"\\\"\\u3042\\\\\"\n"},           // escapes stay escapes
      {"t = \"\\あ\"\n", "t = \"\\?\"\n"},                              // no escape takes it: still an error
      {"t = \"\"\"\nあ\\\n  い\"\"\"\"\n", "t = \"\"\"\n\\u3042\\\n  \\u3044\"\"\"\"\n"},
      {"t = '''\n'あ''''\n", "t = \"\"\"\n'\\u3042'\"\"\"\n"},  // one quote the string's own
      {"t = \"😀\"\n", "t = \"\\U0001F600\"\n"},
      {"a = 1\r\nb = 'x'\n", "a = 1\r\nb = \"x\"\n"},
  };
  for (const Case& c : cases) {
    std::string out;
    int line = 0;
    const char* reason = nullptr;
    EXPECT_EQ(menutext::ascii_document(c.in, out, &line, &reason), 0) << c.in;
    EXPECT_EQ(out, c.out) << c.in;
  }
}

TEST(TomlAscii, WhatTomlAllowsNowhereIsRefusedWithItsLine) {
  struct Case {
    std::string in;
    int line;
    std::string reason;
  } cases[] = {
      {"a = 1\nあ = 2\n", 2, "TOML allows this character only in strings and comments"},
      {"a = \"x\"\nb = \"y\"い\n", 2, "TOML allows this character only in strings and comments"},
      {"a = '''\nx''''''\n", 2, "a multi-line string ends in more than five quotes"},
  };
  for (const Case& c : cases) {
    std::string out;
    int line = 0;
    const char* reason = "";
    EXPECT_EQ(menutext::ascii_document(c.in, out, &line, &reason), -1) << c.in;
    EXPECT_EQ(line, c.line) << c.in;
    EXPECT_EQ(reason, c.reason) << c.in;
  }
}

TEST(TomlAscii, TheReaderTakesTextsInEveryFormTomlHas) {
  menutext::MenuText text;
  menutext::TextError err;
  ASSERT_EQ(menutext::read_text_form("# 日本語のコメント\n"
                                     "title = '''メニュー'''\n"
                                     "directory = \"\"\"A:\\\\\\\n  表\"\"\"\n"
                                     "[item.\"3\"]\n"
                                     "header = 'ヘッダ'\n",
                                     text, err),
            0)
      << err.reason;
  EXPECT_STREQ(text.fields.title, "メニュー"_sj);
  EXPECT_STREQ(text.fields.menu_dir, "A:\\表"_sj);
  EXPECT_STREQ(text.fields.items[2].header, "ヘッダ"_sj);
}

}  // namespace
