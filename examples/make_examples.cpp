// make_examples: writes the example files into the current directory.
#include "examples/example_files.h"
#include "terminal/session.h"

int main(int argc, char** argv) {
  platform::start(argc, argv, platform::Frontend::Stdout);
  platform::end_program(examples::write_example_files() == 0 ? 0 : 1);
}
