// zorvl: the temporary-file initializer as a program.
#include "initializer/zorvl.h"
#include "platform/session.h"

int main(int argc, char** argv) {
  platform::start(argc, argv, platform::Frontend::Stdout);
  platform::end_program(initializer::run_zorvl(argc, platform::dos_arguments()));
}
