// ZORVT top to bottom: the command line, then one function a command.
#include "menutext/zorvt.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cp932/cp932.h"
#include "diskimage/image_volume.h"
#include "dos/file_names.h"
#include "int21/clib.h"
#include "menufile/menu_io.h"
#include "menutext/menu_build.h"
#include "menutext/menu_diff.h"
#include "menutext/menu_files.h"
#include "menutext/partition_list.h"
#include "menutext/path_texts.h"
#include "menutext/text_form_reader.h"
#include "menutext/text_form_writer.h"
#include "menutext/tree_check.h"
#include "menutext/tree_map.h"
#include "menutext/tree_walk.h"
#include "terminal/session.h"
#include "zorva/version.h"

namespace menutext {

namespace {

using menufile::MenuModel;

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr size_t kTextMax = 1 << 20;  // a text form is a few kilobytes

const char kUsageText[] =
    "Usage: zorvt COMMAND [OPTION]... FILE...\n"
    "Menus of ZORVA as text, and a check of the whole menu tree.\n"
    "\n"
    "  show [--sjis] [--no-name] MENU  print the menu as text (TOML, UTF-8)\n"
    "  build [--sjis] [-o MENU] TEXT   write the menu file of a text (the old\n"
    "                                  file becomes MENU.bak); without -o, the\n"
    "                                  menu named in the text, beside the text\n"
    "  diff MENU1 MENU2                compare two menus field by field\n"
    "  check MENU                      check the tree of menus from MENU\n"
    "  map [--dot] MENU                draw the tree (Graphviz with --dot)\n"
    "  partitions IMAGE                list the partitions of a disk image (a\n"
    "                                  host file), for ZORVA_DRIVES=A=IMAGE#N\n"
    "\n"
    "  --sjis     the text is in Shift-JIS instead of UTF-8\n"
    "  --no-name  leave out the menu's name (for git's textconv)\n"
    "  -o, --output=MENU  the menu file that build writes\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "MENU and TEXT are host paths, or DOS paths (A:\\MAIN) on the drives of\n"
    "ZORVA_DRIVES; .MNU is added to a menu name without an extension.\n"
    "Exit status: 0 done (diff: the same; check: no errors), 1 diff: the\n"
    "menus differ, check: errors found, others: failed; 2 bad usage.\n";

struct Arguments {
  char** dos;
  char** host;
};

struct Options {
  bool sjis = false;
  bool no_name = false;
  bool dot = false;
  const char* output_dos = nullptr;  // -o's menu file, in both forms
  const char* output_host = nullptr;
  std::vector<int> files;
};

void say(const std::string& message) { platform::print_stderr(("zorvt: " + message + "\n").c_str()); }

int usage_error(const std::string& message) {
  say(message);
  platform::print_stderr("Try 'zorvt --help'.\n");
  return kUsage;
}

// The options of a command (anywhere among its files, until "--").
int parse_options(int argc, const Arguments& a, int first, Options& o) {
  bool options = true;
  for (int i = first; i < argc; ++i) {
    const char* arg = a.dos[i];
    if (!options || arg[0] != '-' || arg[1] == 0) {
      o.files.push_back(i);
    } else if (std::strcmp(arg, "--") == 0) {
      options = false;
    } else if (std::strcmp(arg, "--sjis") == 0) {
      o.sjis = true;
    } else if (std::strcmp(arg, "--no-name") == 0) {
      o.no_name = true;
    } else if (std::strcmp(arg, "--dot") == 0) {
      o.dot = true;
    } else if (std::strcmp(arg, "-o") == 0 || std::strcmp(arg, "--output") == 0) {
      if (++i >= argc) return usage_error(std::string("option '") + arg + "' needs a menu file");
      o.output_dos = a.dos[i];
      o.output_host = a.host[i];
    } else if (std::strncmp(arg, "--output=", 9) == 0 || (arg[1] == 'o' && arg[2] != 0)) {
      size_t skip = arg[1] == 'o' ? 2 : 9;  // the same ASCII bytes in both forms
      o.output_dos = arg + skip;
      o.output_host = a.host[i] + skip;
    } else {
      return usage_error(std::string("unknown option '") + arg + "'");
    }
  }
  return kDone;
}

// The DOS path of an argument; an error message when there is none.
bool path_of(const char* dos_arg, const char* host_arg, const char* extension, char* out) {
  if (dos_path_of_argument(dos_arg, host_arg, extension, out, dos::kPathSize) == 0) return true;
  say(std::string(dos_arg) + ": not a file on a DOS drive (see ZORVA_DRIVES)");
  return false;
}
bool path_of(const Arguments& a, int i, const char* extension, char* out) {
  return path_of(a.dos[i], a.host[i], extension, out);
}

// Reads a menu; an error message when it cannot be read.
bool read_menu(const char* path, MenuModel& m, MenuRead& r) {
  if (read_menu_file(path, m, r) == ReadStatus::kRead) return true;
  say(std::string(path) + ": " + read_failure_text(r));
  return false;
}

// A CP932 document to standard output, in UTF-8 or as it is.
void write_document(const std::string& cp932, bool sjis) {
  if (sjis) {
    platform::write_stdout(cp932.data(), cp932.size());
    return;
  }
  std::string utf8;
  size_t bad_at;
  platform::cp932_to_utf8_exact(cp932.data(), cp932.size(), utf8, &bad_at);
  platform::write_stdout(utf8.data(), utf8.size());
}

bool one_menu(const Options& o, const char* command) {
  if (o.files.size() == 1) return true;
  usage_error(std::string(command) + " takes one menu file");
  return false;
}

// --- the commands ---------------------------------------------------------------

int show(const Arguments& a, const Options& o) {
  if (!one_menu(o, "show")) return kUsage;
  char path[dos::kPathSize];
  auto m = std::make_unique<MenuModel>();
  auto r = std::make_unique<MenuRead>();
  if (!path_of(a, o.files[0], "MNU", path) || !read_menu(path, *m, *r)) return kFailed;
  write_document(text_form(*r, *m, path, !o.no_name), o.sjis);
  return kDone;
}

// The text of a text file as UTF-8; an error message when it cannot be had.
bool read_text(const char* path, bool sjis, std::string& utf8) {
  std::string bytes;
  if (int err = read_text_file(path, kTextMax, bytes)) {
    say(std::string(path) + ": " + platform::clib::error_text(err));
    return false;
  }
  if (!sjis) {
    utf8 = bytes;
    return true;
  }
  size_t bad_at;
  if (platform::cp932_to_utf8_exact(bytes.data(), bytes.size(), utf8, &bad_at)) return true;
  int line = 1;
  for (size_t i = 0; i < bad_at; ++i) line += bytes[i] == '\n';
  say(std::string(path) + ":" + std::to_string(line) + ": a byte that Shift-JIS text cannot hold");
  return false;
}

bool destination(const Options& o, const char* text_path, const MenuText& t, char* out) {
  if (o.output_dos) return path_of(o.output_dos, o.output_host, "MNU", out);
  if (t.name.empty()) {
    say(std::string(text_path) + ": the text names no menu; give -o MENU");
    return false;
  }
  std::string path = full_path(directory_of(text_path), t.name.c_str());
  if (dos::default_extension(out, dos::kPathSize, path.c_str(), "MNU") >= 0) return true;
  say(std::string(text_path) + ": the name is too long");
  return false;
}

int build(const Arguments& a, const Options& o) {
  if (o.files.size() != 1) return usage_error("build takes one text file");
  char text_path[dos::kPathSize];
  char menu_path[dos::kPathSize];
  std::string utf8;
  if (!path_of(a, o.files[0], nullptr, text_path) || !read_text(text_path, o.sjis, utf8)) return kFailed;
  auto text = std::make_unique<MenuText>();
  auto m = std::make_unique<MenuModel>();
  TextError err;
  if (read_text_form(utf8, *text, err) != 0 || build_model(*text, *m, err) != 0) {
    say(std::string(text_path) + ":" + std::to_string(err.line) + ": " + err.reason);
    return kFailed;
  }
  if (!destination(o, text_path, *text, menu_path)) return kFailed;
  menufile::SaveResult saved = menufile::save_menu_file(*m, menu_path);
  if (!saved.ok()) {
    say(std::string(menu_path) + ": " + failure_text(saved));
    return kFailed;
  }
  return kDone;
}

int diff(const Arguments& a, const Options& o) {
  if (o.files.size() != 2) return usage_error("diff takes two menu files");
  char path_a[dos::kPathSize];
  char path_b[dos::kPathSize];
  auto ma = std::make_unique<MenuModel>();
  auto mb = std::make_unique<MenuModel>();
  auto ra = std::make_unique<MenuRead>();
  auto rb = std::make_unique<MenuRead>();
  if (!path_of(a, o.files[0], "MNU", path_a) || !path_of(a, o.files[1], "MNU", path_b) ||
      !read_menu(path_a, *ma, *ra) || !read_menu(path_b, *mb, *rb)) {
    return kUsage;
  }
  std::vector<std::string> lines = menu_differences(*ra, *ma, *rb, *mb);
  for (const std::string& line : lines) platform::print_stdout((line + "\n").c_str());
  return lines.empty() ? kDone : kFailed;
}

int walk_command(const Arguments& a, const Options& o, const char* command) {
  if (!one_menu(o, command)) return kUsage;
  char path[dos::kPathSize];
  if (!path_of(a, o.files[0], "MNU", path)) return kFailed;
  Tree tree = walk_tree(path);
  if (std::strcmp(command, "check") == 0) {
    platform::print_stdout(check_report(tree).c_str());
    return tree.errors ? kFailed : kDone;
  }
  platform::print_stdout((o.dot ? map_dot(tree) : map_text(tree)).c_str());
  return tree.menus[0].status == ReadStatus::kRead ? kDone : kFailed;
}

int partitions(const Arguments& a, const Options& o) {
  if (o.files.size() != 1) return usage_error("partitions takes one disk image");
  const char* image = a.host[o.files[0]];
  platform::image::ImageInfo info;
  std::string message;
  if (platform::image::describe_image(image, &info, &message) != platform::image::OpenError::kNone) {
    // The message names the host file; say it as it was typed.
    std::string said = message.rfind(image, 0) == 0 ? a.dos[o.files[0]] + message.substr(std::strlen(image)) : message;
    say(said);
    return kFailed;
  }
  platform::print_stdout(partition_list(a.dos[o.files[0]], info).c_str());
  return kDone;
}

}  // namespace

int run_zorvt(int argc, char** dos_argv, char** host_argv) {
  Arguments a{dos_argv, host_argv};
  if (argc < 2) return usage_error("a command is missing");
  const char* command = a.dos[1];
  if (std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0) {
    platform::print_stdout(kUsageText);
    return kDone;
  }
  if (std::strcmp(command, "--version") == 0) {
    platform::printf_stdout("zorvt (ZORVA) %s\n", zorva::kVersion);
    return kDone;
  }
  Options o;
  if (int rc = parse_options(argc, a, 2, o)) return rc;
  if (std::strcmp(command, "show") == 0) return show(a, o);
  if (std::strcmp(command, "build") == 0) return build(a, o);
  if (std::strcmp(command, "diff") == 0) return diff(a, o);
  if (std::strcmp(command, "check") == 0 || std::strcmp(command, "map") == 0) return walk_command(a, o, command);
  if (std::strcmp(command, "partitions") == 0) return partitions(a, o);
  return usage_error(std::string("unknown command '") + command + "'");
}

}  // namespace menutext
