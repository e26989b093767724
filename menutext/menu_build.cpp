// Building and saving a menu from its text form.
#include "menutext/menu_build.h"

#include <cstdio>

#include "int21/clib.h"
#include "menufile/menu_io.h"
#include "menufile/menu_texts.h"

namespace menutext {

namespace {

using namespace menufile;

bool refuse(TextError& err, int line, const char* reason) {
  err.line = line;
  err.reason = reason;
  return false;
}

// The texts fit the pieces of a file; else the first text that does not.
bool pieces_fit(const MenuText& text, MenuModel& m, TextError& err) {
  int first_over;
  // The count goes on past the limit, so the message can give the whole number needed. first_over
  // is read only when that number exceeds kMaxPieces.
  int pieces = count_pieces(m.texts(), &first_over);
  if (pieces <= kMaxPieces) return true;
  TextSpot spot = text_spot(first_over);
  char reason[160];
  std::snprintf(reason, sizeof reason,
                "item %d %s does not fit: the texts need %d pieces of 31 bytes, a menu file holds %d", spot.item + 1,
                spot.directory ? "directory" : "command", pieces, kMaxPieces);
  // The message counts items from 1, while spot.item counts from 0 and indexes the line tables as
  // it is.
  int line = spot.directory ? text.dir_line[spot.item] : text.command_line[spot.item];
  return refuse(err, line, reason);
}

// The offset in the message is that of the byte itself, which may lie inside its run; the line is
// the one the run came from.
bool kept_bytes_fit(const MenuText& text, TextError& err) {
  int offset;
  const KeptRun* run = misplaced_kept_byte(text.fields, text.kept, &offset);
  if (!run) return true;
  char reason[160];
  std::snprintf(reason, sizeof reason, "the kept byte at offset %d lies in a field or beyond the file", offset);
  return refuse(err, run->line, reason);
}

}  // namespace

// out is filled before the checks, so it holds a model even when -1 comes back, and a caller must
// not save it then. pieces_fit has to run first: with too many pieces misplaced_kept_byte returns
// null, which alone would pass for a good result.
int build_model(const MenuText& text, MenuModel& out, TextError& err) {
  model_of(text.fields, text.kept, out);
  return pieces_fit(text, out, err) && kept_bytes_fit(text, err) ? 0 : -1;
}

// Some of the texts are whole clauses and others begin with "cannot", so the caller has to put the
// file's name in front. The piece limit is no system error and leaves the cause out.
std::string failure_text(const SaveResult& r) {
  std::string cause = std::string(" (") + platform::clib::error_text(r.err) + ")";
  switch (r.failure) {
    case SaveFailure::kTooManyPieces: return "the texts need more pieces than a menu file holds";
    case SaveFailure::kBackupNotCreated:
      return std::string("its backup ") + r.backup + " cannot be made" + cause + "; nothing is written";
    case SaveFailure::kBackupNotWritten:
      return std::string("the old file cannot be copied whole into ") + r.backup + cause + "; nothing is written";
    case SaveFailure::kCreateFailed: return "cannot be created" + cause;
    case SaveFailure::kWriteFailed: return "cannot be written whole" + cause + "; the old file stays as it was";
    case SaveFailure::kNone: break;
  }
  return "";
}

}  // namespace menutext
