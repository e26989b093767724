// ZORVA.CNF on a temporary drive: reading the settings and the key
// definitions, the exact lines the writer produces, its messages, and lines
// that are too long, have too many fields or open a quote and never close it.
#include "config/config_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "terminal/dos_keyboard.h"
#include "terminal/headless.h"
#include "tests/support/mounts.h"
#include "tests/support/temp_drive.h"

namespace {

using namespace config;
namespace headless = platform::headless;

// The thirteen setting lines in their usual order, as a file holds them.
const char* const kStandardSettings[] = {
    "title    =5", "memory   =7", "alart    =3", "data     =7", "history  =4", "editor   =5", "function =7",
    "retract  =4", "shiftkey =5", "mode     =5", "column   =6", "alart_lim=300", "retract_t=2",
};

// Lets the tests write plain "\n" and compare with DOS line ends: "a\n" becomes "a\r\n". Text that
// already holds "\r\n" must not be passed, as it would get a second "\r".
std::string crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

class ConfigFile : public test_support::TempDrive {
 protected:
  // The settings, the held lines and the key tables are globals that outlive a test, so each test
  // starts from the defaults and from empty tables.
  void SetUp() override {
    TempDrive::SetUp();
    settings = Settings{};
    std::strcpy(config_path, "A:\\ZORVA.CNF");
    setting_line_count = 0;
    std::memset(setting_lines, 0, sizeof setting_lines);
    std::memset(key_labels, 0, sizeof key_labels);
    std::memset(key_strings, 0, sizeof key_strings);
    set_ascii_frames(false);
  }
  void put_config(const std::string& text) { put("ZORVA.CNF", crlf(text)); }
  // The row on which the tests look for the reader's and the writer's messages.
  static std::string row23() { return headless::screen_line(23); }
};

TEST_F(ConfigFile, ReadsEverySetting) {
  put_config(
      ";comment\n"
      "title    =6          ;システムタイトル\n"_sj
      "memory   =1\n"
      "alart    =2\n"
      "data     =2\n"
      "history  =0\n"
      "editor   =3\n"
      "function =4\n"
      "retract  =5\n"
      "shiftkey =6\n"
      "mode     =1\n"
      "column   =0\n"
      "alart_lim=1000000\n"
      "retract_t=32767\n"
      "\n"
      "title    =9\n"          // out of range: the earlier value stays
      "editor   =2,\"x\"\n"    // two fields: a key definition, not a setting
      "f1,\"ab\",\"cd\"\n");
  ASSERT_EQ(read_config(), 0);
  // A colour digit goes into the top three bits, above low bits that are fixed for each setting:
  // title 6 gives 6 << 5 | 1 = 0xC1. The later title 9 does not fit the range 0 to 7 and changes
  // nothing.
  EXPECT_EQ(settings.title, 0xC1);
  EXPECT_EQ(settings.memory, 0x21);
  // The low bits are 3 here, so 2 << 5 | 3 = 0x43; function, shiftkey, mode and column have 5
  // instead, as in 4 << 5 | 5 = 0x85.
  EXPECT_EQ(settings.alart, 0x43);
  EXPECT_EQ(settings.data, 0x41);
  // The single data line fills two fields: the digit 2 gives 0x41 in data and, with bit 2 set as
  // well, 0x45 here.
  EXPECT_EQ(settings.data_reversed, 0x45);
  EXPECT_EQ(settings.history, 0x01);
  // Still the 3 of the first editor line (3 << 5 | 1); the two-field line further down would have
  // given 0x41.
  EXPECT_EQ(settings.editor, 0x61);
  EXPECT_EQ(settings.function, 0x85);
  EXPECT_EQ(settings.retract, 0xA1);
  EXPECT_EQ(settings.shiftkey, 0xC5);
  EXPECT_EQ(settings.mode, 0x25);
  EXPECT_EQ(settings.column, 0x05);
  // The file holds KB and the setting holds bytes: 1000000 * 1024 = 1024000000.
  EXPECT_EQ(settings.alart_lim, 1024000000u);
  EXPECT_EQ(settings.retract_t, 32767);
}

TEST_F(ConfigFile, LaterLinesOverrideEarlierOnes) {
  put_config("mode     =1\nmode     =3\n");
  ASSERT_EQ(read_config(), 0);
  // 3 << 5 | 5 = 0x65; had the first line won, this would be 0x25.
  EXPECT_EQ(settings.mode, 0x65);
}

// No file is put on the drive, so the read fails with error 2, no such file. The row must begin
// with the message, which is why rfind is held to position 0.
TEST_F(ConfigFile, MissingFileIsReportedForTheCallerToEnd) {
  EXPECT_EQ(read_config(), -1);
  EXPECT_EQ(row23().rfind("A:\\ZORVA.CNF ファイル読み込みエラー 2", 0), 0u) << row23();
  EXPECT_EQ(headless::attribute_at(0, 23), 0xC1);
  EXPECT_EQ(headless::beep_count(), 1);
}

// Key definitions fill the 20 places in the order of their lines; the name in the first field does
// not choose the place. So the line without a name takes place 1, and the lines all named "k" take
// the places that are left.
TEST_F(ConfigFile, ReadsSettingLinesAndKeyDefinitionsInOrder) {
  std::string text = ";ZORVA\n";
  for (const char* s : kStandardSettings) text += std::string(s) + "        ;comment\n";
  text += "f1,\"ﾍﾙﾌﾟ\",\"HELP\"\n"_sj;
  text += "\"two\",\"fields\"\n";                        // label and string without a name
  text += "f3,\"a\"\"b\",\"say \"\"hi\"\"\"\n";           // doubled quotes
  text += "f4,\"ok\",\"str\",extra,fields\n";             // more than three fields: the first three
  text += "f5,,\"empty label\"\n";                        // a none field
  text += "f6,\"toolong\",\"" + std::string(140, 'x') + "\"\n";  // one line, however long
  text += "f7,\"toolong\",\"s\"\n";                                 // the label is cut to 6 bytes
  // Seven definitions stand before these, so L0 goes to place 7 and L12 to place 19, the last; L13
  // to L19 are dropped.
  for (int k = 0; k < 20; ++k) text += "k,\"L" + std::to_string(k) + "\",\"S\"\n";
  put_config(text);
  read_key_definitions();
  // The thirteen settings; no part of the long f6 line becomes one.
  ASSERT_EQ(setting_line_count, 13);
  // A setting line is held up to its semicolon, with the eight blanks before it and without the
  // comment.
  EXPECT_STREQ(setting_lines[0], "title    =5        ");
  EXPECT_STREQ(setting_lines[12], "retract_t=2        ");
  EXPECT_EQ(std::string(key_labels[0]), "ﾍﾙﾌﾟ"_sj);
  EXPECT_STREQ(key_strings[0], "HELP");
  EXPECT_STREQ(key_labels[1], "two");
  EXPECT_STREQ(key_strings[1], "fields");
  EXPECT_STREQ(key_labels[2], "a\"b");
  EXPECT_STREQ(key_strings[2], "say \"hi\"");
  EXPECT_STREQ(key_labels[3], "ok");
  EXPECT_STREQ(key_strings[3], "str");
  EXPECT_STREQ(key_labels[4], "");
  EXPECT_STREQ(key_strings[4], "empty label");
  // The long line's label and string, each cut to its room.
  EXPECT_STREQ(key_labels[5], "toolon");
  // 140 bytes were given and 127 are kept. The rest of the line is skipped, as the f7 line still
  // lands in the next place.
  EXPECT_EQ(std::string(key_strings[5]), std::string(127, 'x'));
  EXPECT_STREQ(key_labels[6], "toolon");
  // Then the twenty "k" lines, of which thirteen fit.
  EXPECT_STREQ(key_labels[7], "L0");
  EXPECT_STREQ(key_labels[19], "L12");
}

// There is no file here. The labels and strings are emptied, the last place included, but the
// count of setting lines stays as it was.
TEST_F(ConfigFile, UnreadableFileEmptiesTheDefinitions) {
  setting_line_count = 5;
  std::strcpy(key_labels[3], "old");
  std::strcpy(key_strings[19], "old");
  read_key_definitions();
  EXPECT_EQ(setting_line_count, 5);
  EXPECT_STREQ(key_labels[3], "");
  EXPECT_STREQ(key_strings[19], "");
}

// The expected file, put together apart from the writer. It must describe the same definitions
// that hold_standard_definitions() puts in memory, so change the two together.
std::string standard_file_text() {
  const char* comments[] = {
      "システムタイトル"_sj, "使用可能メモリ容量、使用可能ディスク容量"_sj,
      "使用可能ディスク容量（ディスク容量不足時）"_sj, "データ"_sj, "ヒストリーウィンドウ"_sj,
      "コマンド・エディタ"_sj, "ファンクションキー"_sj, "ハードディスク・リトラクト完了表示"_sj,
      "CAPSキーとカナキーの状態"_sj, "コマンドライン入力モード"_sj, "コマンドライン入桁位置"_sj,
      "ディスク容量不足警告値 0 ～ 1000000（KB単位）"_sj, "ハードディスク・リトラクトまでの時間（秒単位）"_sj,
  };
  std::string t = ";ZORVA Version 2.54 Configuration file for PC98\n";
  t += ";ｶﾗｰｺｰﾄﾞ（0:黒  1:青  2:赤  3:紫  4:緑  5:水色  6:黄  7:白）\n"_sj;
  for (int i = 0; i < 13; ++i) {
    // The heading stands before the last two of the thirteen lines, alart_lim and retract_t.
    if (i == 11) t += ";その他のカスタマイズ\n"_sj;
    char line[256];
    // The setting is padded to 19 columns: "title    =5" has 11 characters and gets 8 blanks
    // before the semicolon.
    std::snprintf(line, sizeof line, "%-19s;%s\n", kStandardSettings[i], comments[i]);
    t += line;
  }
  t += ";ファンクションキーの定義\n"_sj;
  // The order of the names is the order of the places: f1 to f10 are 0 to 9 and sf1 to sf10 are 10
  // to 19.
  const char* names[] = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10",
                         "sf1", "sf2", "sf3", "sf4", "sf5", "sf6", "sf7", "sf8", "sf9", "sf10"};
  for (int k = 0; k < 20; ++k) t += std::string(names[k]) + ",\"L" + std::to_string(k) + "\",\"S" + std::to_string(k) + "\"\n";
  return t;
}

void hold_standard_definitions() {
  for (int i = 0; i < 13; ++i) std::strcpy(setting_lines[i], kStandardSettings[i]);
  setting_line_count = 13;
  for (int k = 0; k < 20; ++k) {
    std::snprintf(key_labels[k], kKeyLabelSize, "L%d", k);
    std::snprintf(key_strings[k], kKeyStringSize, "S%d", k);
  }
}

TEST_F(ConfigFile, WritesTheExactLines) {
  hold_standard_definitions();
  ASSERT_EQ(write_config(), 0);
  EXPECT_EQ(get("ZORVA.CNF"), crlf(standard_file_text()));
  read_key_definitions();  // and reads back the same
  EXPECT_EQ(setting_line_count, 13);
  EXPECT_STREQ(key_strings[19], "S19");
  // The held lines now carry the padding that the first write added. The same bytes again show
  // that the padding does not grow with each round.
  ASSERT_EQ(write_config(), 0);
  EXPECT_EQ(get("ZORVA.CNF"), crlf(standard_file_text()));
}

// The longest lines the writer makes: a key name of four bytes, a label of
// six and a string of 126 (quotes counted doubled), and setting lines of
// 131 bytes with the longest comments. Each reads back as written, and a
// second write gives the same bytes.
TEST_F(ConfigFile, EveryLineTheWriterMakesReadsBackAsWritten) {
  // The lengths are chosen by what the text takes in the file, where a quote counts twice: 120
  // letters and three quotes make 126 bytes, and a label of three quotes makes the full six.
  struct Definition {
    int key;
    std::string label, string;
  } definitions[] = {
      {0, "LABEL6", std::string(126, 'F')},                          // 140 bytes: f1
      {9, "ABCDEF", std::string(124, 's') + "漢"_sj},                // f10
      {10, "sh", std::string(126, 'x')},                             // 138 bytes: sf1
      {19, "漢字書"_sj, std::string(120, 'y') + "\"\"\""},           // sf10, doubled quotes: 142
      {18, "\"\"\"", "\"" + std::string(124, 'q')},                  // sf9, a label of three quotes
  };
  hold_standard_definitions();
  // Cleared first because the copies below bring 131 bytes without a terminator; the zero after
  // them comes from here.
  std::memset(setting_lines[11], 0, kSettingLineSize);
  std::memset(setting_lines[12], 0, kSettingLineSize);
  std::memcpy(setting_lines[11], ("alart_lim=300" + std::string(118, ' ')).c_str(), 131);
  std::memcpy(setting_lines[12], ("retract_t=2" + std::string(120, ' ')).c_str(), 131);
  std::string held[kSettingLineMax];
  for (int i = 0; i < 13; ++i) {
    // What reading back should give: a short line comes back padded to 19 columns, while the two
    // lines of 131 bytes are past that width and stay as they are.
    held[i] = setting_lines[i];
    held[i].resize(std::max<size_t>(held[i].size(), 19), ' ');  // read back with the writer's padding
  }
  for (const Definition& d : definitions) {
    std::strcpy(key_labels[d.key], d.label.c_str());
    std::strcpy(key_strings[d.key], d.string.c_str());
  }
  ASSERT_EQ(write_config(), 0);
  std::string file = get("ZORVA.CNF");
  // The line ends on both sides are part of the search, so a line that was split or cut would not
  // be found.
  EXPECT_NE(file.find("\r\nf1,\"LABEL6\",\"" + std::string(126, 'F') + "\"\r\n"), std::string::npos);
  // Emptied so that the comparisons below can only succeed with text that came from the file.
  std::memset(key_labels, 0, sizeof key_labels);
  std::memset(key_strings, 0, sizeof key_strings);
  std::memset(setting_lines, 0, sizeof setting_lines);
  read_key_definitions();
  ASSERT_EQ(setting_line_count, 13);
  for (int i = 0; i < 13; ++i) EXPECT_EQ(setting_lines[i], held[i]) << i;
  for (const Definition& d : definitions) {
    EXPECT_EQ(key_labels[d.key], d.label) << d.key;
    EXPECT_EQ(key_strings[d.key], d.string) << d.key;
  }
  EXPECT_STREQ(key_labels[1], "L1");  // the lines after the long ones are their own keys
  EXPECT_STREQ(key_strings[11], "S11");
  ASSERT_EQ(write_config(), 0);
  EXPECT_EQ(get("ZORVA.CNF"), file);
}

// The first line written gets the first comment whatever its key is, so retract_t carries the
// title's comment here. With two lines held, the heading comes before both of them.
TEST_F(ConfigFile, CommentsFollowThePositionNotTheKey) {
  std::strcpy(setting_lines[0], "retract_t=2");
  std::strcpy(setting_lines[1], "title    =5");
  setting_line_count = 2;
  ASSERT_EQ(write_config(), 0);
  std::string file = get("ZORVA.CNF");
  EXPECT_NE(file.find(crlf(";その他のカスタマイズ\nretract_t=2        ;システムタイトル\n"
                           "title    =5        ;使用可能メモリ容量、使用可能ディスク容量\n;ファンクションキーの定義\n"_sj)),
            std::string::npos);
}

// Both headings are written even when no setting line is held, and no line is made up for a
// missing one.
TEST_F(ConfigFile, FewSettingLinesWriteOnlyThoseThatExist) {
  struct Case {
    int count;
    std::string settings_part;
  } cases[] = {
      {0, ";その他のカスタマイズ\n;ファンクションキーの定義\n"_sj},
      {1, ";その他のカスタマイズ\ntitle    =5        ;システムタイトル\n;ファンクションキーの定義\n"_sj},
  };
  for (const auto& c : cases) {
    hold_standard_definitions();
    setting_line_count = c.count;
    ASSERT_EQ(write_config(), 0);
    std::string file = get("ZORVA.CNF");
    size_t colours = file.find("白）\r\n"_sj);
    ASSERT_NE(colours, std::string::npos);
    // The end of the colour line that was found is 6 bytes long in CP932: two characters of two
    // bytes each, then CR and LF. The settings part starts right after it.
    EXPECT_EQ(file.substr(colours + 6, crlf(c.settings_part).size()), crlf(c.settings_part)) << c.count;
  }
}

// There are only thirteen comments, so a line past them is written with its padding and a bare
// semicolon.
TEST_F(ConfigFile, FourteenthLineGetsAnEmptyComment) {
  hold_standard_definitions();
  std::strcpy(setting_lines[13], "extra    =1");
  setting_line_count = 14;
  ASSERT_EQ(write_config(), 0);
  EXPECT_NE(get("ZORVA.CNF").find(crlf("retract_t=2        ;ハードディスク・リトラクトまでの時間（秒単位）\n"
                                       "extra    =1        ;\n;ファンクションキーの定義\n"_sj)),
            std::string::npos);
}

TEST_F(ConfigFile, QuotesAreDoubledOnlyInTheFileAndCutsKeepThemWhole) {
  hold_standard_definitions();
  std::strcpy(key_labels[0], "a\"b");
  std::strcpy(key_strings[0], "echo \"hi\"");
  std::strcpy(key_labels[1], "abcde\"");             // the doubled quote would pass 6 bytes
  std::strcpy(key_labels[2], "ab漢字"_sj);            // six bytes: fits
  // In the file this is 1 + 2 + 2 + 2 = 7 bytes with the quote doubled. Six are allowed, and half
  // a kanji must not be left, so five remain.
  std::strcpy(key_labels[3], "a\"漢字"_sj);           // seven in the file: the second kanji goes
  // The room for a string in the file is 126 bytes. The kanji would end at byte 127, so it goes as
  // a whole and the 125 letters stay.
  std::strcpy(key_strings[4], (std::string(125, 's') + "漢"_sj).c_str());  // 127 bytes
  // The quote takes two bytes in the file, 125 + 2 = 127, so it is dropped; one half of the pair
  // alone would close the string early.
  std::strcpy(key_strings[5], (std::string(125, 's') + "\"").c_str());
  ASSERT_EQ(write_config(), 0);
  std::string file = get("ZORVA.CNF");
  EXPECT_NE(file.find("f1,\"a\"\"b\",\"echo \"\"hi\"\"\"\r\n"), std::string::npos);
  EXPECT_NE(file.find("f2,\"abcde\",\"S1\"\r\n"), std::string::npos);
  EXPECT_NE(file.find(std::string("f3,\"") + "ab漢字"_sj + "\",\"S2\"\r\n"), std::string::npos);
  EXPECT_NE(file.find(std::string("f4,\"") + "a\"\"漢"_sj + "\",\"S3\"\r\n"), std::string::npos);
  EXPECT_NE(file.find("f5,\"L4\",\"" + std::string(125, 's') + "\"\r\n"), std::string::npos);
  EXPECT_NE(file.find("f6,\"L5\",\"" + std::string(125, 's') + "\"\r\n"), std::string::npos);
  EXPECT_STREQ(key_labels[0], "a\"b");  // memory keeps the text as typed
  ASSERT_EQ(write_config(), 0);
  EXPECT_EQ(get("ZORVA.CNF"), file);  // a second write does not double again
  read_key_definitions();
  EXPECT_STREQ(key_labels[0], "a\"b");
  EXPECT_STREQ(key_strings[0], "echo \"hi\"");
}

TEST_F(ConfigFile, FailuresShowTheirMessageAndWaitForAKey) {
  std::strcpy(config_path, "A:\\NODIR\\ZORVA.CNF");
  std::string shown;
  uint8_t attribute = 0;
  // Runs while the writer waits for a key. It takes down the message and its attribute once, then
  // presses Return, without which write_config() would not come back.
  headless::on_idle([&] {
    if (shown.empty()) {
      shown = headless::screen_line(23);
      attribute = headless::attribute_at(1, 23);
      headless::press_return();
    }
  });
  EXPECT_EQ(write_config(), -1);
  // The directory does not exist, so opening fails with error 2. The key shown in the message is
  // the path as configured, drive letter included.
  EXPECT_NE(shown.find("cannot open A:\\NODIR\\ZORVA.CNF file 2  "), std::string::npos) << shown;
  EXPECT_EQ(attribute, 0x41);
  EXPECT_EQ(headless::beep_count(), 1);
}

TEST_F(ConfigFile, FullDiskLeavesTheOldFile) {
  dos_test::TempDir small;
  // Declared after the directory, so it is destroyed first, while the directory is still there.
  test_support::Mount mount;
  // Room for two pages of 4 KB: the old file takes one and the filler the other. Where mounting is
  // not permitted the test is skipped, not failed.
  if (!mount.tmpfs(small.path(), "size=8k")) GTEST_SKIP() << test_support::refused("mounting a tmpfs");
  dos_test::map_drives("B=" + small.path(), small.path());
  small.make_file("ZORVA.CNF", "title    =6\r\n");
  small.make_file("FILLER", std::string(test_support::kPage, 'f'));  // the disk is full
  std::strcpy(config_path, "B:\\ZORVA.CNF");
  // Reads through the path set just above, so the writer holds the old file's title line when it
  // tries to write.
  read_key_definitions();
  std::string shown;
  headless::on_idle([&] {
    if (shown.empty()) {
      shown = headless::screen_line(23);
      headless::press_return();
    }
  });
  EXPECT_EQ(write_config(), -1);
  // 28 is ENOSPC, no space left on the device. The check after this one matters most: a failed
  // write must leave the old file's bytes as they were.
  EXPECT_NE(shown.find("cannot write B:\\ZORVA.CNF file 28  "), std::string::npos) << shown;
  EXPECT_EQ(small.content("ZORVA.CNF"), "title    =6\r\n");
}

TEST_F(ConfigFile, HostileLinesStayWithinTheirFields) {
  std::string text;
  text += std::string(1000, 'x') + "\n";
  text += std::string(1000, ',') + "\n";
  text += "\"" + std::string(300, 'q') + "\n";                 // an open quote
  text += "a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p\n";
  text += "\"a\"junk,\"b\"junk,\"c\"\n";
  text += "title    =" + std::string(500, '9') + "\n";
  for (int i = 0; i < 30; ++i) text += "setting  =" + std::to_string(i) + "\n";
  put_config(text);
  ASSERT_EQ(read_config(), 0);
  // The number of 500 digits is out of range, so the title keeps its default, 5 << 5 | 1 = 0xA1.
  EXPECT_EQ(settings.title, 0xA1);
  read_key_definitions();
  // The title line and the thirty "setting" lines are 31 in all, but only 14 are held; the others
  // are dropped.
  EXPECT_EQ(setting_line_count, 14);
  for (int i = 0; i < 14; ++i) EXPECT_LE(std::strlen(setting_lines[i]), 131u);
  for (int k = 0; k < 20; ++k) {
    EXPECT_LE(std::strlen(key_labels[k]), 6u);
    EXPECT_LE(std::strlen(key_strings[k]), 127u);
  }
  // What was kept from such a file can still be written out.
  EXPECT_EQ(write_config(), 0);
}

}  // namespace
