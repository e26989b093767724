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
#include "int21/dos.h"
#include "int21/host_arguments.h"
#include "menufile/menu_image.h"
#include "menufile/menu_io.h"
#include "menutext/menu_build.h"
#include "menutext/menu_diff.h"
#include "menutext/menu_files.h"
#include "menutext/menu_merge.h"
#include "menutext/partition_list.h"
#include "menutext/path_texts.h"
#include "menutext/text_form_reader.h"
#include "menutext/text_form_writer.h"
#include "menutext/tree_check.h"
#include "menutext/tree_map.h"
#include "menutext/tree_walk.h"
#include "sjis/text.h"
#include "terminal/host_streams.h"
#include "terminal/session.h"
#include "zorva/version.h"

namespace menutext {

namespace {

using menufile::MenuModel;

// These double as success flags inside the program: parse_options returns kDone, which is 0, to
// let the command run. In diff the meanings shift: kFailed says that the menus differ, and kUsage
// also covers a menu that cannot be read.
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
    "  build --check [--sjis] TEXT     check a text and write nothing\n"
    "  diff MENU1 MENU2                compare two menus field by field\n"
    "  merge BASE OURS THEIRS          merge three versions field by field into\n"
    "                                  OURS (a merge driver for git)\n"
    "  check MENU                      check the tree of menus from MENU\n"
    "  map [--dot] MENU                draw the tree (Graphviz with --dot)\n"
    "  partitions IMAGE                list the partitions of a disk image (a\n"
    "                                  host file), for ZORVA_DRIVES=A=IMAGE#N\n"
    "\n"
    "  --sjis     the text is in Shift-JIS instead of UTF-8\n"
    "  --no-name  leave out the menu's name (for git's textconv)\n"
    "  -o, --output=MENU  the menu file that build writes (- standard output)\n"
    "  --check    build checks the text and writes nothing\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "MENU and TEXT are host paths, or DOS paths (A:\\MAIN) on the drives of\n"
    "ZORVA_DRIVES; .MNU is added to a menu name without an extension; - is\n"
    "standard input (standard output for -o).\n"
    "Exit status: 0 done (diff: the same; check: no errors), 1 diff: the\n"
    "menus differ, check: errors found, merge: conflicts, others: failed;\n"
    "2 bad usage (also a file that is no menu).\n";

// Two parallel argument lists: index i is the same argument in both. Options are recognised in the
// dos form; the host form goes along wherever a path is resolved.
struct Arguments {
  char** dos;
  char** host;
};

struct Options {
  bool sjis = false;
  bool no_name = false;
  bool dot = false;
  bool check = false;
  // Set together or not at all; a null output_dos means that -o was not given. Both point into the
  // argument lists and own nothing.
  const char* output_dos = nullptr;  // -o's menu file, in both forms
  const char* output_host = nullptr;
  // Indices into Arguments rather than strings, so that both forms of each file stay within reach.
  std::vector<int> files;
};

// A file named on the command line: a DOS path, or a host stream ("-" for
// standard input or output, a device, a pipe), which is read or written
// whole and never through a drive.
struct FileArg {
  char dos[dos::kPathSize] = {};
  const char* host = nullptr;  // the argument as the host gave it
  bool stream = false;
  bool given_as_host = false;  // a host path, not a DOS path
  bool output = false;         // written, not read ("-": standard output)
  std::string host_named;      // the host path that messages name
};

// Messages go to standard error, which keeps a document, report or map on standard output free of
// them when it is redirected.
void say(const std::string& message) { platform::print_stderr(("zorvt: " + message + "\n").c_str()); }

// Returns kUsage so that a caller can report and leave in one statement.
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
    } else if (std::strcmp(arg, "--check") == 0) {
      o.check = true;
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

// How messages name a file: its DOS path, and the host path where the
// user gave one (the DOS path may be on a drive of its own).
std::string named(const FileArg& f) {
  if (f.stream && std::strcmp(f.host, "-") == 0) return f.output ? "standard output" : "standard input";
  if (f.stream) return f.host;
  std::string out = f.dos;
  if (!f.given_as_host) return out;
  if (!f.host_named.empty()) return out + " (" + f.host_named + ")";
  char host[dos::kPathSize * 3];
  if (platform::dos::host_path_for_message(f.dos, host, sizeof host) == 0) out += std::string(" (") + host + ")";
  return out;
}

// The file of an argument; an error message when there is none.
bool file_of(const char* dos_arg, const char* host_arg, const char* extension, FileArg& f) {
  f.host = host_arg;
  f.given_as_host = !sjis::starts_with_drive(dos_arg);
  if (f.given_as_host && platform::is_host_stream(host_arg)) {
    f.stream = true;
    return true;
  }
  if (dos_path_of_argument(dos_arg, host_arg, extension, f.dos, sizeof f.dos) == 0) {
    if (!f.given_as_host) return true;
    f.host_named = platform::dos::host_path_of_argument(host_arg);
    bool has_extension = std::strchr(last_part(host_arg), '.') != nullptr;
    if (extension && !has_extension) f.host_named += std::string(".") + extension;
    return true;
  }
  say(std::string(dos_arg) + ": not a file (a directory, or a path too long for DOS)");
  return false;
}
bool file_of(const Arguments& a, int i, const char* extension, FileArg& f) {
  return file_of(a.dos[i], a.host[i], extension, f);
}

// Why a file cannot be reached, where the host says more than DOS: the
// drive is not ready (its directory is missing), a loop of symbolic links,
// a directory on the path that is a file.
std::string reason_for(const FileArg& f, const std::string& dos_reason) {
  int drive = (f.dos[0] | 0x20) - 'a';
  const char* not_ready = f.stream || f.dos[1] != ':' ? "" : platform::dos::drive_message(drive);
  if (*not_ready) return std::string(1, f.dos[0]) + ": is not ready: " + not_ready;
  if (!f.given_as_host || !f.host) return dos_reason;
  const char* fault = platform::dos::host_path_fault(platform::dos::host_path_of_argument(f.host));
  return fault ? fault : dos_reason;
}

// Reads a menu; an error message when it cannot be read (or is no menu).
bool read_menu(const FileArg& f, MenuModel& m, MenuRead& r) {
  if (f.stream) {
    std::string bytes;
    if (int err = platform::read_host_stream(f.host, sizeof r.bytes * 16, bytes)) {
      say(named(f) + ": " + platform::host_error_text(err));
      return false;
    }
    read_menu_bytes(bytes, m, r);
  } else {
    read_menu_file(f.dos, m, r);
  }
  if (r.status == ReadStatus::kRead) return true;
  std::string reason = read_failure_text(r);
  say(named(f) + ": " + (r.status == ReadStatus::kNotMenu ? reason : reason_for(f, reason)));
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

// The status of usage_error is dropped here, so a caller that gets false must return kUsage
// itself.
bool one_menu(const Options& o, const char* command) {
  if (o.files.size() == 1) return true;
  usage_error(std::string(command) + " takes one menu file");
  return false;
}

// The status of a menu that cannot be read: a text that is no menu is a
// wrong argument, as for diff.
int unread_status(const MenuRead& r) { return r.status == ReadStatus::kNotMenu ? kUsage : kFailed; }

// --- the commands ---------------------------------------------------------------

int show(const Arguments& a, const Options& o) {
  if (!one_menu(o, "show")) return kUsage;
  FileArg f;
  auto m = std::make_unique<MenuModel>();
  auto r = std::make_unique<MenuRead>();
  if (!file_of(a, o.files[0], "MNU", f)) return kFailed;
  if (!read_menu(f, *m, *r)) return unread_status(*r);
  write_document(text_form(*r, *m, f.dos, !o.no_name && !f.stream), o.sjis);
  return kDone;
}

// The text of a text file as UTF-8; an error message when it cannot be had.
bool read_text(const FileArg& f, bool sjis, std::string& utf8) {
  std::string bytes;
  int err = f.stream ? platform::read_host_stream(f.host, kTextMax, bytes) : read_text_file(f.dos, kTextMax, bytes);
  if (err) {
    std::string reason = f.stream ? platform::host_error_text(err) : platform::clib::error_text(err);
    say(named(f) + ": " + reason_for(f, reason));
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
  say(named(f) + ":" + std::to_string(line) + ": a byte that Shift-JIS text cannot hold");
  return false;
}

// Whether a menu name is a file name alone (no drive, no directory).
bool bare_name(const std::string& name) {
  return std::string(last_part(name.c_str())) == name;
}

// Where build writes: -o's file, or the menu that the text names beside
// the text (a name alone: a text must not write elsewhere on the disk).
bool destination(const Options& o, const FileArg& text, const MenuText& t, FileArg& out) {
  out.output = true;
  if (o.output_dos) return file_of(o.output_dos, o.output_host, "MNU", out);
  if (t.name.empty()) {
    say(named(text) + ": the text names no menu; give -o MENU");
    return false;
  }
  if (!bare_name(t.name)) {
    say(named(text) + ": the name " + t.name + " holds a drive or a directory; give -o MENU to write there");
    return false;
  }
  if (text.stream) {
    say(named(text) + ": a text from a stream is written only with -o MENU");
    return false;
  }
  out.given_as_host = text.given_as_host;  // named by its host path (out.host stays null)
  std::string path = full_path(directory_of(text.dos), t.name.c_str());
  if (dos::default_extension(out.dos, dos::kPathSize, path.c_str(), "MNU") >= 0) return true;
  say(named(text) + ": the name is too long");
  return false;
}

// Writes the built menu into a stream (no backup: a stream keeps no file).
int write_menu_stream(MenuModel& m, const FileArg& out) {
  auto image = std::make_unique<menufile::MenuFile>();
  int n = menufile::saved_image(m, *image);
  if (n < 0) {
    say(named(out) + ": the texts need more pieces than a menu file holds");
    return kFailed;
  }
  if (int err = platform::write_host_stream(out.host, reinterpret_cast<const char*>(image.get()), static_cast<size_t>(n))) {
    say(named(out) + ": " + platform::host_error_text(err));
    return kFailed;
  }
  return kDone;
}

// Saves a model over a menu file (or into a stream).
int save_over(MenuModel& m, const FileArg& out, menufile::Backup backup = menufile::Backup::kKeep) {
  if (out.stream) return write_menu_stream(m, out);
  menufile::SaveResult saved = menufile::save_menu_file(m, out.dos, backup);
  if (!saved.ok()) {
    say(named(out) + ": " + failure_text(saved));
    return kFailed;
  }
  return kDone;
}

int build(const Arguments& a, const Options& o) {
  if (o.files.size() != 1) return usage_error("build takes one text file");
  FileArg text;
  std::string utf8;
  if (!file_of(a, o.files[0], nullptr, text) || !read_text(text, o.sjis, utf8)) return kFailed;
  auto t = std::make_unique<MenuText>();
  auto m = std::make_unique<MenuModel>();
  TextError err;
  if (read_text_form(utf8, *t, err) != 0 || build_model(*t, *m, err) != 0) {
    say(named(text) + ":" + std::to_string(err.line) + ": " + err.reason);
    return kFailed;
  }
  if (o.check) return kDone;
  FileArg out;
  if (!destination(o, text, *t, out)) return kFailed;
  return save_over(*m, out);
}

struct LoadedMenu {
  FileArg file;
  std::unique_ptr<MenuModel> model = std::make_unique<MenuModel>();
  std::unique_ptr<MenuRead> read = std::make_unique<MenuRead>();
};

// Reads the menus of the command's files, in order.
bool load_menus(const Arguments& a, const Options& o, std::vector<LoadedMenu>& menus) {
  menus.resize(o.files.size());
  for (size_t i = 0; i < o.files.size(); ++i) {
    LoadedMenu& l = menus[i];
    if (!file_of(a, o.files[i], "MNU", l.file) || !read_menu(l.file, *l.model, *l.read)) return false;
  }
  return true;
}

// diff: the menus are the same exactly when their text forms without the
// name are (so that diff and git's textconv never disagree).
int diff(const Arguments& a, const Options& o) {
  if (o.files.size() != 2) return usage_error("diff takes two menu files");
  std::vector<LoadedMenu> menus;
  if (!load_menus(a, o, menus)) return kUsage;
  LoadedMenu& x = menus[0];
  LoadedMenu& y = menus[1];
  std::string text_x = text_form(*x.read, *x.model, x.file.dos, false);
  std::string text_y = text_form(*y.read, *y.model, y.file.dos, false);
  std::vector<std::string> lines = menu_differences(*x.read, *x.model, *y.read, *y.model);
  if (text_x == text_y) return kDone;
  if (lines.empty()) lines.push_back("the files differ in what their texts note (a damaged file, an old layout)");
  for (const std::string& line : lines) platform::print_stdout((line + "\n").c_str());
  return kFailed;
}

// merge BASE OURS THEIRS: the merged menu over OURS; with conflicts, OURS
// stays as it was and the conflicting fields are told.
int merge(const Arguments& a, const Options& o) {
  if (o.files.size() != 3) return usage_error("merge takes three menu files: BASE OURS THEIRS");
  std::vector<LoadedMenu> menus;
  if (!load_menus(a, o, menus)) return kFailed;
  if (menus[1].file.stream) return usage_error("merge writes over OURS, which must be a file");
  MenuVersion v[3];
  for (int i = 0; i < 3; ++i) v[i] = version_of(*menus[i].model, menus[i].read->layout);
  MenuVersion merged;
  std::vector<std::string> conflicts = merge_menus(v[0], v[1], v[2], merged);
  if (!conflicts.empty()) {
    for (const std::string& line : conflicts) platform::print_stdout(("conflict: " + line + "\n").c_str());
    return kFailed;
  }
  if (same_version(merged, v[1])) return kDone;
  auto m = std::make_unique<MenuModel>();
  model_of(merged.fields, merged.kept, *m);
  // Whole or not at all, but without a backup: git keeps every version, and
  // OURS is its own temporary copy, whose backup would only be left behind
  // in the work tree.
  return save_over(*m, menus[1].file, menufile::Backup::kNone);
}

int walk_command(const Arguments& a, const Options& o, const char* command) {
  if (!one_menu(o, command)) return kUsage;
  FileArg f;
  if (!file_of(a, o.files[0], "MNU", f)) return kFailed;
  if (f.stream) return usage_error(std::string(command) + " walks menus on a drive, not a stream");
  Tree tree = walk_tree(f.dos);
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
  if (std::strcmp(command, "merge") == 0) return merge(a, o);
  if (std::strcmp(command, "check") == 0 || std::strcmp(command, "map") == 0) return walk_command(a, o, command);
  if (std::strcmp(command, "partitions") == 0) return partitions(a, o);
  return usage_error(std::string("unknown command '") + command + "'");
}

}  // namespace menutext
