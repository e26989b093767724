// zorvl: the temporary-file initializer as a program.
#include "initializer/zorvl.h"
#include "terminal/linux_options.h"
#include "terminal/session.h"

namespace {

constexpr char kUsage[] =
    "Usage: zorvl [/T=directory]\n"
    "Delete the menu runtime's temporary files ZORVA???.BAT, ZORVA???.$B$,\n"
    "ZORVA???.$A$ and ZORVA???.$C$ in the directory (A:\\ by default).\n"
    "\n"
    "  /T=directory  the directory of the temporary files: a DOS path (A:\\TEMP,\n"
    "                A:/TEMP) or a host path (./tmp, /srv/pc98/TEMP)\n"
    "  /?, --help    show this text and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "DOS drives map to host directories through ZORVA_DRIVES. Exit status 0,\n"
    "or 1 after a bad option or a directory that is not there. More: man zorvl.\n";

}  // namespace

int main(int argc, char** argv) {
  // Comes before the session starts, so a request answered here ends with status 0 and no file is
  // searched for or deleted.
  if (platform::answer_linux_option(argc, argv, "zorvl", kUsage, true)) return 0;
  static const char* const kOptions[] = {"/T=", nullptr};
  platform::start(argc, argv, platform::Frontend::Stdout, {kOptions, true, nullptr});
  // run_zorvl reads the CP932 arguments from dos_arguments(), not main's argv, and its 0 or 1 is
  // handed to end_program.
  platform::end_program(initializer::run_zorvl(argc, platform::dos_arguments()));
}
