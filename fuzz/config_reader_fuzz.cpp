// Fuzzing the configuration reader and writer: any ZORVA.CNF gives settings
// in their ranges and bounded setting lines, labels and strings, and the
// file written from them has exactly its heading, setting and key lines.
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "config/config_file.h"
#include "fuzz/fuzz_drive.h"
#include "sjis/text.h"

using namespace config;

namespace {

void check_bounded() {
  fuzz_drive::check(setting_line_count >= 0 && setting_line_count <= kSettingLineMax);
  for (int i = 0; i < setting_line_count; ++i) fuzz_drive::check(std::strlen(setting_lines[i]) < kSettingLineSize);
  for (int k = 0; k < kKeyDefinitions; ++k) {
    fuzz_drive::check(std::strlen(key_labels[k]) < kKeyLabelSize);
    fuzz_drive::check(std::strlen(key_strings[k]) < kKeyStringSize);
  }
}

size_t line_feeds(const std::string& name) {
  std::ifstream in(fuzz_drive::root() + "/" + name, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_drive::start("ZORVA.CNF", data, size);
  sjis::copy_text(config_path, dos::kPathSize, "A:\\ZORVA.CNF");
  settings = Settings{};
  fuzz_drive::check(read_config() == 0);
  fuzz_drive::check(settings.retract_t <= 32767 && settings.alart_lim <= 1024000000u);
  read_key_definitions();
  check_bounded();
  fuzz_drive::check(write_config() == 0);
  // Two comment lines, the settings, two headings and twenty keys.
  fuzz_drive::check(line_feeds("ZORVA.CNF") == static_cast<size_t>(24 + setting_line_count));
  read_key_definitions();
  check_bounded();
  return 0;
}
