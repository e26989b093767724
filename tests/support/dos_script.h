// One script of the DOS calls that the programs make, on drive A: (B:
// another drive), each result a line of its log: run on a host directory
// and on an image drive, the two logs must be the same. The tests of image
// drives of every kind share it.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "int21/dos.h"

namespace dos_script {

namespace dos = platform::dos;

// Returns the error of the create, or else the result of the close. The write's own result is not
// looked at: a later get of the same path shows in the log what was stored.
inline int put(const char* path, const std::string& bytes) {
  int h, done;
  if (int rc = dos::create(path, 0, &h)) return rc;
  dos::write(h, bytes.data(), static_cast<int>(bytes.size()), &done);
  return dos::close(h);
}

// Any failure to open reads as "<missing>", whatever the error code. One read of at most 256 bytes
// is enough for the script's short texts.
inline std::string get(const char* path) {
  int h, done;
  if (dos::open(path, dos::kRead, &h) != 0) return "<missing>";
  char buffer[256];
  dos::read(h, buffer, sizeof buffer, &done);
  dos::close(h);
  return std::string(buffer, static_cast<size_t>(done));
}

// Sorted, because a host directory and an image may list the same entries in different orders.
// Each entry is its name, a "/" for a directory, and its size, as in "MENU.MNU 5;".
inline std::string found(const char* pattern, int attributes) {
  std::vector<std::string> names;
  dos::FindRecord r;
  for (int rc = dos::find_first(pattern, attributes, &r); rc == 0; rc = dos::find_next(&r)) {
    names.push_back(std::string(r.name) + ((r.attribute & dos::kDirectory) ? "/" : "") + " " + std::to_string(r.size));
  }
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& n : names) out += n + ";";
  return out;
}

inline std::string long_found(const char* pattern) {
  std::vector<std::string> names;
  dos::LfnFindRecord r;
  int search;
  if (dos::lfn_find_first(pattern, 0x37, 0, &r, &search) != 0) return "<none>";
  // The first find has already filled r, so its name is taken before the next one is asked for.
  do names.push_back(std::string(r.long_name) + "|" + r.short_name);
  while (dos::lfn_find_next(search, &r) == 0);
  // The search handle stays open until it is closed here. A failed first find returns earlier and
  // has none to close.
  dos::lfn_find_close(search);
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& n : names) out += n + ";";
  return out;
}

// An error comes back as its code in angle brackets, so that it cannot be taken for a directory's
// name. The root may well be an empty string.
inline std::string current(int drive, bool long_names) {
  char out[261];
  int rc = long_names ? dos::lfn_get_current_dir(drive, out) : dos::get_current_dir(drive, out);
  return rc ? "<" + std::to_string(rc) + ">" : out;
}

// The DOS calls of the programs on drive A: (B: another drive), each result
// as a line of the log.
inline std::vector<std::string> run_script() {
  // The steps build on each other: each works on the files, names and current directory that the
  // earlier ones left, so moving or dropping one changes the lines after it.
  std::vector<std::string> log;
  auto note = [&](const std::string& what, const std::string& result) { log.push_back(what + " = " + result); };
  auto rc = [&](const std::string& what, int r) { note(what, std::to_string(r)); };
  int h, done;
  rc("md SUB", dos::make_dir("A:\\SUB"));
  rc("md SUB again", dos::make_dir("A:\\SUB"));
  rc("md in a missing dir", dos::make_dir("A:\\NOPE\\SUB"));
  rc("create MENU.MNU", put("A:\\SUB\\MENU.MNU", "hello"));
  rc("create a long name", put("A:\\SUB\\Long File Name.txt", "long"));
  rc("md a long name", dos::make_dir("A:\\SUB\\Deep Directory"));
  note("read by its alias", get("A:\\SUB\\LONGFI~1.TXT"));
  note("read in other case", get("a:\\sub\\long file name.TXT"));
  rc("create new over a file", dos::create_new("A:\\SUB\\MENU.MNU", 0, &h));
  rc("create a directory's name", dos::create("A:\\SUB\\DEEPDI~1", 0, &h));
  rc("open a directory", dos::open("A:\\SUB", dos::kRead, &h));
  rc("open a missing file", dos::open("A:\\SUB\\NONE.TXT", dos::kRead, &h));
  rc("cd SUB", dos::change_dir("A:\\SUB"));
  note("cwd", current(1, false));
  // No drive in the path, so the script must be started with A: as the current drive.
  rc("cd a long name", dos::change_dir("Deep Directory"));
  note("cwd", current(0, false));
  note("long cwd", current(0, true));
  // Two levels up from SUB\Deep Directory is the root, which the next step then tries to leave.
  rc("cd ..\\..", dos::change_dir("..\\.."));
  rc("cd above the root", dos::change_dir(".."));
  rc("cd a missing dir", dos::change_dir("A:\\NOPE"));
  rc("cd a file", dos::change_dir("A:\\SUB\\MENU.MNU"));
  // Without a backslash after the colon the path is relative to A:'s current directory, which is
  // the root again if the failed changes above left it alone.
  rc("cd SUB again", dos::change_dir("A:SUB"));
  note("relative read", get("MENU.MNU"));
  // SUB has to be the current directory for this step and the next, so both come before the change
  // back to the root.
  rc("rd the current dir", dos::remove_dir("A:\\SUB"));
  rc("rename the current dir", dos::rename("A:\\SUB", "A:\\OTHER"));
  rc("cd root", dos::change_dir("A:\\"));
  note("search *.*", found("A:\\SUB\\*.*", dos::kDirectory));
  note("search *.MNU", found("A:\\SUB\\*.MNU", 0));
  note("search one name", found("A:\\SUB\\long file name.txt", 0));
  // DEEP* fits only the directory, and the attributes do not ask for directories.
  note("search a dir without asking", found("A:\\SUB\\DEEP*", 0));
  dos::FindRecord r;
  note("search a missing dir", std::to_string(dos::find_first("A:\\NOPE\\*.*", 0, &r)));
  note("long search *.txt", long_found("A:\\SUB\\*.txt"));
  note("long search by alias", long_found("A:\\SUB\\LONGFI~1.TXT"));
  note("same file", std::to_string(dos::same_file("A:\\SUB\\LONGFI~1.TXT", "a:\\Sub\\Long File Name.txt")));
  note("not the same file", std::to_string(dos::same_file("A:\\SUB\\MENU.MNU", "A:\\SUB\\LONGFI~1.TXT")));
  rc("rename", dos::rename("A:\\SUB\\MENU.MNU", "A:\\SUB\\MAIN.MNU"));
  // The target is the alias of the long-named file made above, so the name is already taken.
  rc("rename over a file", dos::rename("A:\\SUB\\MAIN.MNU", "A:\\SUB\\LONGFI~1.TXT"));
  rc("rename to another drive", dos::rename("A:\\SUB\\MAIN.MNU", "B:\\MAIN.MNU"));
  rc("move to the root", dos::rename("A:\\SUB\\MAIN.MNU", "A:\\MAIN.MNU"));
  note("moved", get("A:\\MAIN.MNU"));
  rc("read-only", dos::set_attributes("A:\\MAIN.MNU", dos::kReadOnly));
  int attributes = -1;
  rc("attributes", dos::get_attributes("A:\\MAIN.MNU", &attributes));
  // Only this bit goes to the log; other attribute bits may differ between a host file and an
  // image's entry.
  note("read-only bit", std::to_string(attributes & dos::kReadOnly));
  rc("open read-only for writing", dos::open("A:\\MAIN.MNU", dos::kReadWrite, &h));
  rc("create over read-only", dos::create("A:\\MAIN.MNU", 0, &h));
  rc("delete read-only", dos::remove("A:\\MAIN.MNU"));
  // The read-only bit must go before the file can be opened for writing below.
  rc("writable again", dos::set_attributes("A:\\MAIN.MNU", 0));
  // Writing in place: a gap reads as zeros; a write of 0 bytes cuts the file.
  rc("open for writing", dos::open("A:\\MAIN.MNU", dos::kReadWrite, &h));
  long at;
  // The file holds the 5 bytes of "hello". Writing one byte at 8 makes it 9 long with zeros at 5
  // to 7; the write of 0 bytes at 7 then cuts it to 7, "hello" and two zeros.
  dos::seek(h, 8, dos::kFromStart, &at);
  dos::write(h, "!", 1, &done);
  dos::seek(h, 7, dos::kFromStart, &at);
  dos::write(h, nullptr, 0, &done);
  dos::close(h);
  // The length 7 is given because a plain literal would end at its first NUL. Any other content is
  // logged as it was read.
  note("written in place", get("A:\\MAIN.MNU") == std::string("hello\0\0", 7) ? "hello00" : get("A:\\MAIN.MNU"));
  // A created file takes its name at its close, with the time set through its handle.
  rc("create", dos::create("A:\\SUB\\TIMED.TXT", 0, &h));
  note("before its close", get("A:\\SUB\\TIMED.TXT"));
  dos::write(h, "timed", 5, &done);
  // Date first, then time, both in the packed DOS form: 15593 and 21135, the two numbers the
  // search below should log. Seconds are kept in units of two, so 15 stands for 30.
  rc("set time", dos::set_file_time(h, (30 << 9) | (7 << 5) | 9, (10 << 11) | (20 << 5) | 15));
  rc("close", dos::close(h));
  rc("find it", dos::find_first("A:\\SUB\\TIMED.TXT", 0, &r));
  note("its time", std::to_string(r.date) + " " + std::to_string(r.time));
  rc("create to abandon", dos::create("A:\\SUB\\GONE.TXT", 0, &h));
  dos::write(h, "gone", 4, &done);
  rc("abandon", dos::abandon(h));
  note("abandoned", get("A:\\SUB\\GONE.TXT"));
  rc("delete", dos::remove("A:\\SUB\\LONGFI~1.TXT"));
  // The same file as in the step before, now by its long name.
  rc("delete again", dos::remove("A:\\SUB\\Long File Name.txt"));
  // SUB still holds TIMED.TXT and Deep Directory here.
  rc("rd a full dir", dos::remove_dir("A:\\SUB"));
  rc("rd", dos::remove_dir("A:\\SUB\\Deep Directory"));
  rc("invalid handle", dos::close(3));
  dos::FreeSpace space;
  // Only a yes or no is logged, since the amount of free space differs from one drive to another.
  note("free space", std::to_string(dos::free_space(1, &space) == 0 && space.available_clusters > 0));
  return log;
}

}  // namespace dos_script
