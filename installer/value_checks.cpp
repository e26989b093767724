// The checks on Enter of positions 1-6: the value is searched for as typed
// (through retrying_call, so that a disk error can be retried or the value
// typed again) and refused when what is found is of the wrong kind.
#include "installer/value_checks.h"

#include "installer/form_screen.h"
#include "installer/install_form.h"
#include "installer/messages.h"
#include "installer/retrying_call.h"
#include "installer/start_up.h"
#include "int21/clib.h"
#include "int21/dos.h"
#include "screen/console.h"
#include "sjis/literal.h"
#include "sjis/text.h"

namespace installer {

namespace {

namespace pd = platform::dos;

const char* refusal_of(int pos) {
  return pos == 2 || pos == 3 ? "このファイル名は使えません。"_sj : "このディレクトリ名は使えません。"_sj;
}

bool may_be_empty(int pos) {
  if (pos <= 3) return false;
  return pos != 5 || install_form.ram_disk_dir[0] == 0;
}

// Whether a match of the search fits the position: a directory, or a plain
// file (none of read-only, hidden, system, volume label, directory).
bool right_kind(int pos, int attribute) {
  if (pos == 2 || pos == 3) return (attribute & 0x1F) == 0;
  return (attribute & pd::kDirectory) != 0;
}

void refuse(int pos) {
  show_message_box(refusal_of(pos), "", "", "", kRed);
  screen::beep();
  wait_for_enter();
}

}  // namespace

int check_drive_prefix(const char* path) {
  char letter = sjis::ascii_upper(path[0]);
  char last = static_cast<char>(0x40 + pd::drive_letter_count());
  return letter >= 'A' && letter <= last && path[1] == ':' ? 0 : -1;
}

bool accept_path_value(int pos) {
  const char* value = text_value(pos);
  if (value[0] == 0) {
    if (may_be_empty(pos)) return true;
    screen::beep();
    return false;
  }
  if (check_drive_prefix(value) != 0) {
    screen::beep();
    return false;
  }
  set_error_drive(value);
  pd::FindRecord found;
  int rc = retrying_status([&] { return platform::clib::find_first(value, 0x16, &found); }, retry_or_reinput);
  if (installer_ended()) return false;
  if (rc != 0) return reinput_requested == 0;
  if (right_kind(pos, found.attribute)) return true;
  refuse(pos);
  return false;
}

}  // namespace installer
