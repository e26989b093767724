// zorve: the menu tool as a program.
#include "platform/session.h"
#include "tool/main_program.h"

int main(int argc, char** argv) {
  platform::start(argc, argv, platform::Frontend::Terminal);
  platform::end_program(tool::run_zorve(argc, platform::dos_arguments()));
}
