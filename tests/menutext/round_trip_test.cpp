// show, then build: every file that the menu saver writes comes back byte
// for byte, and any other file comes back as the saver would write it, with
// show's comments saying what changes.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "sjis/literal.h"
#include "tests/menutext/zorvt_fixture.h"

namespace {

using namespace menufile;
using zorvt_test::MenuImage;

class RoundTrip : public zorvt_test::Zorvt {
 protected:
  // The notes of show's output ("# build: ..." lines).
  std::string notes_of(const std::string& name) {
    EXPECT_EQ(run({"show", "A:\\" + name}), 0);
    std::string notes;
    std::istringstream lines(written());
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("# build: ", 0) == 0) notes += line.substr(9) + "\n";
    }
    return notes;
  }
};

std::string example(const std::string& name) {
  std::ifstream in(std::string(ZORVA_EXAMPLES_DIR) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(RoundTrip, ExampleMenusComeBackByteForByte) {
  for (const char* name : {"MAIN.MNU", "MAIN2.MNU", "MAIN3.MNU"}) {
    std::string file = example(name);
    ASSERT_GT(file.size(), 1242u) << name;
    put(name, file);
    EXPECT_EQ(round_trip(name), file) << name;
    EXPECT_EQ(notes_of(name), "") << name;
  }
}

// Eight commands of 496 bytes take 8 x 16 pieces: the whole table.
TEST_F(RoundTrip, AMenuThatFillsThePieceTableComesBack) {
  set_up_empty_menu();
  std::string kanji = "漢字表示"_sj;  // 表 ends in 0x5C
  for (int i = 0; i < 8; ++i) {
    std::string command;
    while (command.size() + kanji.size() <= 490) command += kanji;
    command += "&&" + std::to_string(i) + "&X";
    command.resize(496, 'z');
    std::strcpy(menu.item_command_text[i * 2], command.c_str());
  }
  ASSERT_EQ(count_pieces(menu.texts(), nullptr), kMaxPieces);
  ASSERT_EQ(save_menu("A:\\FULL"), 0);
  std::string file = get("FULL.MNU");
  ASSERT_EQ(file.size(), static_cast<size_t>(written_length(kMaxCounter)));
  EXPECT_EQ(round_trip("FULL.MNU"), file);
  EXPECT_EQ(notes_of("FULL.MNU"), "");
}

TEST_F(RoundTrip, OldLayoutsComeBackAsTheSaverWritesThem) {
  struct Case {
    int version;  // first byte; 0x41 is the first letter of an unnumbered title
    size_t title_at, dir_at, body_at;
    const char* note;
  } cases[] = {
      {8, 1, 32, 110, "the file is of the old layout 8: build writes the current layout (9)\n"},
      {0x41, 0, 31, 95, "the file is of the old layout without a version byte: build writes the current layout (9)\n"},
  };
  for (const Case& c : cases) {
    std::string file(c.body_at + 1300, '\0');
    file[0] = static_cast<char>(c.version);
    std::string title = c.version == 8 ? "古い形式"_sj : "A古い形式"_sj;
    file.replace(c.title_at, title.size(), title);
    file.replace(c.dir_at, 6, "A:\\OLD");
    MenuImage body;
    body.piece_text(2, false, {1, 3}, {std::string(31, 'c'), "END"});
    body.slot_text(4, true, "A:\\BIN");
    MenuImage::put(body.file.body.next_menu, kNameSize, "NEXT");
    body.file.body.colour[0] = 0xA1;  // an old attribute: cyan
    file.replace(c.body_at, 1300, std::string(reinterpret_cast<const char*>(&body.file.body), 1300));
    put("OLD.MNU", file);
    std::string saved = saver_file("OLD.MNU");
    ASSERT_EQ(saved.substr(0, 1), "\x09");
    EXPECT_EQ(round_trip("OLD.MNU"), saved) << c.version;
    EXPECT_EQ(notes_of("OLD.MNU"), c.note);
  }
}

// A menu as other programs leave them: every kind of byte that Unicode
// cannot show, texts with bytes after their end, pieces numbered otherwise,
// shared and half used, data that no text names, the whole spare name.
MenuImage odd_menu() {
  MenuImage m;
  MenuFile& f = m.file;
  // An NEC-row code without a Unicode form, the NEC copy of a symbol, half
  // a character, control bytes, quotes, a backslash, bytes without a form, a
  // user-defined code and a half-width katakana.
  std::string title = "\x85\x40\x87\x90\x82\x01\x1B\t\"\\'\x7F\x80\xA0\xFD\xF0\x40\xB1";
  std::memcpy(f.header.title, title.data(), title.size());
  std::memcpy(f.header.title + title.size() + 1, "old", 3);  // after the NUL
  MenuImage::put(f.header.menu_dir, kMenuDirSize, "A:\\表\\X"_sj);
  std::memcpy(f.body.next_menu, "NEXT\0OLDNAME", 12);
  std::memcpy(f.body.spare_name, "SPARE-NAME-13", 13);  // no NUL at all
  std::memcpy(f.body.item_header[0], "\x82\xA0\x82", 3);  // a character and half of one
  MenuImage::put(f.body.item_header[1], kItemHeaderSize, std::string("漢"_sj) + "\x82 " + "字"_sj);
  std::memset(f.body.item_header[2], 'h', kItemHeaderSize);  // no NUL: the load cuts the last byte
  m.piece_text(0, false, {4, 2}, {std::string(31, 'A'), "B&&C&D"});
  m.piece_text(1, false, {2}, {});  // the same piece as item 1's second
  m.piece_text(3, true, {7, 9}, {"A:\\LONG\\DIRECTORY\\NAME\\THAT\\GO", "ES\\ON\x85"});
  f.body.pieces[3][31] = 'x';          // byte 31 of a piece in use
  std::memset(f.body.pieces[20], 'u', 31);  // a piece that no slot names
  f.body.command_in_pieces[5] = 2;     // any flag but 0 means pieces
  f.body.command_slot[5][0] = 11;
  MenuImage::put(f.body.pieces[10], kPieceText, "   lead&  blanks");
  f.body.colour[0] = 3;
  f.body.colour[1] = 0xFF;
  f.body.last_byte = 0x55;
  return m;
}

TEST_F(RoundTrip, OddBytesComeBackAsTheSaverWritesThem) {
  put("ODD.MNU", odd_menu().bytes());
  std::string saved = saver_file("ODD.MNU");
  ASSERT_GT(saved.size(), 1242u);
  EXPECT_EQ(round_trip("ODD.MNU"), saved);
  EXPECT_EQ(notes_of("ODD.MNU"),
            "texts are ended within their fields\n"
            "the texts are stored in pieces numbered as the menu editor numbers them\n"
            "pieces are rewritten as the menu editor writes them\n"
            "the " + std::to_string(kImageSize - saved.size()) +
                " bytes after the last piece in use (data that no text names) are left out\n");
  // Written by the saver, it comes back as it is.
  put("SAVED2.MNU", saved);
  EXPECT_EQ(round_trip("SAVED2.MNU"), saved);
  EXPECT_EQ(notes_of("SAVED2.MNU"), "");
}

// A file cut short: what the menu editor loads of it comes back, and show
// says that it is damaged.
TEST_F(RoundTrip, ADamagedFileComesBackAsTheEditorLoadsIt) {
  set_up_empty_menu();
  std::strcpy(menu.item_command_text[0], std::string(100, 'c').c_str());
  ASSERT_EQ(save_menu("A:\\WHOLE"), 0);
  put("TORN.MNU", get("WHOLE.MNU").substr(0, 1300));  // pieces 3 and 5 are gone
  std::string saved = saver_file("TORN.MNU");
  EXPECT_EQ(round_trip("TORN.MNU"), saved);
  std::string notes = notes_of("TORN.MNU");
  EXPECT_EQ(notes.substr(0, notes.find('\n') + 1),
            "the file is damaged (shorter than its texts need): build writes what the menu editor loads of it\n");
}

// Files of any bytes and length: what the saver writes of them, or a
// refusal by both when their texts need more pieces than a file holds.
TEST_F(RoundTrip, RandomFilesComeBackAsTheSaverWritesThem) {
  std::mt19937 random(14);
  int kept_whole = 0;
  for (int trial = 0; trial < 150; ++trial) {
    // Zeros with bytes of any value here and there: texts of every kind,
    // flags and slots that sometimes name pieces, any layout byte.
    std::string file(random() % (kImageSize + 40), '\0');
    for (int k = static_cast<int>(random() % 600); k > 0 && !file.empty(); --k) {
      file[random() % file.size()] = static_cast<char>(random());
    }
    if (trial % 2 == 0 && !file.empty()) file[0] = 9;
    put("RANDOM.MNU", file);
    std::string saved = saver_file("RANDOM.MNU");
    std::string built = round_trip("RANDOM.MNU");
    if (saved == "(the saver refuses it)") {
      EXPECT_EQ(built.rfind("(build refuses it", 0), 0u) << trial;
    } else {
      EXPECT_EQ(built, saved) << trial;
      ++kept_whole;
    }
  }
  EXPECT_GT(kept_whole, 50);  // most of them are files the saver takes
}

}  // namespace
