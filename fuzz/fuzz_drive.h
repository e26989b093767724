// The temporary drive of the file fuzz targets: drive A: mapped to a fresh
// host directory, the headless front end, and the input put into a file.
// The directory lies in memory (/dev/shm) where there is one, so that the
// flushes of replaced files cost the runs nothing.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "int21/dos.h"
#include "terminal/headless.h"

namespace fuzz_drive {

// A fresh directory "<base>/<name>XXXXXX" in memory when possible, else in /tmp.
inline std::string make_scratch_dir(const char* name) {
  for (const char* base : {"/dev/shm", "/tmp"}) {
    std::string pattern = std::string(base) + "/" + name + "XXXXXX";
    if (access(base, W_OK) == 0 && mkdtemp(pattern.data())) return pattern;
  }
  abort();
}

// Kept for the whole run (never destroyed, so that the exit handler that
// removes the directory can still use it).
inline const std::string& root() {
  static const std::string* dir = [] {
    auto* d = new std::string(make_scratch_dir("zorva_fuzz_"));
    std::string drives = "A=" + *d;
    if (platform::dos::configure_drives(drives.c_str(), d->c_str()) != 0) abort();
    atexit([] { std::filesystem::remove_all(root()); });
    return d;
  }();
  return *dir;
}

// Empties the drive, puts the input into name, resets the machine.
inline void start(const std::string& name, const uint8_t* data, size_t size) {
  for (const auto& e : std::filesystem::directory_iterator(root())) std::filesystem::remove_all(e.path());
  std::ofstream(root() + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(data), size);
  platform::headless::install();
}

inline size_t file_size(const std::string& name) {
  std::error_code ec;
  auto n = std::filesystem::file_size(root() + "/" + name, ec);
  return ec ? 0 : static_cast<size_t>(n);
}

// Stops the run with a crash that libFuzzer reports.
inline void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace fuzz_drive
