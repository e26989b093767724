// Fuzzing DOS paths: any bytes as a path, through the resolver and every
// kind of call that takes a path, on drives over a small temporary tree. No
// call may crash, write past a buffer or reach a host file outside the
// drives; what a call creates is removed again.
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "dos/directories.h"
#include "dos/file_names.h"
#include "fuzz/fuzz_drive.h"
#include "int21/dos.h"

namespace {

namespace pd = platform::dos;

std::string g_root;

void touch(const std::string& rel) {
  if (FILE* f = std::fopen((g_root + "/" + rel).c_str(), "w")) std::fclose(f);
}

// A tree with long names, aliases, a name without a CP932 form, kanji that
// end in 0x5C, a hidden and a read-only file; A: is all of it, B: a
// subdirectory, C: a directory that does not exist.
void make_tree() {
  g_root = fuzz_drive::make_scratch_dir("zorva-fuzz-");
  std::atexit([] { std::filesystem::remove_all(g_root); });
  for (const char* d : {"sub", "sub/deeper", "Long Name Dir", "\xe8\xa1\xa8", "snow\xe2\x98\x83"}) {
    mkdir((g_root + "/" + d).c_str(), 0777);
  }
  for (const char* f : {"MAIN.MNU", "main.mnu", "sub/File.txt", "Long Name Dir/x.txt", ".hidden", "ro.txt"}) touch(f);
  chmod((g_root + "/ro.txt").c_str(), 0444);
  std::string mapping = "A=" + g_root + ";B=" + g_root + "/sub;C=" + g_root + "/missing";
  pd::configure_drives(mapping.c_str(), (g_root + "/sub").c_str());
}

void check_host(const char* path) {
  char host[512];
  if (pd::host_path(path, host, sizeof host) == 0 && std::strncmp(host, g_root.c_str(), g_root.size()) != 0) {
    __builtin_trap();  // a path left the drives
  }
}

void searches(const char* path) {
  pd::FindRecord r;
  for (int i = 0, rc = pd::find_first(path, 0x37, &r); rc == 0 && i < 64; ++i) rc = pd::find_next(&r);
  pd::LfnFindRecord lr;
  int handle;
  if (pd::lfn_find_first(path, 0x37, 0, &lr, &handle) == 0) {
    for (int i = 0; i < 64 && pd::lfn_find_next(handle, &lr) == 0; ++i) {
    }
    pd::lfn_find_close(handle);
  }
}

// Creates what the path names and takes it away again.
void create_and_remove(const char* path) {
  int handle;
  if (pd::create_new(path, 0, &handle) == 0) {
    pd::close(handle);
    pd::remove(path);
  }
  if (pd::make_dir(path) == 0) pd::remove_dir(path);
}

void library_calls(const char* path) {
  char out[300];
  dos::short_path_name(out, sizeof out, path);
  dos::long_path_name(out, sizeof out, path);
  char small[16];
  dos::default_extension(small, sizeof small, path, "MNU");
  dos::replace_extension(out, sizeof out, path, "bak");
  dos::get_extension(small, sizeof small, path);
  char dir[80] = "A:\\SUB";
  dos::join_path(dir, sizeof dir, path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_root.empty()) make_tree();
  std::string path(reinterpret_cast<const char*>(data), size > 400 ? 400 : size);
  const char* p = path.c_str();
  check_host(p);
  int attributes;
  pd::get_attributes(p, &attributes);
  int handle;
  if (pd::open(p, pd::kRead, &handle) == 0) pd::close(handle);
  searches(p);
  create_and_remove(p);
  library_calls(p);
  if (pd::change_dir(p) == 0) pd::change_dir("A:\\SUB");
  return 0;
}
