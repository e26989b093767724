// zorvx: the menu converter as a program.
#include "converter/zorvx.h"
#include "terminal/linux_options.h"
#include "terminal/session.h"

namespace {

// The wording here has to follow run_zorvx: its return values are the exit statuses listed, and
// OUTPUT2.MNU is the second name because file_base puts no number on the first file.
constexpr char kUsage[] =
    "Usage: zorvx INPUT OUTPUT\n"
    "Convert a menu.com menu file into a chain of ZORVA menu files of twenty\n"
    "items each: OUTPUT.MNU, OUTPUT2.MNU, ..., each linked to the next.\n"
    "\n"
    "  INPUT      the menu.com file, Shift-JIS or UTF-8 (.MNU is added when it\n"
    "             has no extension)\n"
    "  OUTPUT     the base name of the output files (its extension goes)\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Names are DOS paths on the drives of ZORVA_DRIVES, or host paths (./in.txt,\n"
    "../menus/CONV, /srv/pc98/MENU.TXT). Exit status 0 after a\n"
    "conversion, 1 after a bad argument or input or a file that could not be\n"
    "written. More: man zorvx.\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before the session starts, so these options end with status 0 and no conversion code
  // runs.
  if (platform::answer_linux_option(argc, argv, "zorvx", kUsage)) return 0;
  platform::start(argc, argv, platform::Frontend::Stdout, {nullptr, true, "MNU"});
  // The host's argc goes with the DOS form of the arguments, so both must have the same count:
  // run_zorvx reads argv[1] and argv[2] once argc is 3. Its result becomes the exit status.
  platform::end_program(converter::run_zorvx(argc, platform::dos_arguments()));
}
