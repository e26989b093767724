// zorvk: the installer as a program.
#include "installer/zorvk.h"
#include "terminal/linux_options.h"
#include "terminal/session.h"

namespace {

// Answers the help and version options, or else starts the platform with the terminal front end,
// runs the installer and ends the program with the status that run_zorvk returns.
constexpr char kUsage[] =
    "Usage: zorvk\n"
    "Install ZORVA on a PC-98 disk: one form of eight settings; TAB and Return\n"
    "copy the sixteen system files from the current directory into the\n"
    "installation directory, write an empty main menu and rewrite the start-up\n"
    "batch file (the old one is kept with the extension OLD).\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "DOS drives map to host directories through ZORVA_DRIVES, for example\n"
    "ZORVA_DRIVES='A=/srv/pc98' (by default A: is the working directory and Z:\n"
    "is /). Exit status 0 after the installation or an abort, 1 after a fatal\n"
    "error or ESC at a disk-error prompt. The form and its keys: man zorvk.\n";

}  // namespace

int main(int argc, char** argv) {
  // Options are answered before platform::start, so asking for help or the version does not start
  // a session.
  if (platform::answer_linux_option(argc, argv, "zorvk", kUsage)) return 0;
  platform::start(argc, argv, platform::Frontend::Terminal);
  // The installer's result goes through end_program rather than a return from main, so the
  // platform does the ending.
  platform::end_program(installer::run_zorvk());
}
