// zorvx: the menu converter as a program.
#include "converter/zorvx.h"
#include "platform/session.h"

int main(int argc, char** argv) {
  platform::start(argc, argv, platform::Frontend::Stdout);
  platform::end_program(converter::run_zorvx(argc, platform::dos_arguments()));
}
