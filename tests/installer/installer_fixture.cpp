// The installer scenario fixture.
#include "tests/installer/installer_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include "cp932/cp932.h"
#include "installer/system_files.h"
#include "installer/zorvk.h"
#include "terminal/dos_keyboard.h"
#include "terminal/headless.h"
#include "tests/support/key_script.h"
#include "tests/support/screen_picture.h"

namespace installer_test {

namespace headless = platform::headless;

namespace {

// Prepares a temporary drive A: with generated system files and plays a scripted user against the
// installer. File contents and time stamps are computed from the file index alone, so a test can
// work out what a copied file must look like without reading the source. The idle hook does the
// driving: when the headless machine polls with nothing to do, it runs the next step's check and
// then types that step's keys. run() installs the script before it starts the installer and
// afterwards requires that no step is left.
std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.pop_back();
  return s;
}

std::tm local_tm(time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

// 1995-01-02 plus a day and some minutes per file, on an even second.
time_t file_stamp(int i) {
  // File 13 gets 15 January, 04:52:26, as the modulo wraps its hour. File 15 gets minute 60, which
  // mktime carries over to 17 January, 07:00:30.
  std::tm tm{};
  tm.tm_year = 95;
  tm.tm_mon = 0;
  tm.tm_mday = 2 + i;
  tm.tm_hour = 3 + i % 12;
  tm.tm_min = 4 * i;
  tm.tm_sec = 2 * i;
  // Minus one lets mktime decide whether summer time applies, so the local time read back is the
  // one set here.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

// Packs years since 1980 from bit 9, the month from bit 5 and the day below: 1995-01-02 is 15 << 9
// | 1 << 5 | 2 = 0x1E22.
uint16_t dos_date(const std::tm& tm) { return static_cast<uint16_t>((tm.tm_year - 80) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday); }
// DOS keeps seconds in steps of two; the even seconds of file_stamp() lose nothing by the halving.
uint16_t dos_time(const std::tm& tm) { return static_cast<uint16_t>(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2); }

}  // namespace

Step keys(std::string script) { return {nullptr, std::move(script)}; }
Step then(std::function<void()> check, std::string script) { return {std::move(check), std::move(script)}; }

std::string system_file_content(int i) {
  std::string name = installer::system_file_list[i];
  std::string text = "sample " + name + "\r\n";
  // One file larger than a copy buffer, so that it takes several reads.
  if (name == "ZORVA.EXE") {
    // The loop tests the size before each letter, so the text ends at exactly 40000 bytes, heading
    // included.
    for (int k = 0; text.size() < 40000; ++k) text += static_cast<char>('a' + k % 26);
  }
  return text;
}

uint16_t system_file_date(int i) { return dos_date(local_tm(file_stamp(i))); }
uint16_t system_file_time(int i) { return dos_time(local_tm(file_stamp(i))); }

void host_dos_time(const std::string& host_path, uint16_t* date, uint16_t* time) {
  struct stat st {};
  ::stat(host_path.c_str(), &st);
  std::tm tm = local_tm(st.st_mtime);
  *date = dos_date(tm);
  *time = dos_time(tm);
}

std::string utf8(const char* cp932) {
  std::string out;
  platform::cp932_to_utf8(cp932, std::char_traits<char>::length(cp932), out);
  return out;
}

void InstallerTest::SetUp() {
  put_system_files("SRC");
  dos_test::map_drives("A=" + disk.path(), disk.host("SRC"));
  headless::install();
}

// The hook captures the fixture, so it must be gone before the fixture is destroyed, even when a
// test called script() alone.
void InstallerTest::TearDown() { headless::on_idle(nullptr); }

void InstallerTest::put_system_files(const std::string& dir) const {
  for (int i = 0; i < installer::kSystemFileCount; ++i) {
    std::string rel = (dir.empty() ? "" : dir + "/") + installer::system_file_list[i];
    disk.make_file(rel, system_file_content(i));
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = file_stamp(i);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ::utimensat(AT_FDCWD, disk.host(rel).c_str(), times, 0);
  }
}

// A step runs at the second idle poll in a row, so that an ESC typed by the
// step before has been read as ESC alone.
void InstallerTest::script(std::vector<Step> steps) {
  steps_ = std::move(steps);
  next_ = 0;
  idle_ = 0;
  headless::on_idle([this] {
    // Once the steps have run out the counter stands still and later polls do nothing.
    if (next_ >= steps_.size() || ++idle_ < 2) return;
    idle_ = 0;
    // The index moves on before the check runs. The reference points into steps_, so a check must
    // not call script() itself.
    Step& s = steps_[next_++];
    if (s.check) s.check();
    test::keys(s.keys);
  });
}

void InstallerTest::expect_script_done() {
  // Steps are left when the installer returned earlier than the script expected; the screen text
  // shows where it stopped.
  EXPECT_EQ(next_, steps_.size()) << "steps left; the screen shows:\n" << headless::screen_text();
  headless::on_idle(nullptr);
}

int InstallerTest::run(std::vector<Step> steps) {
  script(std::move(steps));
  int status = installer::run_zorvk();
  expect_script_done();
  return status;
}

std::string message(int line) { return trimmed(test::picture(5, 19 + line, 74, 19 + line)); }
std::string key_help() { return trimmed(test::picture(0, 24, 79, 24)); }
std::string row(int r) { return trimmed(test::picture(0, r, 79, r)); }

}  // namespace installer_test
