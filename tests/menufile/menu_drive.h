// The fixture of the menu file tests: a temporary drive A: in memory (the
// tests save hundreds of menus, and every save over an old file flushes it
// to the disk), the default settings and colour, the empty menu in the
// model, and row 23.
#pragma once

#include <string>

#include "config/settings.h"
#include "menufile/menu_model.h"
#include "terminal/headless.h"
#include "tests/support/temp_drive.h"

namespace menufile_test {

class MenuDrive : public test_support::TempDrive {
 protected:
  MenuDrive() : TempDrive(true) {}
  void SetUp() override {
    TempDrive::SetUp();
    config::settings = config::Settings{};
    menufile::default_colour = menufile::kDefaultColour;
    menufile::set_up_empty_menu();
  }
  static std::string row23() { return platform::headless::screen_line(23); }
  // The 69 cells of the message line are blank.
  static bool message_cleared() { return row23().rfind(std::string(69, ' '), 0) == 0; }
};

}  // namespace menufile_test
