// Composing the batch lines from the form's values.
#include "installer/batch_lines.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "installer/install_form.h"
#include "installer/system_files.h"
#include "installer/texts.h"
#include "sjis/text.h"

namespace installer {

namespace {

// The "=" of a PATH line is looked for among its bytes 4-19.
constexpr size_t kEqualsFirst = 4;
constexpr size_t kEqualsLast = 19;

bool uses_temp_option() {
  const char* t = install_form.temp_dir;
  return t[0] != 0 && !equal_ignoring_case(t, "A:\\");
}

// The directory the programs run from: the RAM disk when there is one.
const char* run_dir() {
  return install_form.ram_disk_dir[0] ? install_form.ram_disk_dir : install_form.install_dir;
}

bool uses_history_option() {
  const char* h = install_form.history_dir;
  return h[0] != 0 && !equal_ignoring_case(h, run_dir());
}

// The screen-saver option of the menu line.
void add_saver_option(sjis::TextBuilder& out) {
  const InstallForm& f = install_form;
  if (f.saver_seconds == 0) return;
  char option[kBatchLineSize];
  bool command = f.saver_command[0] != 0;
  if (f.saver_seconds == 300) {
    if (command) std::snprintf(option, sizeof option, " \"/S=%s\"", f.saver_command);
    else std::snprintf(option, sizeof option, " /S");
  } else {
    if (command) std::snprintf(option, sizeof option, " \"/S%d=%s\"", f.saver_seconds, f.saver_command);
    else std::snprintf(option, sizeof option, " /S%d", f.saver_seconds);
  }
  out.append(option);
}

// Two directories alike, letter case and a final backslash aside (a root
// keeps its backslash).
bool same_directory(const char* a, size_t a_len, const char* b) {
  auto trimmed = [](const char* t, size_t n) { return n > 3 && t[n - 1] == '\\' ? n - 1 : n; };
  char left[kBatchLineSize];
  char right[kBatchLineSize];
  sjis::TextBuilder(left, sizeof left).append(a, static_cast<int>(trimmed(a, a_len)));
  sjis::TextBuilder(right, sizeof right).append(b, static_cast<int>(trimmed(b, std::strlen(b))));
  return equal_ignoring_case(left, right);
}

// The "=" of a PATH line among its bytes 4-19, or null.
const char* path_equals(const char* line) {
  size_t n = std::strlen(line);
  for (size_t i = kEqualsFirst; i <= kEqualsLast && i < n; ++i) {
    if (line[i] == '=') return line + i;
  }
  return nullptr;
}

// Whether an installation has changed the PATH line already: its entry is
// where the change puts it, the RAM disk first after the "=", or the
// installation directory last.
bool has_installation_entry(const char* line) {
  const char* ram = install_form.ram_disk_dir;
  if (ram[0]) {
    const char* equals = path_equals(line);
    if (!equals) return false;
    const char* first = equals + 1;
    const char* end = std::strchr(first, ';');
    return same_directory(first, end ? static_cast<size_t>(end - first) : std::strlen(first), ram);
  }
  const char* last = std::strrchr(line, ';');
  return last && same_directory(last + 1, std::strlen(last + 1), install_form.install_dir);
}

// "COPY", a file of the RAM-disk list in any directory, a target, nothing
// more: the form of ram_disk_copy_line.
bool is_ram_disk_copy(const char* line) {
  if (!starts_with_ignoring_case(line, "COPY ")) return false;
  const char* source = line + 5;
  const char* blank = std::strchr(source, ' ');
  if (!blank || blank == source || !blank[1] || std::strchr(blank + 1, ' ')) return false;
  const char* name = source;  // after the last backslash that is no trail byte
  for (const char* p = source; p < blank; p += sjis::char_length(p, 0)) {
    if (*p == '\\') name = p + 1;
  }
  char file[kBatchLineSize];
  sjis::TextBuilder(file, sizeof file).append(name, static_cast<int>(blank - name));
  for (const char* f : ram_disk_file_list) {
    if (equal_ignoring_case(file, f)) return true;
  }
  return false;
}

// A line of the program: its name, then the end or a blank.
bool runs_program(const char* line, const char* program) {
  size_t n = std::strlen(program);
  return starts_with_ignoring_case(line, program) && (line[n] == 0 || line[n] == ' ');
}

}  // namespace

bool is_installation_line(const char* line) {
  if (is_ram_disk_copy(line) || runs_program(line, "ZORVL") || runs_program(line, "ZORVA")) return true;
  char added[kBatchLineSize];
  new_path_line(added);  // with a RAM disk, also the line added after a PATH line without "="
  return equal_ignoring_case(line, added);
}

bool is_path_line(const char* line) {
  return starts_with_ignoring_case(line, "PATH") && (line[4] == 0 || std::strchr(" \t=;,/", line[4]));
}

void rewrite_path_line(const char* line, char* line_out, char* tail, char* extra) {
  sjis::TextBuilder out(line_out, kBatchLineSize);
  sjis::TextBuilder end(tail, kBatchLineSize);
  extra[0] = 0;
  const char* ram = install_form.ram_disk_dir;
  if (has_installation_entry(line)) {
    out.append(line);
    return;
  }
  if (ram[0] == 0) {
    out.append(line);
    end.append(";").append(install_form.install_dir);
    return;
  }
  if (const char* equals = path_equals(line)) {
    out.append("PATH=").append(ram).append(";").append(equals + 1);
    return;
  }
  out.append(line);
  new_path_line(extra);
}

void new_path_line(char* out) {
  sjis::TextBuilder line(out, kBatchLineSize);
  const char* ram = install_form.ram_disk_dir;
  if (ram[0] == 0) {
    line.append("PATH=%PATH%;").append(install_form.install_dir);
  } else {
    line.append("PATH=").append(ram).append(";%PATH%");
  }
}

void ram_disk_copy_line(int i, char* out) {
  sjis::TextBuilder line(out, kBatchLineSize);
  append_separator(line.append("COPY ").append(install_form.install_dir)).append(ram_disk_file_list[i]);
  line.append(" ").append(install_form.ram_disk_dir);
}

void initializer_line(char* out) {
  sjis::TextBuilder line(out, kBatchLineSize);
  line.append("ZORVL");
  if (uses_temp_option()) line.append(" /T=").append(install_form.temp_dir);
}

void menu_line(char* out) {
  const InstallForm& f = install_form;
  sjis::TextBuilder line(out, kBatchLineSize);
  line.append("ZORVA ").append(f.main_menu_file);
  if (uses_temp_option()) line.append(" /T=").append(f.temp_dir);
  if (uses_history_option()) line.append(" /H=").append(f.history_dir);
  if (f.display_form == 1) line.append(" /F");
  add_saver_option(line);
  if (f.retract == 1) line.append(" /R");
}

}  // namespace installer
