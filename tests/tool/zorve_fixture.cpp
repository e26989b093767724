// The menu tool's scenario runner and test data.
#include "tests/tool/zorve_fixture.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "cp932/cp932.h"
#include "int21/clock.h"
#include "int21/dos_machine.h"
#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "sjis/text.h"
#include "terminal/dos_keyboard.h"
#include "terminal/headless.h"
#include "tests/support/failing_allocation.h"
#include "tests/support/key_script.h"
#include "tests/support/screen_picture.h"
#include "tool/main_program.h"
#include "ui/window.h"

namespace tool_test {

namespace {

// fix_clock() is given the address of this constant, so it has to live as long as the clock is
// fixed. kClockText in the header spells out the same moment; change the two together.
const platform::DosDateTime kClock = {2024, 3, 9, 6, 12, 34, 56, 0};
// The list ends with a null pointer. Its size enters the free memory figure, so a longer
// environment can make kMemoryText wrong.
const char* const kEnvironment[] = {"A=1", nullptr};

// Polls that find nothing before the program counts as stuck once the steps
// are over; it is then led out with ESC and f3 in turn.
constexpr int kLeadOutPolls = 50;

}  // namespace

std::string sj(const std::string& utf8) {
  std::string out;
  platform::utf8_to_cp932(utf8.data(), utf8.size(), out);
  return out;
}

std::string rows(int top, int bottom) { return test::picture(0, top, 79, bottom); }

// The left picture covers 48 columns and ends in a line break, which is cut off so that the seven
// # for columns 48-54 and the rest from column 55 join into one row of 80.
std::string title_row() {
  std::string left = test::picture(0, 0, 47, 0);
  std::string right = test::picture(55, 0, 79, 0);
  return left.substr(0, left.size() - 1) + "#######" + right;
}

std::string whole_screen() { return title_row() + rows(1, 24); }

// Kept apart from SetUp() so that a test can start the machine again while the files on its drive
// stay as they are.
void ZorveTest::fresh_machine() {
  platform::headless::install();
  platform::reset_dos_memory(kEnvironment);
  platform::fix_clock(&kClock);
}

void ZorveTest::SetUp() {
  TempDrive::SetUp();
  fresh_machine();
  put_example("ZORVA.CNF");
  for (const char* m : {"MAIN.MNU", "MAIN2.MNU", "MAIN3.MNU"}) put_example(m);
}

// Everything undone here is shared by the whole process: the idle hook, the window table, the
// clock and the DOS memory would otherwise reach into the next test.
void ZorveTest::TearDown() {
  test::allow_allocations();
  platform::headless::on_idle(nullptr);
  for (int i = 0; i < ui::kWindowCount; ++i) ui::win_close(i);
  platform::fix_clock(nullptr);
  platform::reset_dos_memory(nullptr);
  TempDrive::TearDown();
}

void ZorveTest::put_example(const std::string& name, const std::string& as) const {
  std::ifstream in(std::string(ZORVA_EXAMPLES_DIR) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  // A file that cannot be opened reads as empty and stops here, before an empty copy is put on the
  // drive. The assertion leaves only this function; the calling test goes on.
  ASSERT_FALSE(s.str().empty()) << name;
  put(as.empty() ? name : as, s.str());
}

void ZorveTest::write_menu(const std::string& name, const TestMenu& t) {
  using namespace menufile;
  // Builds the file in the program's global menu, so whatever menu was loaded there is lost.
  // Starting from an empty one keeps old texts out of the fields and items that t does not fill.
  set_up_empty_menu();
  sjis::copy_text(menu.file.header.title, kTitleSize, sj(t.title).c_str());
  sjis::copy_text(menu.file.header.menu_dir, kMenuDirSize, sj(t.dir).c_str());
  sjis::copy_text(menu.file.body.next_menu, kNameSize, sj(t.next).c_str());
  set_menu_colour(t.colour);
  // Items beyond kItemCount are left out without a message.
  for (size_t i = 0; i < t.items.size() && i < kItemCount; ++i) {
    sjis::copy_text(menu.file.body.item_header[i], kItemHeaderSize, sj(t.items[i].first).c_str());
    sjis::copy_text(menu.item_command_text[i], kCommandTextSize, sj(t.items[i].second).c_str());
  }
  ASSERT_EQ(save_menu(name.c_str()), 0) << name;
}

// The script is copied into the step, because it is typed only later, during run().
void ZorveTest::then(const std::string& script) {
  steps_.push_back([script] { test::keys(script); });
}

int ZorveTest::run(const std::vector<std::string>& args) {
  std::vector<std::string> texts = {"ZORVE"};
  texts.insert(texts.end(), args.begin(), args.end());
  // The pointers are taken once texts is complete, since growing it could move the strings. The
  // closing null is not counted: one argument gives a count of 2 and three entries.
  std::vector<char*> argv;
  for (std::string& t : texts) argv.push_back(t.data());
  argv.push_back(nullptr);
  int status = -1;
  run_steps([&] { status = tool::run_zorve(static_cast<int>(texts.size()), argv.data()); });
  return status;
}

void ZorveTest::run_steps(const std::function<void()>& body) {
  size_t next = 0;
  int empty_polls = 0;
  int lead_outs = 0;
  // A step runs at the second poll in a row that finds nothing: a single
  // one may be the key reader looking for the byte after an ESC.
  platform::headless::on_idle([this, &next, &empty_polls, &lead_outs] {
    if (platform::dos_input_status_peek()) return;
    if (++empty_polls < 2) return;
    if (next < steps_.size()) {
      empty_polls = 0;
      steps_[next++]();
    } else if (empty_polls >= kLeadOutPolls) {
      // The failure is reported once, with the screen as it was before any rescue key; after that
      // ESC and f3 alternate, one for every 50 empty polls.
      if (lead_outs == 0) {
        ADD_FAILURE() << "the program still waits after the last step:\n" << platform::headless::screen_text();
      }
      empty_polls = 0;
      test::keys(lead_outs++ % 2 == 0 ? "<ESC>" : "<F3>");  // each alone, so that ESC is ESC
    }
  });
  body();
  platform::headless::on_idle(nullptr);
  // A program that ends early leaves steps unused, for example 3 run out of 5. Clearing the list
  // afterwards lets the same test set up another run.
  EXPECT_EQ(next, steps_.size()) << "steps left over";
  steps_.clear();
}

}  // namespace tool_test
