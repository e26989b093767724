// The configuration state that the reader fills and the writer writes back.
#include "config/config_file.h"

namespace config {

char config_path[dos::kPathSize];
char setting_lines[kSettingLineMax][kSettingLineSize];
int setting_line_count = 0;
char key_labels[kKeyDefinitions][kKeyLabelSize];
char key_strings[kKeyDefinitions][kKeyStringSize];

namespace {
bool g_ascii_frames = false;
}  // namespace

void set_ascii_frames(bool ascii) { g_ascii_frames = ascii; }
bool ascii_frames() { return g_ascii_frames; }

}  // namespace config
