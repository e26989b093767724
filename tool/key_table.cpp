// The menu tool's function-key table: the key reader's own codes, with the
// blank labels of the function keys.
#include "tool/key_table.h"

namespace tool {

const screen::FunctionKeyTable& zorve_key_table() { return screen::key_code_table(); }

}  // namespace tool
