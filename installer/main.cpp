// zorvk: the installer as a program.
#include "installer/zorvk.h"
#include "platform/session.h"

int main(int argc, char** argv) {
  platform::start(argc, argv, platform::Frontend::Terminal);
  platform::end_program(installer::run_zorvk());
}
