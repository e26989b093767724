// zorve: the menu tool as a program.
#include "terminal/linux_options.h"
#include "terminal/session.h"
#include "tool/main_program.h"

namespace {

// The line about status 1 has to agree with what run_zorve returns, which is 1 on every path.
constexpr char kUsage[] =
    "Usage: zorve [/H=directory] [/F] [/K] [menu]\n"
    "Edit ZORVA menu files (.MNU) of PC-98 MS-DOS in the terminal.\n"
    "\n"
    "  menu          the menu file to load (.MNU is added when it has no extension);\n"
    "                a DOS path (A:\\MENUS\\MAIN, A:/MENUS/MAIN) or a host path\n"
    "                (../menus/MAIN, /srv/pc98/MAIN)\n"
    "  /H=directory  the directory of ZORVA.CNF (by default the program's own)\n"
    "  /F            start in the full-screen layout\n"
    "  /K            draw frames and rules with - | and +\n"
    "  --help        show this text and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "DOS drives map to host directories through ZORVA_DRIVES, for example\n"
    "ZORVA_DRIVES='A=/srv/pc98;Z=/' (by default A: is the working directory and\n"
    "Z: is /). f3 twice leaves, F12 shows the keys, Ctrl-Z suspends. ZORVE ends\n"
    "with status 1. The keys and files: man zorve.\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered options such as --help return 0 here, before platform::start has run.
  if (platform::answer_linux_option(argc, argv, "zorve", kUsage)) return 0;
  // The null entry closes the list, so a new option goes before it.
  static const char* const kOptions[] = {"/H=", "/F", "/K", nullptr};
  platform::start(argc, argv, platform::Frontend::Terminal, {kOptions, true, "MNU"});
  // The run_zorve call is evaluated first, so when the user quits, the screen is cleared and the
  // saved key table is back before end_program gets the status.
  platform::end_program(tool::run_zorve(argc, platform::dos_arguments()));
}
