// ZORVX run in-process on a temporary drive: chains of files, links, names,
// every message and exit status, and malformed input.
#include "converter/zorvx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "sjis/literal.h"
#include "terminal/headless.h"
#include "tests/support/temp_drive.h"

namespace {

using namespace menufile;
namespace headless = platform::headless;

// Writes small menu.com text files to the temporary drive, converts them with run_zorvx, and
// checks the exit status, the printed bytes and the files produced. A test puts an input, calls
// run, and then calls load, which fills the shared model `menu` that the expectations read; the
// next load replaces it. Printed bytes are shared state too, so a test that compares the output of
// a second run calls headless::install() first to start them afresh.
const std::string kBanner = "MENU FILE CONVERTER ZORVX V2.54 FOR ZORVA";

// Puts the item's number in both header and command, so a test can tell which item landed in which
// slot: item 21 is "item21", the byte 0x01, then "run21".
std::string menu_com(const std::string& title, int items, const std::string& command = "run") {
  std::string text = "%%MENU%%\r\n;a comment\r\n" + title + "\r\n";
  for (int i = 1; i <= items; ++i) text += "item" + std::to_string(i) + "\x01" + command + std::to_string(i) + "\r\n";
  return text;
}

// Each run, load and relative name works on the fixture's drive A:, which is why an input without
// a directory yields the menu directory "A:\".
class Zorvx : public test_support::TempDrive {
 protected:
  // Takes the arguments by value, because argv needs writable char pointers that stay valid during
  // the call. The program name goes in before any pointer is taken, since an insert can move the
  // strings. The closing null is not counted in argc.
  int run(std::vector<std::string> args) {
    args.insert(args.begin(), "ZORVX");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return converter::run_zorvx(static_cast<int>(args.size()), argv.data());
  }
  static std::string out() { return headless::printed_bytes(); }
  // Loads an output file into the model.
  void load(const std::string& name) { ASSERT_EQ(load_menu(name.c_str()), 0) << name; }
};

// Twenty items fill a file, so 45 split into 20, 20 and 5. The first file keeps the given name,
// later ones append 2, 3 and so on, and each links to its successor by name without extension.
TEST_F(Zorvx, FortyFiveItemsMakeAChainOfThree) {
  put("IN.MNU", menu_com("Title", 45));
  EXPECT_EQ(run({"in", "out"}), 0);
  EXPECT_EQ(out(), kBanner + "  menu.com menu files to ZORVA menus\nWRITE OUT.MNU\nWRITE OUT2.MNU\nWRITE OUT3.MNU\n");
  struct Expect {
    const char* name;
    const char* next;
    int items;
  } files[] = {{"OUT", "OUT2", 20}, {"OUT2", "OUT3", 20}, {"OUT3", "", 5}};
  // Number of the first item in the current file: 1, 21, then 41.
  int item = 1;
  for (const auto& f : files) {
    load(f.name);
    EXPECT_STREQ(menu.file.body.next_menu, f.next) << f.name;
    EXPECT_STREQ(menu.file.header.title, "Title");
    EXPECT_STREQ(menu.file.header.menu_dir, "A:\\");
    // Goes through all slots, not just the used ones, so that slots 5 to 19 of OUT3 are shown to
    // be empty.
    for (int i = 0; i < kItemCount; ++i) {
      std::string header = i < f.items ? "item" + std::to_string(item + i) : "";
      std::string command = i < f.items ? "run" + std::to_string(item + i) : "";
      EXPECT_EQ(menu.file.body.item_header[i], header) << f.name << i;
      EXPECT_EQ(menu.item_command_text[i], command) << f.name << i;
      EXPECT_STREQ(menu.item_dir_text[i], "");
    }
    item += f.items;
    // Compares the stored bytes directly instead of going through the model; the same pair must
    // stand in every file of the chain.
    EXPECT_EQ(get(std::string(f.name) + ".MNU").substr(1239, 2), "\x05\xFF");
  }
  EXPECT_FALSE(exists("OUT4.MNU"));
}

// The boundary case: a file that is exactly full must neither link onward nor be followed by an
// empty one.
TEST_F(Zorvx, TwentyItemsMakeOneFileWithoutNextMenu) {
  put("IN.MNU", menu_com("T", 20));
  EXPECT_EQ(run({"IN", "OUT.DAT"}), 0);  // the output's extension goes
  EXPECT_EQ(out(), kBanner + "  menu.com menu files to ZORVA menus\nWRITE OUT.MNU\n");
  load("OUT");
  EXPECT_STREQ(menu.file.body.next_menu, "");
  EXPECT_STREQ(menu.file.body.item_header[19], "item20");
  EXPECT_FALSE(exists("OUT2.MNU"));
  EXPECT_FALSE(exists("OUT.DAT"));
}

TEST_F(Zorvx, FieldsTitleAndHeaders) {
  // Forty full-width kana, 80 bytes. Narrowing comes before the cut: they become 40 single bytes,
  // of which the title keeps 30, or six rounds of the five kana. Cutting first would leave only
  // 15.
  std::string title = "";
  for (int i = 0; i < 8; ++i) title += "アイウエオ"_sj;
  std::string text = "%%MENU%%\r\n" + title + "\r\n";
  // One final '!' is dropped from a command, not all of them: "cmd!" becomes "cmd", while "x!!"
  // further down becomes "x!". A header keeps its own, as "!!" shows.
  text += "  blank first\x01" "cmd!\r\n";                       // leading blank, final '!'
  text += "ＺＯＲＶＡのゲームメニュー項目\x01\x01\x01" "a&b\x01ignored\r\n"_sj;  // narrowed; a run of 0x01
  text += "\x81\x01" "x\x01" "cmd\r\n";                          // 0x01 after a lead byte
  text += "ab\x81\x01\x01" "skipped\r\n";                        // header ends in 0x01: no place
  text += "\r\n";                                                // an empty item
  text += "header only\r\n";
  text += "!!\x01" "x!!\r\n";
  put("IN.MNU", text);
  EXPECT_EQ(run({"IN", "OUT"}), 0);
  load("OUT");
  EXPECT_EQ(std::string(menu.file.header.title), std::string("ｱｲｳｴｵｱｲｳｴｵｱｲｳｴｵｱｲｳｴｵｱｲｳｴｵｱｲｳｴｵ"_sj));
  // Seven item lines give six entries, because the "ab" line takes no slot while the empty line
  // does. The second header shrinks from 30 bytes to 19 by narrowing and so fits the 20 that a
  // header holds.
  const char* headers[] = {"blank first", "ZORVAのｹﾞｰﾑﾒﾆｭｰ項目"_sj, "\x81\x01x", "", "header only", "!!"};
  const char* commands[] = {"cmd", "a&b", "cmd", "", "", "x!"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_STREQ(menu.file.body.item_header[i], headers[i]) << i;
    EXPECT_STREQ(menu.item_command_text[i], commands[i]) << i;
  }
  EXPECT_STREQ(menu.file.body.item_header[6], "");
}

TEST_F(Zorvx, ArgumentsUsageAndInputErrors) {
  const std::string ident = "\a入力メニューファイルの識別レコードが見つかりません"_sj;
  const std::string no_data = "\a入力メニューファイルにデータがありません"_sj;
  put("EMPTY.MNU", "");
  put("NOREC.MNU", "%%MENU\r\ntitle\r\nitem\r\n");
  put("NOTITLE.MNU", "%%MENU%%\r\n;only\r\n;comments\r\n");
  put("NOITEMS.MNU", "%%MENU%%\r\ntitle\r\n");
  // Only the end of the output is compared, as the banner precedes every message. Status 0 does
  // not imply a file: the call without arguments and the input without items both return 0 and
  // write nothing.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string tail;
  } cases[] = {
      {{}, 0, "\n--------------------------------------------\nZORVX <input menufile> <output menufile>\n"
              "   input  menufile : menu file for menu.com\n   output menufile : menu file for zorva.exe\n"
              "--------------------------------------------\n"},
      {{"one"}, 1, "パラメータ指定が間違っています\n"_sj},
      {{"a", "b", "c"}, 1, "パラメータ指定が間違っています\n"_sj},
      {{"missing", "OUT"}, 1, "\a入力メニューファイルが見つかりません \"MISSING.MNU\"\n"_sj},
      {{"empty", "OUT"}, 1, no_data + " \"EMPTY.MNU\"\n"},
      {{"norec", "OUT"}, 1, ident + " \"NOREC.MNU\"\n"},
      {{"notitle", "OUT"}, 1, no_data + " \"NOTITLE.MNU\"\n"},
      {{"noitems", "OUT"}, 0, no_data + " \"NOITEMS.MNU\"\n"},
      {{std::string(300, 'X'), "OUT"}, 1, "パラメータ指定が間違っています\n"_sj},
  };
  for (const auto& c : cases) {
    headless::install();
    EXPECT_EQ(run(c.args), c.status) << c.args.size();
    std::string printed = out();
    EXPECT_EQ(printed.rfind(kBanner, 0), 0u);
    // Must stop the test here: with output shorter than the tail, the subtraction below would wrap
    // around and substr would throw.
    ASSERT_GE(printed.size(), c.tail.size());
    EXPECT_EQ(printed.substr(printed.size() - c.tail.size()), c.tail);
    EXPECT_FALSE(exists("OUT.MNU"));
  }
}

TEST_F(Zorvx, DirectoryOfTheInputBecomesTheMenuDirectory) {
  put("SUB/IN.MNU", menu_com("T", 1));
  put("IN.MNU", menu_com("T", 1));
  // The directory is stored as typed, with slashes turned into backslashes. Only the root keeps
  // its trailing backslash, and a drive is supplied only when the input names no directory at all:
  // "\SUB\IN" stays "\SUB", but "IN" gives "A:\".
  struct Case {
    const char* input;
    const char* dir;
  } cases[] = {{"A:\\SUB\\IN", "A:\\SUB"}, {"A:\\IN", "A:\\"}, {"\\SUB\\IN", "\\SUB"}, {"\\IN", "\\"}, {"IN", "A:\\"},
               {"A:/SUB/IN", "A:\\SUB"}, {"A:/IN", "A:\\"}, {"/SUB/IN", "\\SUB"}};
  for (const auto& c : cases) {
    EXPECT_EQ(run({c.input, "OUT"}), 0);
    load("OUT");
    EXPECT_STREQ(menu.file.header.menu_dir, c.dir) << c.input;
  }
}

// A link holds twelve bytes, and the last link of a chain has the longest number. With 45 items
// that is one digit, so eleven letters fit and twelve make thirteen bytes.
TEST_F(Zorvx, NamesThatDoNotFitTheLinkAreRefusedFirst) {
  put("IN.MNU", menu_com("T", 45));
  EXPECT_EQ(run({"IN", "ABCDEFGHIJK"}), 0);  // ABCDEFGHIJK3: twelve bytes
  EXPECT_TRUE(exists("ABCDEFGHIJK3.MNU"));
  headless::install();
  EXPECT_EQ(run({"IN", "ABCDEFGHIJKL"}), 1);
  EXPECT_NE(out().find("\a出力メニューファイル名が長すぎます \"ABCDEFGHIJKL3\""_sj), std::string::npos) << out();
  // The check covers the whole chain before the first write, so a refusal leaves no partial chain
  // behind.
  EXPECT_EQ(out().find("WRITE"), std::string::npos);
  EXPECT_FALSE(exists("ABCDEFGHIJKL.MNU"));
  put("ONE.MNU", menu_com("T", 20));  // one file needs no link
  EXPECT_EQ(run({"ONE", "ABCDEFGHIJKLMNOP"}), 0);
  EXPECT_TRUE(exists("ABCDEFGHIJKLMNOP.MNU"));
}

TEST_F(Zorvx, OnlyTheLastComponentLosesItsExtension) {
  // Twenty-five items force a second file, so the link is tested along with the names. That link,
  // "A:\V1.0\OUT2", is exactly twelve bytes.
  put("IN.MNU", menu_com("T", 25));
  make_dir("V1.0");
  EXPECT_EQ(run({"IN", "A:\\V1.0\\OUT"}), 0);
  EXPECT_TRUE(exists("V1.0/OUT.MNU"));
  EXPECT_TRUE(exists("V1.0/OUT2.MNU"));
  load("A:\\V1.0\\OUT");
  EXPECT_STREQ(menu.file.body.next_menu, "A:\\V1.0\\OUT2");
}

TEST_F(Zorvx, CommandsBeyondThePiecesAreReportedAndStoredEmpty) {
  // Commands of 217 bytes take seven pieces: eighteen of them fill 126 of
  // the 128; the nineteenth does not fit, the short twentieth (two) does.
  std::string text = "%%MENU%%\r\nT\r\n";
  std::string long_command(217, 'c');
  std::string short_command(35, 's');
  // Item 19 would bring the count to 126 + 7 = 133 pieces, whereas item 20 brings it to 126 + 2 =
  // 128, the exact limit. A command that fails to fit must not stop later ones from being tried.
  for (int i = 1; i <= 20; ++i) text += "h" + std::to_string(i) + "\x01" + (i == 20 ? short_command : long_command) + "\r\n";
  put("IN.MNU", text);
  EXPECT_EQ(run({"IN", "OUT"}), 0);
  EXPECT_NE(out().find("WRITE OUT.MNU\n\a出力メニューファイルに入りきらないコマンドを空にしました \"OUT.MNU\" 項目19\n"_sj),
            std::string::npos)
      << out();
  EXPECT_EQ(out().find("項目20"_sj), std::string::npos);
  EXPECT_EQ(get("OUT.MNU").size(), 1242u + 32u * 256u);
  load("OUT");
  for (int i = 0; i < 18; ++i) EXPECT_EQ(menu.item_command_text[i], long_command) << i;
  EXPECT_STREQ(menu.item_command_text[18], "");
  // Only the command is lost; the item keeps its header and its place.
  EXPECT_STREQ(menu.file.body.item_header[18], "h19");
  EXPECT_EQ(menu.item_command_text[19], short_command);
}

// A file that cannot be written ends the chain with status 1 and one
// message, whether it is the first file or a later one.
TEST_F(Zorvx, WriteFailuresStopTheChainWithStatusOne) {
  put("IN.MNU", menu_com("T", 45));
  put("OUT2.MNU", "old");
  set_mode("OUT2.MNU", 0444);
  EXPECT_EQ(run({"IN", "OUT"}), 1);
  // The WRITE line is printed before the file is opened, so the name that fails appears in it as
  // well, followed by the message and the system's reason.
  std::string failure = std::string("\a出力メニューファイルが生成できません \"OUT2.MNU\"\n"_sj) + "  (Permission denied: " +
                        host_path("OUT2.MNU") + ")\n";
  EXPECT_EQ(out(), kBanner + "  menu.com menu files to ZORVA menus\nWRITE OUT.MNU\nWRITE OUT2.MNU\n" + failure);
  EXPECT_FALSE(exists("OUT3.MNU"));
  EXPECT_EQ(get("OUT2.MNU"), "old");
  headless::install();
  EXPECT_EQ(run({"IN", "A:\\GONE\\OUT"}), 1);  // a directory that does not exist
  EXPECT_EQ(out(), kBanner + "  menu.com menu files to ZORVA menus\nWRITE A:\\GONE\\OUT.MNU\n" +
                       std::string("\a出力メニューファイルが生成できません \"A:\\GONE\\OUT.MNU\"\n"_sj) +
                       "  (No such file or directory: " + host_path("GONE/OUT.MNU") + ")\n");
  put("FILE", "x");
  headless::install();
  EXPECT_EQ(run({"IN", "A:\\FILE\\OUT"}), 1);  // a directory that is a file
  EXPECT_NE(out().find("  (Not a directory: " + host_path("FILE/OUT.MNU") + ")\n"), std::string::npos) << out();
}

// Moves on by one byte after a match, so overlapping matches count: "aa" occurs twice in "aaa".
size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string cut_warning(int line) {
  return "\a254バイトを超える行の残りを読み飛ばしました \"IN.MNU\" "_sj + std::to_string(line) + "行目\n"_sj;
}

// A line longer than 254 bytes is one item: what fits, the rest skipped,
// with a warning that names the line.
TEST_F(Zorvx, LongLinesAreCutAndReported) {
  // The title line of 300 bytes, then 10,000 lines, every seventh of 602.
  std::string text = "%%MENU%%\r\n" + std::string(300, 'T') + "\r\n";
  for (int i = 0; i < 10000; ++i) text += std::string(i % 7 == 0 ? 600 : 10, static_cast<char>('a' + i % 26)) + "\x01" "c\r\n";
  put("IN.MNU", text);
  EXPECT_EQ(run({"IN", "BIG"}), 0);
  EXPECT_EQ(count_of(out(), "WRITE"), 500u);
  // One warning for the title, and one for each i from 0 to 9996 that is a multiple of 7: 9996 / 7
  // + 1 = 1429.
  EXPECT_EQ(count_of(out(), "\a254"), 1u + 1429u);
  EXPECT_NE(out().find(cut_warning(2)), std::string::npos);
  EXPECT_LT(out().find(cut_warning(3)), out().find("WRITE BIG.MNU\n"));  // the first item, read before the file is written
  EXPECT_NE(out().find(cut_warning(3 + 9996)), std::string::npos);
  load("BIG");
  EXPECT_EQ(std::string(menu.file.header.title), std::string(30, 'T'));
  EXPECT_EQ(std::string(menu.file.body.item_header[0]), std::string(20, 'a'));
  EXPECT_STREQ(menu.item_command_text[0], "");  // its separator lay beyond the cut
  EXPECT_STREQ(menu.item_command_text[1], "c");
  load("BIG500");
  EXPECT_STREQ(menu.file.body.next_menu, "");
  // Item i = 9999 is a short line, and 9999 % 26 is 15, so its header is ten times 'p'.
  EXPECT_EQ(std::string(menu.file.body.item_header[19]), std::string(10, 'a' + 9999 % 26));
  EXPECT_FALSE(exists("BIG501.MNU"));

  // The skipped remainder must not come back as further items: one warning, one item, and "last"
  // in the very next slot.
  put("IN.MNU", "%%MENU%%\r\nT\r\n" + std::string(10000, 'X') + "\r\nlast\x01" "cmd\r\n");  // one line of 10,000 bytes
  headless::install();
  EXPECT_EQ(run({"IN", "ONE"}), 0);
  EXPECT_EQ(out(), kBanner + "  menu.com menu files to ZORVA menus\n" + cut_warning(3) + "WRITE ONE.MNU\n");
  load("ONE");
  EXPECT_EQ(std::string(menu.file.body.item_header[0]), std::string(20, 'X'));
  EXPECT_STREQ(menu.file.body.item_header[1], "last");
  EXPECT_STREQ(menu.item_command_text[1], "cmd");
  EXPECT_STREQ(menu.file.body.item_header[2], "");
}

// A UTF-8 menu.com file is converted and said to be; a Shift-JIS one is
// read as it is.
TEST_F(Zorvx, Utf8InputIsConvertedAndSaidToBe) {
  const std::string utf8 = "%%MENU%%\r\n;コメント😀\r\nメインメニュー\r\n日付\x01" "DATE\r\n絵文字😀\x01" "RUN\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    std::string messages;
  } cases[] = {
      {"UTF-8", utf8,
       "UTF-8 の入力メニューファイルを Shift-JIS に変換します \"IN.MNU\"\n"
       "\aShift-JIS にない文字を ? にしました \"IN.MNU\" 5行目\nWRITE OUT.MNU\n"_sj},
      {"UTF-8 with a mark", "\xEF\xBB\xBF" + utf8,
       "UTF-8 の入力メニューファイルを Shift-JIS に変換します \"IN.MNU\"\n"
       "\aShift-JIS にない文字を ? にしました \"IN.MNU\" 5行目\nWRITE OUT.MNU\n"_sj},
      {"Shift-JIS", "%%MENU%%\r\nメインメニュー\r\n日付\x01"_sj + std::string("DATE\r\n絵文字?\x01" "RUN\r\n"_sj),
       "WRITE OUT.MNU\n"},
  };
  // All three inputs must end in the same model; only the messages differ.
  for (const Case& c : cases) {
    put("IN.MNU", c.bytes);
    headless::install();
    EXPECT_EQ(run({"IN", "OUT"}), 0) << c.what;
    EXPECT_EQ(out(), kBanner + "  menu.com menu files to ZORVA menus\n" + c.messages) << c.what;
    load("OUT");
    EXPECT_STREQ(menu.file.header.title, "メインメニュー"_sj) << c.what;
    EXPECT_STREQ(menu.file.body.item_header[0], "日付"_sj) << c.what;
    EXPECT_STREQ(menu.item_command_text[0], "DATE") << c.what;  // the 0x01 after 付 still separates
    EXPECT_STREQ(menu.file.body.item_header[1], "絵文字?"_sj) << c.what;
    EXPECT_STREQ(menu.item_command_text[1], "RUN") << c.what;
  }
}

}  // namespace
