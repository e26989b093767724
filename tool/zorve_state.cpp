// The menu tool's program-wide state; the start-up sets every value before
// the main loop runs.
#include "tool/zorve_state.h"

namespace tool {

char menu_name[kMenuNameBytes + 1];
char home_dir[dos::kPathSize];
int16_t layout = 0;
int16_t edit_position = 0;
int16_t insert_mode = 1;
MenuStackEntry* MenuStack = nullptr;
int16_t stack_depth = 0;
int16_t boot_drive = 1;
int16_t lfn_available = 0;
screen::FunctionKeyTable saved_key_table;

}  // namespace tool
