// Drives that are not ready: why, in a word and in full, which of them a
// program has run into, and the text of the critical error that a failed
// call met, for the programs' own messages.
#include <array>
#include <string>
#include <vector>

#include "cp932/cp932.h"
#include "int21/dos.h"
#include "int21/dos_drives.h"
#include "int21/dos_image_drive.h"

namespace platform::dos {

namespace {

struct NotReadyNotes {
  std::vector<int> noted;                 // in the order the drives failed
  std::array<bool, kDriveCount> taken{};  // a program has told the user
  std::array<bool, kDriveCount> said{};   // start-up wrote it to standard error
  std::vector<std::string> exit_lines;
};
NotReadyNotes g_notes;

bool valid(int drive) { return drive >= 0 && drive < kDriveCount && drive_at(drive).mapped; }

std::string letter(int drive) { return std::string(1, static_cast<char>('A' + drive)) + ":"; }

// The text of a critical error, with host paths as they are.
std::string critical_text(int code, int drive) {
  const Drive& d = drive_at(drive);
  std::string where = d.image ? " (" + d.root + ")" : "";
  switch (code) {
    case kCriticalNotReady: {
      std::string why = not_ready_message(drive);
      return letter(drive) + " is not ready" + (why.empty() ? where : ": " + why);
    }
    case kCriticalWriteProtect: return letter(drive) + " is write-protected" + where;
    case kCriticalReadFault: return letter(drive) + " read fault" + where;
    case kCriticalWriteFault: return letter(drive) + " write fault" + where;
    default: return letter(drive) + " cannot be used" + where;
  }
}

}  // namespace

void reset_not_ready() { g_notes = NotReadyNotes(); }

NotReady not_ready_reason(int drive) {
  if (!valid(drive)) return NotReady::kReady;
  const Drive& d = drive_at(drive);
  if (d.image) return d.image->reason();
  return *host_drive_message(drive) ? NotReady::kNoDirectory : NotReady::kReady;
}

std::string not_ready_message(int drive) { return valid(drive) ? drive_message(drive) : ""; }

void note_not_ready(int drive) {
  if (!valid(drive)) return;
  for (int d : g_notes.noted) {
    if (d == drive) return;
  }
  g_notes.noted.push_back(drive);
}

void forget_not_ready() { g_notes.noted.clear(); }

int take_not_ready() {
  for (int d : g_notes.noted) {
    if (g_notes.taken[d] || not_ready_reason(d) == NotReady::kReady) continue;
    g_notes.taken[d] = true;
    if (!g_notes.said[d]) g_notes.exit_lines.push_back(letter(d) + " is not ready: " + not_ready_message(d));
    return d;
  }
  return -1;
}

void said_not_ready(int drive) {
  if (drive >= 0 && drive < kDriveCount) g_notes.said[drive] = true;
}

std::vector<std::string> not_ready_lines_at_exit() { return g_notes.exit_lines; }

std::string critical_failure_text() {
  int code = 0;
  int drive = 0;
  if (!last_failure_critical(&code, &drive) || !valid(drive)) return "";
  std::string text = critical_text(code, drive);
  std::string cp932;
  utf8_to_cp932(text.data(), text.size(), cp932, '_');  // the host's names, as the programs' texts are held
  return cp932;
}

}  // namespace platform::dos
