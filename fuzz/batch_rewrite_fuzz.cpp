// Fuzzing the start-up batch rewrite: any old batch file (the first byte
// chooses whether there is a RAM disk) is kept whole as the backup, and the
// new file is written through to the menu runtime's line.
#include <cstring>
#include <string>

#include "fuzz/fuzz_drive.h"
#include "installer/install_form.h"
#include "installer/startup_batch.h"
#include "terminal/dos_keyboard.h"
#include "terminal/headless.h"

namespace {

std::string read_file(const std::string& name) {
  std::ifstream in(fuzz_drive::root() + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 4000) return 0;
  fuzz_drive::start("AUTOEXEC.BAT", data + 1, size - 1);
  installer::set_form_defaults();
  if (data[0] & 1) installer::install_form.ram_disk_dir[0] = 0;
  // Enter at the closing box.
  platform::headless::on_idle([] {
    const uint8_t enter = 0x0D;
    platform::type_bytes(&enter, 1);
  });
  fuzz_drive::check(installer::write_startup_batch() == 0);
  platform::headless::on_idle(nullptr);
  fuzz_drive::check(read_file("AUTOEXEC.OLD") == std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  std::string written = read_file("AUTOEXEC.BAT");
  const std::string last = data[0] & 1 ? "ZORVA A:\\MAIN /S\r\n" : "ZORVA A:\\MAIN /H=A:\\ZORVA /S\r\n";
  fuzz_drive::check(written.size() >= last.size() && written.compare(written.size() - last.size(), last.size(), last) == 0);
  return 0;
}
