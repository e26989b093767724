// The terminal front end on a pseudo-terminal, with the keys of a session
// typed one by one: each time the program is about to wait for input, the
// bytes of the frame just presented are counted and the next key is sent,
// so that each figure is one whole frame through the real presenter.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "terminal/frontend.h"

namespace bench {

class ScriptedTerminal : public platform::FrontendOps {
 public:
  ScriptedTerminal(platform::FrontendOps* terminal, int master, int slave);
  ~ScriptedTerminal() override;
  void present() override { t_->present(); }
  void pump_input(int max_ms) override;
  void beep() override { t_->beep(); }
  void set_title(const char* utf8) override { t_->set_title(utf8); }
  int run_shell(const char* program, const char* dir) override { return t_->run_shell(program, dir); }
  void shutdown() override { t_->shutdown(); }

  std::vector<std::string> keys;  // as the terminal sends them
  size_t first_frame = 0;         // the bytes before the first key
  std::vector<size_t> frames;     // frames[i]: the bytes after keys[i]
  std::vector<std::string> frame_bytes;  // and the bytes themselves

 private:
  void next_key();

  platform::FrontendOps* t_;
  int master_, slave_;
  size_t next_ = 0;
};

// Opens an 80x25 pseudo-terminal (xterm-256color, ambiguous glyphs narrow:
// nobody answers the width question here), installs the scripted terminal
// as the front end with the menu tool's key table, and gives it the keys.
// Null, with the reason in *why, when no terminal could be used. The
// session ends when the returned object goes.
std::unique_ptr<ScriptedTerminal> open_scripted_terminal(std::vector<std::string> keys, const char** why);

// The mean of frames[from..to).
double average(const std::vector<size_t>& frames, size_t from, size_t to);

}  // namespace bench
