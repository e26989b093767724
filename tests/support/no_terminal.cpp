// Stands in for the terminal front end while the platform is built without
// it: the command-line programs and the tests never take the terminal.
#include "platform/terminal.h"

namespace platform {

FrontendOps* create_terminal_frontend() { return nullptr; }

}  // namespace platform
