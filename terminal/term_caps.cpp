// Reading terminfo: setupterm, tigetstr/tigetnum/tigetflag, and tiparm and
// tputs for the strings sent.
#include "terminal/term_caps.h"

#include <term.h>

#include "terminal/key_sequences.h"

namespace platform {

namespace {

// tputs hands its callback one character and no context, so the destination string travels through
// this global; it is set only while append_cap runs, and put_byte must not be called outside that
// time.
std::string* g_tputs_out = nullptr;

int put_byte(int c) {
  *g_tputs_out += static_cast<char>(c);
  return c;
}

// tigetstr answers a null pointer for a capability the terminal lacks and (char*)-1 for a name
// that is no string capability; both become nullptr here.
const char* string_cap(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  return s == nullptr || s == reinterpret_cast<char*>(-1) ? nullptr : s;
}

std::string cap(const char* name) {
  const char* s = string_cap(name);
  return s ? s : "";
}

struct StringCap {
  const char* name;
  std::string TermCaps::*field;
};

// Each terminfo name is paired with the member it fills, so the loop in load_term_caps reads a new
// string capability once it has a row here.
constexpr StringCap kStringCaps[] = {
    {"cup", &TermCaps::cup},     {"hpa", &TermCaps::hpa},     {"cr", &TermCaps::cr},
    {"cuf", &TermCaps::cuf},     {"cuf1", &TermCaps::cuf1},   {"cuu", &TermCaps::cuu},
    {"cud", &TermCaps::cud},     {"cub", &TermCaps::cub},     {"cuu1", &TermCaps::cuu1},
    {"cud1", &TermCaps::cud1},   {"cub1", &TermCaps::cub1},   {"smso", &TermCaps::smso},
    {"rmso", &TermCaps::rmso},   {"rmul", &TermCaps::rmul},   {"sgr0", &TermCaps::sgr0},
    {"setaf", &TermCaps::setaf}, {"setab", &TermCaps::setab}, {"rev", &TermCaps::rev},
    {"smul", &TermCaps::smul},   {"blink", &TermCaps::blink}, {"civis", &TermCaps::civis},
    {"cnorm", &TermCaps::cnorm}, {"clear", &TermCaps::clear}, {"smcup", &TermCaps::smcup},
    {"rmcup", &TermCaps::rmcup}, {"smkx", &TermCaps::smkx},   {"rmkx", &TermCaps::rmkx},
    {"bel", &TermCaps::bel},     {"tsl", &TermCaps::tsl},     {"fsl", &TermCaps::fsl},
};

}  // namespace

bool load_term_caps(const char* term, int fd, TermCaps* caps) {
  int err = 0;
  TERMINAL* previous = cur_term;
  // With a non-null err, setupterm returns an error instead of printing a message and exiting;
  // *caps is then left untouched.
  if (setupterm(const_cast<char*>(term), fd, &err) != 0) return false;
  if (previous && previous != cur_term) del_curterm(previous);  // one entry is kept, for tputs
  *caps = TermCaps{};
  caps->name = term;
  for (const auto& c : kStringCaps) caps->*c.field = cap(c.name);
  caps->colors = tigetnum(const_cast<char*>("colors"));
  // tigetflag gives 0 for an absent flag and -1 for a name that is no flag, hence the test for >
  // 0.
  caps->status_line = tigetflag(const_cast<char*>("hs")) > 0;
  caps->bce = tigetflag(const_cast<char*>("bce")) > 0;
  caps->keys = terminfo_key_sequences(string_cap);
  return true;
}

std::string cap_with(const std::string& c, int p1) {
  if (c.empty()) return "";
  // The result lies in a buffer that tiparm reuses, so it is copied into a string before the next
  // call.
  const char* s = tiparm(c.c_str(), p1);
  return s ? s : "";
}

std::string cap_with(const std::string& c, int p1, int p2) {
  if (c.empty()) return "";
  const char* s = tiparm(c.c_str(), p1, p2);
  return s ? s : "";
}

void append_cap(std::string& out, const std::string& c) {
  if (c.empty()) return;
  if (c.find("$<") == std::string::npos) {  // no padding: tputs would send it as it is
    out += c;
    return;
  }
  // A delay such as $<5> must not reach the terminal as text; tputs interprets it and passes the
  // bytes through put_byte to out.
  g_tputs_out = &out;
  tputs(c.c_str(), 1, put_byte);
  g_tputs_out = nullptr;
}

}  // namespace platform
