// The lines of the start-up batch file that come from the form: the PATH
// rules for the old file's PATH lines, the PATH line added when it had
// none, the RAM-disk COPY lines, the initializer line and the menu
// runtime's line with its options.
#pragma once

#include <cstddef>

namespace installer {

// Room for the longest line composed here (an old line piece of 254 bytes
// behind "PATH=", the RAM-disk path and ";").
inline constexpr size_t kBatchLineSize = 400;

// Whether an old line sets the PATH: "PATH" in any case, then the end of
// the line or a blank, tab, "=", ";", "," or "/" (so that a command such as
// PATHFIND is left alone).
bool is_path_line(const char* line);

// Whether an old line (or the first piece of a long one) is one that an
// installation writes, which a new installation replaces rather than keeps:
// a COPY of one of the RAM-disk files (from any directory to anywhere), the
// ZORVL line, the ZORVA line, and the PATH line that this form adds when a
// batch file has none or after a PATH line without "=". Every other line
// is the user's.
bool is_installation_line(const char* line);

// An old PATH line, or the first piece of a long one, changed: `line_out`
// replaces it, `tail` goes at the end of the whole line and `extra` is a
// PATH line written after it (each empty when there is none). A line that
// an earlier installation changed already (the RAM disk first after its
// "=", or the installation directory last) stays as it is.
void rewrite_path_line(const char* line, char* line_out, char* tail, char* extra);

// The PATH line of a batch file that had none.
void new_path_line(char* out);

// "COPY" of ram_disk_file_list[i] from install_dir to ram_disk_dir.
void ram_disk_copy_line(int i, char* out);

// "ZORVL" with the temporary directory.
void initializer_line(char* out);

// "ZORVA" with the main menu as typed and the options of the form.
void menu_line(char* out);

}  // namespace installer
