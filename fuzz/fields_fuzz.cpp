// Fuzzing the line readers: any bytes split at any separator with any list
// size, taken apart into comma-separated fields with any number of
// buffers, and read from a file line by line with any line limit. Nothing
// may be written past a list or a buffer.
//
// Input layout: the separator byte, the list size, the field buffer count,
// the line limit, then the text.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/field_reader.h"
#include "dos/text_lines.h"
#include "dos/text_parts.h"
#include "fuzz/fuzz_drive.h"
#include "int21/clib.h"
#include "int21/dos.h"

namespace {

namespace clib = platform::clib;
namespace pd = platform::dos;

void split(const std::string& text, char separator, int max) {
  std::vector<char> copy(text.begin(), text.end());
  copy.push_back(0);
  std::vector<char*> list(static_cast<size_t>(max));
  int n = dos::split_at(copy.data(), list.data(), max, separator);
  int parts = n < 0 ? max : n;
  for (int i = 0; i < parts; ++i) {
    if (list[i] < copy.data() || list[i] >= copy.data() + copy.size()) __builtin_trap();
  }
  if (n >= 0 && list[n] != nullptr) __builtin_trap();
}

void fields(const std::string& text, int count) {
  std::vector<std::vector<char>> storage(static_cast<size_t>(count), std::vector<char>(text.size() + 1));
  std::vector<char*> buffers;
  for (auto& s : storage) buffers.push_back(s.data());
  std::vector<const char*> out(static_cast<size_t>(count));
  dos::split_fields(text.c_str(), buffers.data(), count, out.data());
}

// Writes the bytes to a file and reads it back as lines and as fields.
void read_file(const uint8_t* data, size_t size, int n, int count) {
  static std::string dir;
  if (dir.empty()) {
    dir = fuzz_drive::make_scratch_dir("zorva-fields-");
    std::atexit([] { std::filesystem::remove_all(dir); });
    pd::configure_drives(("A=" + dir).c_str(), dir.c_str());
  }
  int h;
  int done;
  if (pd::create("A:\\LINES.TXT", 0, &h) != 0) return;
  pd::write(h, data, static_cast<int>(size), &done);
  pd::close(h);
  clib::Stream* f = clib::fopen("A:\\LINES.TXT", "r");
  char line[dos::kLineBuffer];
  for (size_t i = 0; f && i <= size + 1 && dos::read_line(line, n, f); ++i) {
  }
  if (f) clib::fclose(f);
  std::vector<std::vector<char>> storage(static_cast<size_t>(count), std::vector<char>(static_cast<size_t>(n) + 1));
  std::vector<char*> buffers;
  for (auto& s : storage) buffers.push_back(s.data());
  f = clib::fopen("A:\\LINES.TXT", "rt");
  for (size_t i = 0; f && i <= size + 1 && dos::read_fields(f, n, buffers.data(), count) >= 0; ++i) {
  }
  if (f) clib::fclose(f);
  f = clib::fopen("A:\\LINES.TXT", "rt");
  for (size_t i = 0; f && i <= size + 1 && dos::read_whole_line_fields(f, n, buffers.data(), count) >= 0; ++i) {
    if (count > 0 && std::strlen(buffers[0]) + 1 > static_cast<size_t>(n)) __builtin_trap();  // within the room
  }
  if (f) clib::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  char separator = static_cast<char>(data[0]);
  int max = data[1] % 64;
  int count = data[2] % 6;
  int n = data[3] % 530;  // past 516 on purpose
  std::string text(reinterpret_cast<const char*>(data + 4), strnlen(reinterpret_cast<const char*>(data + 4), size - 4));
  if (text.size() > 1023) text.resize(1023);
  if (max > 0) split(text, separator, max);
  fields(text, count);
  read_file(data + 4, size - 4, n < 1 ? 1 : n, count);
  return 0;
}
