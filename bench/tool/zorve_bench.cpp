// ZORVE beside `dialog --inputbox` (the reference, when it is installed),
// each run as a program on a pseudo-terminal of 80x25 (xterm-256color):
//
// - BM_FirstFrame: from the start of the process to the last byte of its
//   opening screen (counters: first_frame_bytes).
// - BM_BytesPerKey: bytes the terminal receives for each key typed at the
//   prompt: eight letters, then eight deletions of the last one (ZORVE's DEL
//   at the end of the text, the reference's Backspace). ZORVE is measured in
//   the full-screen layout and in the window layout, whose clock moves every
//   second; there each key is sent just after a tick, so that no tick falls
//   into a key's frame (counter: bytes_per_key; and bytes_per_tick).
// - BM_IdleCpu: processor time of the waiting program over 5 s, the clock
//   running for ZORVE (counter: cpu_percent of one core; the goal is under 1).
//
// - BM_FirstFrame/zorve_big_directory and BM_LoadOtherCase: ZORVE in a
//   directory of 100,000 files (half with long names, half 8.3, and MAIN.MNU
//   and MAIN2.MNU): the first frame, to compare with the one in examples/
//   (goal: within 1.2x), and the time from Return to the last byte of the
//   frame after "main" or "main2" is typed at the prompt (the files are
//   MAIN.MNU and MAIN2.MNU; the frame must show the title read), the first
//   time (goal: within 2x of one `ls -U` of the directory, measured beside
//   it: counter ls_ms) and the later times (counter later_ms; goal: under
//   5 ms).
//
// - BM_FirstFrameOnAnImage/KIND: ZORVE's first frame on drive A: mapped to
//   a disk image of each kind beside the same files in a host directory,
//   21 runs of each taken by turns (counters: image_ms and host_ms,
//   medians, and the median of the ratios of each run on the image to the
//   run on the host just after it; goal: within 1.2x). The example menus and
//   ZORVA.CNF (read with /H=A:\) are on a 20 MB FAT16 volume of 1,024-byte
//   sectors made by mkfs.fat: bare, and in HDI, NHD, HDD and THD by the
//   tests' image writer; and on a 2HD floppy volume in D88, NFD r0 and r1,
//   FDD and DIM. On $ZORVA_BENCH_DIR when it is set (/dev/shm), else /tmp.
//
// A frame is everything that arrives until the terminal has been quiet for
// a while; the programs run in examples/ (menu MAIN and the ZORVA.CNF the
// build put beside ZORVE), or in the big directory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kFrameQuietMs = 100;   // a frame has ended after this much silence
constexpr int kFirstFrameQuietMs = 30;  // shorter, so that a clock tick soon after is not taken in
constexpr int kTickQuietMs = 20;     // a clock tick is a few bytes at once
constexpr int kLongestWaitMs = 5000;  // for anything to arrive at all
constexpr double kIdleSeconds = 5.0;
constexpr int kTypedLetters = 8;

double now_seconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// One program on a pseudo-terminal.
class Session {
 public:
  // `drives`: the ZORVA_DRIVES of the program ("": none).
  Session(const std::vector<std::string>& argv, const char* glyphs, const std::string& dir = ZORVA_EXAMPLES_DIR,
          const std::string& drives = "") {
    winsize size = {25, 80, 0, 0};
    started_ = now_seconds();
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) exec_child(argv, glyphs, dir, drives);
    if (pid_ > 0) fcntl(master_, F_SETFL, O_NONBLOCK);
  }
  ~Session() { finish(); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  bool ok() const { return pid_ > 0; }
  double started() const { return started_; }
  double last_byte() const { return last_byte_; }

  // Everything that arrives until quiet_ms pass without a byte (waiting at
  // most kLongestWaitMs for the first one); its bytes stay in last_frame().
  size_t frame(int quiet_ms) {
    last_frame_.clear();
    size_t bytes = 0;
    for (int wait = kLongestWaitMs;; wait = quiet_ms) {
      size_t got = read_some(wait);
      if (got == 0) return bytes;
      bytes += got;
    }
  }
  const std::string& last_frame() const { return last_frame_; }
  // Drains the terminal for the given time.
  size_t drain_for(double seconds) {
    size_t bytes = 0;
    for (double end = now_seconds() + seconds; now_seconds() < end;) {
      bytes += read_some(static_cast<int>((end - now_seconds()) * 1000) + 1);
    }
    return bytes;
  }
  void send(const std::string& keys) {
    if (write(master_, keys.data(), keys.size()) < 0) return;
  }
  // Processor time used so far, in seconds.
  double cpu_seconds() const {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/schedstat", static_cast<int>(pid_));
    FILE* f = std::fopen(path, "r");
    unsigned long long ns = 0;
    if (f) {
      if (std::fscanf(f, "%llu", &ns) != 1) ns = 0;
      std::fclose(f);
    }
    return static_cast<double>(ns) / 1e9;
  }
  // Ends the program with its quit key, or a signal when it does not go.
  void finish(const std::string& quit_key = "") {
    if (pid_ <= 0) return;
    if (!quit_key.empty()) send(quit_key);
    for (int i = 0; i < 200; ++i) {
      drain_for(0.01);
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
    }
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    close(master_);
  }

 private:
  [[noreturn]] static void exec_child(const std::vector<std::string>& argv, const char* glyphs,
                                      const std::string& dir, const std::string& drives) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    if (drives.empty()) unsetenv("ZORVA_DRIVES");
    else setenv("ZORVA_DRIVES", drives.c_str(), 1);
    if (glyphs) setenv("ZORVA_GLYPHS", glyphs, 1);  // nobody answers the width question here
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }

  size_t read_some(int wait_ms) {
    pollfd p = {master_, POLLIN, 0};
    if (poll(&p, 1, wait_ms) <= 0) return 0;
    char buf[8192];
    ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return 0;
    last_byte_ = now_seconds();
    last_frame_.append(buf, static_cast<size_t>(n));
    return static_cast<size_t>(n);
  }

  pid_t pid_ = -1;
  int master_ = -1;
  double started_ = 0;
  double last_byte_ = 0;
  std::string last_frame_;
};

// A program under measurement: how it starts, quits, deletes a letter and
// whether a clock ticks on its screen.
struct Program {
  std::vector<std::string> argv;
  std::string dir;  // where it runs
  const char* glyphs;
  std::string quit;
  std::string clear;   // empties the field before typing
  std::string erase;   // deletes the last letter
  bool clock;
};

// A loaded menu starts the editor on its title: f3 there gives the prompt,
// where CLR (Shift+Home) empties the name field.
const std::string kF3 = "\x1b[13~";
const std::string kToPromptCleared = kF3 + "\x1b[1;2H" /* Shift+Home: CLR */;
const Program kZorveWindow = {{ZORVE_PROGRAM, "MAIN"}, ZORVA_EXAMPLES_DIR, "narrow", kF3, kToPromptCleared,
                              "\x1b[3~" /* Delete */, true};
const Program kZorveFull = {{ZORVE_PROGRAM, "/F", "MAIN"}, ZORVA_EXAMPLES_DIR, "narrow", kF3, kToPromptCleared, "\x1b[3~",
                            false};
const Program kDialog = {{"dialog", "--inputbox", "Menu file name", "8", "40", ""}, ZORVA_EXAMPLES_DIR, nullptr, "\x1b", "", "\x7f",
                         false};

void BM_FirstFrame(benchmark::State& state, const Program& program) {
  size_t bytes = 0;
  for (auto _ : state) {
    Session s(program.argv, program.glyphs, program.dir);
    if (!s.ok()) return state.SkipWithError("no pseudo-terminal");
    bytes = s.frame(kFirstFrameQuietMs);
    state.SetIterationTime(s.last_byte() - s.started());
    s.finish(program.quit);
  }
  state.counters["first_frame_bytes"] = static_cast<double>(bytes);
}

// Waits for the clock to move, so that the next second is far away.
size_t wait_for_tick(Session& s) {
  s.drain_for(kTickQuietMs / 1000.0);  // whatever is on its way
  return s.frame(kTickQuietMs);
}

void BM_BytesPerKey(benchmark::State& state, const Program& program) {
  std::vector<std::string> keys(kTypedLetters, "x");
  keys.insert(keys.end(), kTypedLetters, program.erase);
  double per_key = 0, per_tick = 0;
  for (auto _ : state) {
    Session s(program.argv, program.glyphs, program.dir);
    if (!s.ok()) return state.SkipWithError("no pseudo-terminal");
    s.frame(kFrameQuietMs);
    if (!program.clear.empty()) {
      s.send(program.clear);
      s.frame(kFrameQuietMs);
    }
    size_t total = 0, ticks = 0;
    for (const std::string& key : keys) {
      if (program.clock) ticks += wait_for_tick(s);
      s.send(key);
      total += s.frame(program.clock ? kTickQuietMs * 2 : kFrameQuietMs);
    }
    per_key = static_cast<double>(total) / static_cast<double>(keys.size());
    per_tick = program.clock ? static_cast<double>(ticks) / static_cast<double>(keys.size()) : 0;
    s.finish(program.quit);
  }
  state.counters["bytes_per_key"] = per_key;
  if (program.clock) state.counters["bytes_per_tick"] = per_tick;
}

void BM_IdleCpu(benchmark::State& state, const Program& program) {
  double percent = 0;
  for (auto _ : state) {
    Session s(program.argv, program.glyphs, program.dir);
    if (!s.ok()) return state.SkipWithError("no pseudo-terminal");
    s.frame(kFrameQuietMs);
    double cpu0 = s.cpu_seconds(), wall0 = now_seconds();
    s.drain_for(kIdleSeconds);
    percent = 100.0 * (s.cpu_seconds() - cpu0) / (now_seconds() - wall0);
    s.finish(program.quit);
  }
  state.counters["cpu_percent"] = percent;
}

// A directory of 100,000 files and the examples' MAIN.MNU, made once.
const std::string& big_directory() {
  static std::string dir;
  if (!dir.empty()) return dir;
  char pattern[] = "/tmp/zorva_bench_big_XXXXXX";
  if (!mkdtemp(pattern)) abort();
  dir = pattern;
  for (int i = 0; i < 50000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/DATA%05d.TXT", i);
    std::ofstream(dir + name);
    std::snprintf(name, sizeof name, "/DAT%05d.TXT", i);
    std::ofstream(dir + name);
  }
  for (const char* menu : {"/MAIN.MNU", "/MAIN2.MNU"}) {
    std::filesystem::copy_file(std::string(ZORVA_EXAMPLES_DIR) + menu, dir + menu);
  }
  std::atexit([] { std::filesystem::remove_all(dir); });
  return dir;
}

// Milliseconds of one `ls -U` of a directory, its output thrown away.
double ls_milliseconds(const std::string& dir) {
  double t0 = now_seconds();
  std::string command = "ls -U " + dir + " > /dev/null";
  if (std::system(command.c_str()) != 0) return 0;
  return (now_seconds() - t0) * 1000;
}

// A menu name typed at the prompt in small letters and Return, the first
// time and then four more: "main" and "main2" by turns (MAIN.MNU and
// MAIN2.MNU), so that each load changes the title and its frame shows that
// the menu was read.
void BM_LoadOtherCase(benchmark::State& state) {
  const std::string& dir = big_directory();
  struct Load {
    const char* typed;
    const char* title;  // in the frame, UTF-8
  };
  const Load kLoads[] = {{"main", "メインメニュー"}, {"main2", "ツールメニュー"}};
  double first = 0, later = 0, ls = 0;
  for (auto _ : state) {
    Session s({ZORVE_PROGRAM, "/F", "MAIN2"}, "narrow", dir);
    if (!s.ok()) return state.SkipWithError("no pseudo-terminal");
    s.frame(kFrameQuietMs);
    s.send(kToPromptCleared);
    s.frame(kFrameQuietMs);
    later = 0;
    for (int i = 0; i < 5; ++i) {
      const Load& load = kLoads[i % 2];
      s.send(load.typed);
      s.frame(kFrameQuietMs);
      double sent = now_seconds();
      s.send("\r");
      s.frame(kFrameQuietMs);
      double ms = (s.last_byte() - sent) * 1000;
      if (s.last_frame().find(load.title) == std::string::npos) return state.SkipWithError("the menu was not loaded");
      if (i == 0) first = ms; else later += ms / 4;
      s.send(kToPromptCleared);
      s.frame(kFrameQuietMs);
    }
    s.finish(kF3);
    ls = ls_milliseconds(dir);
    state.SetIterationTime(first / 1000);
  }
  state.counters["first_ms"] = first;
  state.counters["ls_ms"] = ls;
  state.counters["ratio"] = first / ls;
  state.counters["later_ms"] = later;
}

// The example menus and ZORVA.CNF in a disk image of each kind and in a
// host directory, made once (no images when mkfs.fat or mtools is missing).
struct ImageAndHost {
  std::vector<std::pair<std::string, std::string>> images;  // kind, file
  std::string host;
  std::string elsewhere;  // on no drive: ZORVE starts on A:
};

bool shell(const std::string& command) { return std::system(command.c_str()) == 0; }

const ImageAndHost& image_and_host() {
  static ImageAndHost d;
  if (!d.host.empty()) return d;
  const char* base = std::getenv("ZORVA_BENCH_DIR");
  std::string pattern = std::string(base ? base : "/tmp") + "/zorva_bench_image_XXXXXX";
  if (!mkdtemp(pattern.data())) abort();
  std::string dir = pattern;
  std::atexit([] { std::filesystem::remove_all(std::filesystem::path(image_and_host().host).parent_path()); });
  d.host = dir + "/host";
  d.elsewhere = dir + "/elsewhere";
  std::filesystem::create_directory(d.host);
  std::filesystem::create_directory(d.elsewhere);
  std::string files;
  for (const char* name : {"MAIN.MNU", "MAIN2.MNU", "MAIN3.MNU", "ZORVA.CNF"}) {
    std::filesystem::copy_file(std::string(ZORVA_EXAMPLES_DIR) + "/" + name, d.host + "/" + name);
    files += " '" + d.host + "/" + name + "'";
  }
  const std::string tools = "PATH=\"$PATH:/usr/sbin:/sbin\" MTOOLS_SKIP_CHECK=1 ";
  std::string disk = dir + "/main.img";
  std::string floppy = dir + "/floppy.vol";
  if (!shell(tools + "mkfs.fat -C -F 16 -S 1024 '" + disk + "' 20480 >/dev/null 2>&1 && " + tools + "mcopy -i '" + disk +
             "'" + files + " ::/ 2>/dev/null") ||
      !shell(tools + "mkfs.fat -C -F 12 -S 1024 -s 1 -r 192 -g 2/8 '" + floppy + "' 1232 >/dev/null 2>&1 && " + tools +
             "mcopy -i '" + floppy + "'" + files + " ::/ 2>/dev/null")) {
    return d;
  }
  d.images.emplace_back("bare", disk);
  const std::pair<const char*, const std::string*> kinds[] = {
      {"hdi", &disk}, {"nhd", &disk}, {"hdd", &disk}, {"thd", &disk}, {"d88", &floppy},
      {"nfd0", &floppy}, {"nfd1", &floppy}, {"fdd", &floppy}, {"dim", &floppy}};
  for (const auto& [kind, volume] : kinds) {
    std::string image = dir + "/image." + kind;
    if (shell(std::string(MAKE_TEST_IMAGE) + " '" + image + "' " + kind + " '" + *volume + "' >/dev/null")) {
      d.images.emplace_back(kind, image);
    }
  }
  return d;
}

double median_of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void BM_FirstFrameOnAnImage(benchmark::State& state, const std::string& image) {
  const ImageAndHost& d = image_and_host();
  std::vector<double> image_ms, host_ms;
  for (auto _ : state) {
    for (int run = 0; run < 21; ++run) {
      for (bool on_image : {true, false}) {
        Session s({ZORVE_PROGRAM, "/H=A:\\", "MAIN"}, "narrow", on_image ? d.elsewhere : d.host,
                  "A=" + (on_image ? image : d.host));
        if (!s.ok()) return state.SkipWithError("no pseudo-terminal");
        s.frame(kFirstFrameQuietMs);
        (on_image ? image_ms : host_ms).push_back((s.last_byte() - s.started()) * 1000);
        s.finish(kF3 + kF3);  // F3 to the prompt, F3 to quit
      }
    }
  }
  // Each run on the image beside the run on the host just after it, which
  // met the same load of the machine: the median of their ratios.
  std::vector<double> ratios;
  for (size_t i = 0; i < image_ms.size() && i < host_ms.size(); ++i) ratios.push_back(image_ms[i] / host_ms[i]);
  state.counters["image_ms"] = median_of(image_ms);
  state.counters["host_ms"] = median_of(host_ms);
  state.counters["ratio"] = median_of(ratios);
}

bool dialog_installed() {
  for (const char* dir : {"/usr/bin/", "/bin/", "/usr/local/bin/"}) {
    if (access((std::string(dir) + "dialog").c_str(), X_OK) == 0) return true;
  }
  return false;
}

void register_program(const char* name, const Program& program, bool idle) {
  std::string n = name;
  benchmark::RegisterBenchmark(("BM_FirstFrame/" + n).c_str(), BM_FirstFrame, program)
      ->Iterations(10)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("BM_BytesPerKey/" + n).c_str(), BM_BytesPerKey, program)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  if (idle) {
    benchmark::RegisterBenchmark(("BM_IdleCpu/" + n).c_str(), BM_IdleCpu, program)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  register_program("zorve_window", kZorveWindow, true);
  register_program("zorve_full_screen", kZorveFull, false);
  static Program big = kZorveFull;
  big.dir = big_directory();
  benchmark::RegisterBenchmark("BM_FirstFrame/zorve_full_screen_big_directory", BM_FirstFrame, big)
      ->Iterations(10)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_LoadOtherCase/zorve_big_directory", BM_LoadOtherCase)
      ->Iterations(3)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  const ImageAndHost& images = image_and_host();
  if (images.images.empty()) std::fprintf(stderr, "mkfs.fat or mtools is missing: no disk images\n");
  for (const auto& [kind, image] : images.images) {
    benchmark::RegisterBenchmark(("BM_FirstFrameOnAnImage/" + kind).c_str(), BM_FirstFrameOnAnImage, image)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  if (dialog_installed()) {
    register_program("dialog_inputbox", kDialog, true);
  } else {
    std::fprintf(stderr, "dialog is not installed: the reference is skipped\n");
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
