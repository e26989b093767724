// The ZORVT fixture.
#include "tests/menutext/zorvt_fixture.h"

#include <cstring>

#include "config/settings.h"
#include "int21/dos.h"
#include "menufile/menu_io.h"
#include "menufile/menu_model.h"
#include "menutext/zorvt.h"
#include "terminal/headless.h"

namespace zorvt_test {

using namespace menufile;
namespace headless = platform::headless;

// The braces on the member have already zeroed the image, so with the version set a test fills in
// just the fields it is about.
MenuImage::MenuImage() { file.header.version = kVersion; }

// A smaller n gives a file cut short; n must not go past the end of the struct, since nothing here
// checks it.
std::string MenuImage::bytes(size_t n) const { return std::string(reinterpret_cast<const char*>(&file), n); }

void MenuImage::put(char* field, size_t size, const std::string& text) {
  // A failed assertion leaves this function alone: the test is marked as failed, but the caller
  // carries on. A text of exactly size bytes fits and leaves no NUL after it.
  ASSERT_LE(text.size(), size);
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), text.size());
}

void MenuImage::slot_text(int i, bool directory, const std::string& text) {
  uint8_t* slot = directory ? file.body.dir_slot[i] : file.body.command_slot[i];
  put(reinterpret_cast<char*>(slot), kSlotSize, text);
  (directory ? file.body.dir_in_pieces : file.body.command_in_pieces)[i] = 0;
}

// Piece numbers count from 1. With pieces {3, 1} and texts {"AB"} the slot becomes 3, 1, 0 and so
// on, "AB" goes into pieces[2], and pieces[0] keeps what it held, so items can share a piece
// already filled.
void MenuImage::piece_text(int i, bool directory, const std::vector<int>& pieces, const std::vector<std::string>& texts) {
  uint8_t* slot = directory ? file.body.dir_slot[i] : file.body.command_slot[i];
  std::memset(slot, 0, kSlotSize);
  for (size_t k = 0; k < pieces.size(); ++k) {
    slot[k] = static_cast<uint8_t>(pieces[k]);
    if (k < texts.size()) put(file.body.pieces[pieces[k] - 1], kPieceText, texts[k]);
  }
  (directory ? file.body.dir_in_pieces : file.body.command_in_pieces)[i] = 1;
}

// The settings and the default colour are globals, so they are reset here to keep one test's
// values out of the next.
void Zorvt::SetUp() {
  dir_ = std::make_unique<dos_test::TempDir>();
  dos_test::map_drives("A=" + dir_->path(), dir_->path());
  headless::install();
  config::settings = config::Settings{};
  default_colour = kDefaultColour;
}

int Zorvt::run(std::vector<std::string> args) {
  // Installing again empties the captured output, so what written(), printed() and errors() give
  // belongs to the last run.
  headless::install();
  headless::set_stdin(stdin_);
  args.insert(args.begin(), "zorvt");
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so the program name has to be inserted before this
  // loop and args must not change after it.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return menutext::run_zorvt(static_cast<int>(args.size()), argv.data(), argv.data());
}

std::string Zorvt::written() { return headless::written_bytes(); }
std::string Zorvt::printed() { return headless::printed_bytes(); }
std::string Zorvt::errors() { return headless::error_bytes(); }

std::string Zorvt::saver_file(const std::string& name) {
  load_menu(("A:\\" + name).c_str());
  platform::dos::remove("A:\\SAVED.MNU");
  if (save_menu("A:\\SAVED") != 0) return "(the saver refuses it)";
  // The bytes are read before the file is removed, which leaves the drive as a later call expects
  // it.
  std::string saved = get("SAVED.MNU");
  platform::dos::remove("A:\\SAVED.MNU");
  return saved;
}

// A failing step returns its message in place of the bytes, so a comparison with the expected file
// fails and shows the reason. The output of show has to be stored before build runs, because run()
// clears it.
std::string Zorvt::round_trip(const std::string& name) {
  if (run({"show", "A:\\" + name}) != 0) return "(show fails: " + errors() + ")";
  put("TRIP.TXT", written());
  platform::dos::remove("A:\\TRIP.MNU");
  platform::dos::remove("A:\\TRIP.bak");
  if (run({"build", "A:\\TRIP.TXT", "-o", "A:\\TRIP"}) != 0) return "(build refuses it: " + errors() + ")";
  return get("TRIP.MNU");
}

}  // namespace zorvt_test
