// Composing the batch lines from the form's values.
#include "installer/batch_lines.h"

#include <cstdio>
#include <cstring>

#include "installer/install_form.h"
#include "installer/system_files.h"
#include "installer/texts.h"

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
void add_saver_option(TextBuilder& out) {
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
  out.add(option);
}

}  // namespace

bool is_path_line(const char* line) {
  return starts_with_ignoring_case(line, "PATH") && (line[4] == 0 || std::strchr(" \t=;,/", line[4]));
}

void rewrite_path_line(const char* line, char* line_out, char* tail, char* extra) {
  TextBuilder out(line_out, kBatchLineSize);
  TextBuilder end(tail, kBatchLineSize);
  TextBuilder second(extra, kBatchLineSize);
  const char* ram = install_form.ram_disk_dir;
  if (ram[0] == 0) {
    out.add(line);
    end.add(";").add(install_form.install_dir);
    return;
  }
  size_t n = std::strlen(line);
  for (size_t i = kEqualsFirst; i <= kEqualsLast && i < n; ++i) {
    if (line[i] == '=') {
      out.add("PATH=").add(ram).add(";").add(line + i + 1);
      return;
    }
  }
  out.add(line);
  second.add("PATH=").add(ram).add(";%PATH%");
}

void new_path_line(char* out) {
  TextBuilder line(out, kBatchLineSize);
  const char* ram = install_form.ram_disk_dir;
  if (ram[0] == 0) {
    line.add("PATH=%PATH%;").add(install_form.install_dir);
  } else {
    line.add("PATH=").add(ram).add(";%PATH%");
  }
}

void ram_disk_copy_line(int i, char* out) {
  TextBuilder line(out, kBatchLineSize);
  line.add("COPY ").add(install_form.install_dir).add_separator().add(ram_disk_file_list[i]);
  line.add(" ").add(install_form.ram_disk_dir);
}

void initializer_line(char* out) {
  TextBuilder line(out, kBatchLineSize);
  line.add("ZORVL");
  if (uses_temp_option()) line.add(" /T=").add(install_form.temp_dir);
}

void menu_line(char* out) {
  const InstallForm& f = install_form;
  TextBuilder line(out, kBatchLineSize);
  line.add("ZORVA ").add(f.main_menu_file);
  if (uses_temp_option()) line.add(" /T=").add(f.temp_dir);
  if (uses_history_option()) line.add(" /H=").add(f.history_dir);
  if (f.display_form == 1) line.add(" /F");
  add_saver_option(line);
  if (f.retract == 1) line.add(" /R");
}

}  // namespace installer
