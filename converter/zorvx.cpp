// ZORVX top to bottom: the command line, a first pass that counts the
// items (so that the number of output files is known before anything is
// written), the menu header, and the output loop of twenty items a file.
//
// Every file but the last links to the next one by name; the last one has
// no next menu. Names that would not fit the 12 bytes of the link are
// refused before anything is written. A text that no longer fits the
// file's pieces is reported and stored empty; the rest of the file is
// written whole. A file that cannot be created or written ends the chain
// there, is reported once, and ends the program with status 1.
//
// Every message names the file it is about. The input is read twice, first
// to count the items, then to convert them; the second reading says what
// was converted from UTF-8 or cut.
#include "converter/zorvx.h"

#include <cstdio>
#include <cstring>

#include "converter/menu_input.h"
#include "converter/output_names.h"
#include "dos/file_names.h"
#include "int21/clib.h"
#include "int21/dos.h"
#include "int21/host_arguments.h"
#include "menufile/menu_model.h"
#include "menufile/menu_writer.h"
#include "sjis/literal.h"
#include "sjis/text.h"
#include "terminal/session.h"
#include "zorva/version.h"

namespace converter {

namespace {

using namespace menufile;

constexpr int kItemsPerFile = kItemCount;

void print_usage() {
  platform::printf_stdout("\n--------------------------------------------\n");
  platform::printf_stdout("ZORVX <input menufile> <output menufile>\n");
  platform::printf_stdout("   input  menufile : menu file for menu.com\n");
  platform::printf_stdout("   output menufile : menu file for zorva.exe\n");
  platform::printf_stdout("--------------------------------------------\n");
}

const char* input_error_text(InputError e) {
  switch (e) {
    case InputError::NotFound: return "\a入力メニューファイルが見つかりません"_sj;
    case InputError::NoRecord: return "\a入力メニューファイルの識別レコードが見つかりません"_sj;
    default: return "\a入力メニューファイルにデータがありません"_sj;
  }
}

// What the drive of a file ran into (not ready, and why; a read or write
// fault), on a line of its own after the message about the file; true when
// there was such a thing.
bool print_drive_trouble() {
  std::string trouble = platform::dos::critical_failure_text();
  if (!trouble.empty()) platform::printf_stdout("  (%s)\n", trouble.c_str());
  return !trouble.empty();
}

void print_input_error(InputError e, const char* path) {
  platform::printf_stdout("%s \"%s\"\n", input_error_text(e), path);
  print_drive_trouble();
}

// Arguments longer than this are refused: every name made from them must
// fit the path buffers.
constexpr size_t kNameMax = 200;
constexpr int kNextMenuMax = kNameSize - 1;

struct Conversion {
  char input[dos::kPathSize];
  char base[dos::kPathSize];
  int file_count = 0;
};

// Upper-cases both names; builds the input path and the output base.
bool take_names(char** argv, Conversion* c) {
  if (std::strlen(argv[1]) > kNameMax || std::strlen(argv[2]) > kNameMax) return false;
  char name[dos::kPathSize];
  std::snprintf(name, sizeof name, "%s", argv[1]);
  sjis::upper_ascii_letters(name);
  if (dos::default_extension(c->input, sizeof c->input, name, "MNU") < 0) return false;
  std::snprintf(c->base, sizeof c->base, "%s", argv[2]);
  sjis::upper_ascii_letters(c->base);
  remove_extension(c->base);
  return true;
}

// The items of the whole input, read once before anything is written.
int count_items(MenuInput* in) {
  char header[kItemHeaderSize];
  static char command[kCommandTextSize];
  int items = 0;
  while (next_item(in, header, command)) ++items;
  close_menu_input(in);
  return items;
}

// Every link (the name of files 2 to the last) must fit next_menu.
bool names_fit(const Conversion& c) {
  if (c.file_count < 2) return true;
  char last[dos::kPathSize];
  if (file_base(last, sizeof last, c.base, c.file_count) && std::strlen(last) <= static_cast<size_t>(kNextMenuMax)) {
    return true;
  }
  platform::printf_stdout("\a出力メニューファイル名が長すぎます \"%s\"（次のメニューの名前は%dバイトまでです）\n"_sj, last,
        kNextMenuMax);
  return false;
}

void report_refused(const bool* refused, const char* path) {
  for (int t = 0; t < kTextCount; ++t) {
    if (!refused[t]) continue;
    TextSpot s = text_spot(t);
    platform::printf_stdout("\a出力メニューファイルに入りきらない%sを空にしました \"%s\" 項目%d\n"_sj,
          s.directory ? "ディレクトリ"_sj : "コマンド"_sj, path, s.item + 1);
  }
}

// Why a file could not be written, on a line of its own after the message:
// what its drive ran into, or the host's reason and the host file ("  (No
// such file or directory: /srv/pc98/GONE/OUT.MNU)").
void print_reason(const char* path, int err) {
  if (print_drive_trouble()) return;
  char host[dos::kPathSize * 3];
  if (platform::dos::host_path_for_message(path, host, sizeof host) != 0) host[0] = 0;
  const char* fault = *host ? platform::dos::host_path_fault(host) : nullptr;
  const char* reason = fault ? fault : platform::clib::strerror_text(err);
  platform::printf_stdout("  (%s%s%s)\n", reason, *host ? ": " : "", host);
}

// Writes file n of the chain from the items in the model; the last file
// (and a file written again after a failure) gets no next menu. Only the
// first try at a file says what it does and what failed.
bool write_output(const Conversion& c, int n, bool last, bool announce) {
  char name[dos::kPathSize];
  char path[dos::kPathSize + 8];
  if (!file_base(name, sizeof name, c.base, n) || std::snprintf(path, sizeof path, "%s.MNU", name) < 0) return false;
  std::memset(menu.file.body.next_menu, 0, kNameSize);
  if (!last && !file_base(menu.file.body.next_menu, kNameSize, c.base, n + 1)) return false;
  if (announce) platform::printf_stdout("WRITE %s.MNU\n", name);
  bool refused[kTextCount];
  int counter = store_item_texts(menu.file, menu.texts(), refused);
  if (announce) report_refused(refused, path);
  const char* failure = nullptr;
  SaveResult written = write_menu_file(path, menu.file, counter);
  switch (written.failure) {
    case SaveFailure::kCreateFailed: failure = "\a出力メニューファイルが生成できません \"%s\"\n"_sj; break;
    case SaveFailure::kWriteFailed: failure = "\a出力メニューファイルが書き込みできません \"%s\"\n"_sj; break;
    default: break;
  }
  if (failure && announce) {
    platform::printf_stdout(failure, path);
    print_reason(path, written.err);
  }
  return failure == nullptr;
}

// The header that every file of the chain shares.
void set_up_header(const char* title, const char* input) {
  std::memset(&menu, 0, sizeof menu);
  menu.file.header.version = kVersion;
  sjis::copy_text(menu.file.header.title, kTitleSize, title);
  input_directory(input, menu.file.header.menu_dir);
  menu.file.body.colour[0] = kDefaultColour;
}

// Reads up to twenty items into the model; returns their number.
int read_items(MenuInput* in) {
  std::memset(menu.file.body.item_header, 0, sizeof menu.file.body.item_header);
  std::memset(menu.item_dir_text, 0, sizeof menu.item_dir_text);
  std::memset(menu.item_command_text, 0, sizeof menu.item_command_text);
  int count = 0;
  while (count < kItemsPerFile &&
         next_item(in, menu.file.body.item_header[count], menu.item_command_text[count])) {
    ++count;
  }
  return count;
}

// Writes the files of the chain; false when one could not be written.
bool write_chain(const Conversion& c, MenuInput* in) {
  set_up_header(in->title, c.input);
  int n = 1;
  for (;;) {
    int count = read_items(in);
    if (count == 0) return true;
    if (!write_output(c, n, n == c.file_count, true)) {
      write_output(c, n, true, false);  // once more, so that the chain ends here
      return false;
    }
    if (count < kItemsPerFile) return true;
    ++n;
  }
}

// Writes the chain; false when a file could not be written. The files
// share their flushes; the disk reset at the end puts them all on the disk,
// and a failure it reports (which cannot say which file) names them all.
bool convert(const Conversion& c, MenuInput* in) {
  platform::dos::hold_names(true);
  bool written = write_chain(c, in);
  platform::dos::hold_names(false);
  if (platform::dos::disk_reset() == 0) return written;
  platform::printf_stdout("\a出力メニューファイルが書き込みできません \"%s*.MNU\"\n"_sj, c.base);
  return false;
}

// Opens the input; prints the error and gives false when that fails.
bool open_input(const Conversion& c, bool report, MenuInput* in) {
  InputError e = open_menu_input(c.input, report, in);
  if (e == InputError::None) return true;
  print_input_error(e, c.input);
  return false;
}

}  // namespace

int run_zorvx(int argc, char** argv) {
  platform::printf_stdout("MENU FILE CONVERTER ZORVX V%s FOR ZORVA  menu.com menu files to ZORVA menus\n", zorva::kVersion);
  if (argc == 1) {
    print_usage();
    return 0;
  }
  Conversion c;
  if (argc != 3 || !take_names(argv, &c)) {
    platform::printf_stdout("%s", "パラメータ指定が間違っています\n"_sj);
    return 1;
  }
  MenuInput in;
  if (!open_input(c, false, &in)) return 1;
  int items = count_items(&in);
  if (items == 0) {
    print_input_error(InputError::Empty, c.input);
    return 0;
  }
  c.file_count = (items + kItemsPerFile - 1) / kItemsPerFile;
  if (!names_fit(c) || !open_input(c, true, &in)) return 1;
  bool written = convert(c, &in);
  close_menu_input(&in);
  return written ? 0 : 1;
}

}  // namespace converter
