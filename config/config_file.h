// ZORVA.CNF: where it lies, the setting lines and function-key definitions
// kept for rewriting it, and its reader and writer.
//
// The file is Shift-JIS text with CR LF line ends. Each line is taken apart
// at ',' (a field may be quoted, "" standing for one quote) up to a ';',
// which starts a comment. A line of one field is a setting, a line of two
// or three fields a function-key definition (name, label, string; the name
// is not looked at, the order counts); lines of more fields are read by
// their first three. A line is read whole, however long: what lies beyond
// its first kLineRead bytes is skipped, never read as a line of its own, so
// that every line the writer makes (a definition line may be 142 bytes)
// reads back as it was written.
#pragma once

#include "config/settings.h"
#include "dos/file_names.h"
#include "dos/text_lines.h"

namespace config {

inline constexpr int kSettingLineMax = 14;
inline constexpr int kSettingLineSize = 132;  // 131 bytes + NUL
inline constexpr int kKeyDefinitions = 20;    // f1-f10, then SHIFT+f1-f10
inline constexpr int kKeyLabelSize = 7;       // 6 bytes + NUL
inline constexpr int kKeyStringSize = 128;    // 127 bytes + NUL
inline constexpr int kLineRead = dos::kLineBuffer - 1;  // bytes kept of a line; the rest is skipped

// The configuration file; the menu tool sets it from its home directory.
extern char config_path[dos::kPathSize];

// Filled by read_key_definitions, written back by write_config. The labels
// and strings are kept as the user sees them: quotes are doubled only in
// the file.
extern char setting_lines[kSettingLineMax][kSettingLineSize];
extern int setting_line_count;
extern char key_labels[kKeyDefinitions][kKeyLabelSize];
extern char key_strings[kKeyDefinitions][kKeyStringSize];

// Frames and rules in ASCII (the menu tool's /K): write_config redraws the
// function-key editor's bottom rule in that style.
void set_ascii_frames(bool ascii);
bool ascii_frames();

// Reads the thirteen settings into `settings`. 0; or -1 when the file cannot
// be opened: the message is on row 23 and the beep has sounded, and the
// caller ends the program with status 1.
int read_config();

// Reads the setting lines and the twenty function-key definitions. Keys
// that the file does not define are left empty. When the file cannot be
// opened every label and string is emptied and setting_line_count is kept.
void read_key_definitions();

// Rewrites the file from the setting lines and the key definitions, shows
// its progress and errors on row 23 and redraws the function-key editor's
// bottom rule. 0 written; -1 not (or not wholly) written.
int write_config();

}  // namespace config
