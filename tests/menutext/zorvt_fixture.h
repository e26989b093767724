// ZORVT run in-process on a temporary drive A: (also the current
// directory): its output, messages and exit status, and menu files made
// byte by byte.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "menufile/menu_layout.h"
#include "tests/support/temp_drives.h"

namespace zorvt_test {

// A menu image to fill field by field; bytes() is the file of n bytes.
struct MenuImage {
  menufile::MenuFile file{};
  MenuImage();
  std::string bytes(size_t n = menufile::kImageSize) const;
  // Item i's command or directory in its slot (at most 15 bytes) or in the
  // given pieces, whose texts are put there too.
  void slot_text(int i, bool directory, const std::string& text);
  void piece_text(int i, bool directory, const std::vector<int>& pieces, const std::vector<std::string>& texts);
  static void put(char* field, size_t size, const std::string& text);
};

class Zorvt : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override { dir_.reset(); }

  // Runs zorvt with the arguments (the same bytes as DOS and host gave them).
  int run(std::vector<std::string> args);
  // What the next runs read from standard input.
  void give_stdin(const std::string& bytes) { stdin_ = bytes; }
  // Standard output as written (show), as printed (CP932, the others) and
  // standard error (CP932).
  static std::string written();
  static std::string printed();
  static std::string errors();

  void put(const std::string& name, const std::string& bytes) const { dir_->make_file(name, bytes); }
  std::string get(const std::string& name) const { return dir_->content(name); }
  bool exists(const std::string& name) const { return dir_->exists(name); }
  void make_dir(const std::string& name) const { dir_->make_dir(name); }
  std::string host(const std::string& name) const { return dir_->host(name); }
  void set_mode(const std::string& name, unsigned mode) const { dir_->set_mode(name, mode); }

  // The file that the menu saver writes after loading a menu.
  std::string saver_file(const std::string& name);
  // show, then build of what it printed: the file that build writes.
  std::string round_trip(const std::string& name);

 private:
  std::unique_ptr<dos_test::TempDir> dir_;
  std::string stdin_;
};

}  // namespace zorvt_test
