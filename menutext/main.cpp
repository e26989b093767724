// zorvt: menus as text and a check of the menu tree, as a program.
#include "menutext/zorvt.h"
#include "terminal/session.h"

int main(int argc, char** argv) {
  platform::start(argc, argv, platform::Frontend::Stdout);
  platform::end_program(menutext::run_zorvt(argc, platform::dos_arguments(), argv));
}
