// Power cuts and other programs: the image and its journal as a power cut
// may leave them at every point of a run (tests/support/crash_states.h),
// each then opened again and checked with our reader and fsck.fat; stale
// and foreign journals; another program writing an image that is open; a
// chmod while a program runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "diskimage/image_host.h"
#include "diskimage/image_volume.h"
#include "int21/dos.h"
#include "tests/support/crash_states.h"
#include "tests/support/image_fixture.h"

namespace {

namespace dos = platform::dos;
namespace img = platform::image;
using image_test::read_all;
using image_test::Scratch;
using image_test::write_all;

constexpr const char* kMissing = "<missing>";

std::string pattern(size_t n, int seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 5 + seed) % 26);
  return s;
}

std::unique_ptr<img::Volume> open_volume(const std::string& path, std::string* message = nullptr) {
  std::unique_ptr<img::Volume> v;
  std::string why;
  img::OpenError e = img::Volume::open(path.c_str(), 0, &v, &why);
  if (message) *message = why;
  return e == img::OpenError::kNone ? std::move(v) : nullptr;
}

// A run recorded: the image before it, every change of its host files, and
// the points from which the run had said its files were done.
struct Recording {
  std::string before;
  std::vector<img::HostChange> changes;
  std::vector<size_t> promises;
};

// What each file must be in a state: one of its versions (kMissing for none).
using Versions = std::map<std::string, std::vector<std::string>>;

class PowerCut : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_REFEREES();
    image_ = scratch_.path("disk.img");
    // FAT12, 512-byte sectors of one cluster each: a small volume, filled
    // but for OLD.TXT, whose clusters are then the only ones a new file can take.
    ASSERT_TRUE(image_test::make_volume(image_, {12, 512, 360 * 1024, 1, 0, "", ""}));
    image_test::put_file(scratch_.path("old"), kOld);
    image_test::mcopy_in(image_, 0, scratch_.path("old"), "::/OLD.TXT");
    auto v = open_volume(image_);
    ASSERT_TRUE(v);
    uint32_t spc, bps, free, total;
    ASSERT_EQ(v->free_space(&spc, &bps, &free, &total), 0);
    v.reset();
    image_test::put_file(scratch_.path("filler"), std::string(size_t{free} * 512, 'F'));
    image_test::mcopy_in(image_, 0, scratch_.path("filler"), "::/FILLER.BIN");
    ASSERT_EQ(image_test::fsck_problems(image_, 0, 360 * 1024), "");
  }
  void TearDown() override { img::record_host_changes(nullptr); }

  // Runs `work` with its changes recorded; `work` calls promise() where the
  // program would say that its files are done.
  Recording record(const std::function<void(const std::function<void()>& promise)>& work) {
    Recording r;
    r.before = image_test::file_bytes(image_);
    img::record_host_changes(&r.changes);
    work([&r] { r.promises.push_back(r.changes.size()); });
    img::record_host_changes(nullptr);
    return r;
  }

  // Every state of a recording, opened and checked: fsck.fat finds nothing,
  // each file is one of its versions (after a promise, the last one), and
  // no state leaves the drive not ready.
  void check_states(const Recording& r, const Versions& versions) {
    std::string state = scratch_.path("state.img");
    int states = 0;
    image_test::for_each_crash_state(image_, r.before, r.changes, 6, [&](const image_test::CrashState& s) {
      SCOPED_TRACE("after change " + std::to_string(s.point) + " of " + std::to_string(r.changes.size()) + ", " + s.what);
      ++states;
      image_test::put_file(state, s.image);
      ::unlink((state + ".journal").c_str());
      if (s.journal) image_test::put_file(state + ".journal", s.journal_bytes);
      std::string message;
      auto v = open_volume(state, &message);
      ASSERT_TRUE(v) << message;
      bool promised = false;
      for (size_t p : r.promises) promised |= s.point >= p;
      for (const auto& [name, allowed] : versions) {
        std::string now = read_all(*v, name);
        bool known = false;
        for (const std::string& a : allowed) known |= now == a;
        EXPECT_TRUE(known) << name << " is none of its versions (" << now.size() << " bytes)";
        if (promised) {
          EXPECT_TRUE(now == allowed.back()) << name << " is not as promised";
        }
      }
      v.reset();
      EXPECT_EQ(image_test::fsck_problems(state, 0, s.image.size()), "");
    });
    EXPECT_GT(states, 20);
  }

  static const std::string kOld;
  static const std::string kNew;
  Scratch scratch_;
  std::string image_;
};

const std::string PowerCut::kOld = pattern(6000, 1);
const std::string PowerCut::kNew = pattern(6000, 2);

// Finding 1: a call frees OLD.TXT's clusters and commits; the next writes a
// new file, which can only go where OLD.TXT was. Until the first call is on
// the disk, those clusters must keep OLD.TXT's bytes.
TEST_F(PowerCut, ClustersFreedByACommittedCallAreNotWrittenBeforeItIsDurable) {
  Recording r = record([&](const std::function<void()>& promise) {
    auto v = open_volume(image_);
    ASSERT_TRUE(v);
    ASSERT_EQ(v->remove("OLD.TXT"), 0);
    ASSERT_EQ(write_all(*v, "NEW.TXT", kNew), 0);
    v.reset();
    promise();
  });
  check_states(r, {{"OLD.TXT", {kOld, kMissing}}, {"NEW.TXT", {kMissing, kNew}}});
}

// Finding 2: the same across two programs, one after the other: the first
// removes OLD.TXT and exits, the second writes NEW.TXT.
TEST_F(PowerCut, ClustersFreedByAnEarlierProgramAreNotWrittenBeforeItsChangeIsDurable) {
  Recording r = record([&](const std::function<void()>& promise) {
    {
      auto v = open_volume(image_);
      ASSERT_TRUE(v);
      ASSERT_EQ(v->remove("OLD.TXT"), 0);
    }
    auto v = open_volume(image_);
    ASSERT_TRUE(v);
    ASSERT_EQ(write_all(*v, "NEW.TXT", kNew), 0);
    v.reset();
    promise();
  });
  check_states(r, {{"OLD.TXT", {kOld, kMissing}}, {"NEW.TXT", {kMissing, kNew}}});
}

// Finding 3: several calls in one run, every journal write cut at 512-byte
// boundaries: no state takes part of a committed call back (fsck.fat would
// find the FATs differ), and the calls come back in order.
TEST_F(PowerCut, AJournalWriteTornAtASectorBoundaryNeverUndoesPartOfACall) {
  Recording r = record([&](const std::function<void()>& promise) {
    auto v = open_volume(image_);
    ASSERT_TRUE(v);
    ASSERT_EQ(v->remove("FILLER.BIN"), 0);
    ASSERT_EQ(write_all(*v, "OLD.TXT", kNew), 0);
    ASSERT_EQ(v->make_dir("A Long Directory Name"), 0);
    ASSERT_EQ(write_all(*v, "A Long Directory Name\\Second.txt", kNew + kNew), 0);
    v.reset();
    promise();
  });
  check_states(r, {{"OLD.TXT", {kOld, kNew}}, {"A Long Directory Name\\Second.txt", {kMissing, kNew + kNew}}});
}

// Finding 6: a save that the program reported done (it waited for the user,
// or exited) stays done whatever a power cut after that leaves.
TEST_F(PowerCut, ASaveReportedDoneSurvivesAPowerCut) {
  Recording r = record([&](const std::function<void()>& promise) {
    auto v = open_volume(image_);
    ASSERT_TRUE(v);
    ASSERT_EQ(v->remove("FILLER.BIN"), 0);
    ASSERT_EQ(write_all(*v, "OLD.TXT", kNew), 0);
    img::sync_images();  // the program waits for the user: "saved"
    promise();
    uint32_t done;
    int f;
    ASSERT_EQ(v->open_file("OLD.TXT", img::kModeRead, &f), 0);  // it goes on reading
    char b[16];
    ASSERT_EQ(v->read(f, b, sizeof b, &done), 0);
    ASSERT_EQ(v->close(f), 0);
  });
  check_states(r, {{"OLD.TXT", {kOld, kNew}}});
}

// Leaves a journal that holds a committed call, as a program killed before
// its checkpoint does (the image itself untouched).
void leave_journal(const std::string& image, const std::function<void(img::Volume&)>& call) {
  pid_t child = ::fork();
  if (child == 0) {
    auto v = open_volume(image);
    if (!v) ::_exit(2);
    call(*v);
    ::_exit(0);  // no close: no checkpoint
  }
  int status = 0;
  ::waitpid(child, &status, 0);
}

// Finding 4: a journal whose size reached the disk but not its bytes holds
// nothing: the drive is ready, and the journal goes.
TEST_F(PowerCut, AJournalOfZerosHoldsNothing) {
  std::string before = image_test::file_bytes(image_);
  for (size_t size : {size_t{10}, size_t{48}, size_t{4096}}) {
    SCOPED_TRACE(std::to_string(size) + " zeros");
    image_test::put_file(image_ + ".journal", std::string(size, '\0'));
    std::string message;
    auto v = open_volume(image_, &message);
    ASSERT_TRUE(v) << message;
    EXPECT_EQ(read_all(*v, "OLD.TXT"), kOld);
    v.reset();
    EXPECT_FALSE(image_test::file_bytes(image_ + ".journal").size());
    EXPECT_TRUE(image_test::file_bytes(image_) == before);
  }
}

// Finding 7: a journal left by a killed program is not put back over what
// another tool wrote since: the drive is not ready, the message names both
// files, and nothing changes until the user moves the journal away.
TEST_F(PowerCut, AStaleJournalIsNotPutBackOverAnotherToolsChanges) {
  leave_journal(image_, [](img::Volume& v) { v.remove("OLD.TXT"); });
  ASSERT_GT(image_test::file_bytes(image_ + ".journal").size(), 48u);
  image_test::put_file(scratch_.path("other"), "written by another tool");
  image_test::run("mdel -i " + image_test::quote(image_) + " ::/FILLER.BIN");
  image_test::mcopy_in(image_, 0, scratch_.path("other"), "::/OTHER.TXT");
  std::string changed = image_test::file_bytes(image_);
  std::string journal = image_test::file_bytes(image_ + ".journal");
  std::string message;
  EXPECT_FALSE(open_volume(image_, &message));
  EXPECT_NE(message.find(image_ + ": changed by another program"), std::string::npos) << message;
  EXPECT_NE(message.find(image_ + ".journal"), std::string::npos) << message;
  EXPECT_TRUE(image_test::file_bytes(image_) == changed);
  EXPECT_TRUE(image_test::file_bytes(image_ + ".journal") == journal);
  ::rename((image_ + ".journal").c_str(), scratch_.path("kept").c_str());
  auto v = open_volume(image_);
  ASSERT_TRUE(v);
  EXPECT_EQ(read_all(*v, "OTHER.TXT"), "written by another tool");
  EXPECT_EQ(read_all(*v, "OLD.TXT"), kOld);
  v.reset();
  EXPECT_EQ(image_test::fsck_problems(image_, 0, changed.size()), "");

  // Without another tool, the same journal is put back.
  leave_journal(image_, [](img::Volume& v2) { v2.remove("OTHER.TXT"); });
  v = open_volume(image_);
  ASSERT_TRUE(v);
  EXPECT_EQ(read_all(*v, "OTHER.TXT"), kMissing);
}

// Finding 8: another program writes the image while ours has it open
// between two calls (as mtools does while ZORVE waits for a key): our next
// save works on what the image holds now, and keeps the other's file.
TEST_F(PowerCut, AnotherProgramWritingAnOpenImageKeepsItsChanges) {
  auto v = open_volume(image_);
  ASSERT_TRUE(v);
  ASSERT_EQ(v->remove("FILLER.BIN"), 0);
  ASSERT_EQ(write_all(*v, "MINE.TXT", "mine, first"), 0);
  EXPECT_EQ(read_all(*v, "OLD.TXT"), kOld);  // the root directory and the FAT in the cache
  img::sync_images();  // the program waits for the user
  std::string big = pattern(200 * 1024, 7);
  image_test::put_file(scratch_.path("big"), big);
  image_test::mcopy_in(image_, 0, scratch_.path("big"), "::/BIG.BIN");
  ASSERT_EQ(write_all(*v, "MINE.TXT", "mine, second"), 0);
  ASSERT_EQ(write_all(*v, "MORE.TXT", pattern(20000, 3)), 0);
  EXPECT_TRUE(read_all(*v, "BIG.BIN") == big);
  v.reset();
  EXPECT_TRUE(image_test::mtype(image_, 0, "::/BIG.BIN") == big);
  EXPECT_EQ(image_test::mtype(image_, 0, "::/MINE.TXT"), "mine, second");
  EXPECT_EQ(image_test::fsck_problems(image_, 0, 360 * 1024), "");

  // A change that another program makes while ours still holds committed
  // sectors that are not in the image yet cannot be merged: the drive is
  // not ready, and neither the image nor the journal is written.
  v = open_volume(image_);
  ASSERT_TRUE(v);
  ASSERT_EQ(v->remove("MORE.TXT"), 0);
  image_test::run("mdel -i " + image_test::quote(image_) + " ::/BIG.BIN");
  std::string theirs = image_test::file_bytes(image_);
  EXPECT_EQ(write_all(*v, "MINE.TXT", "mine, third"), dos::kNotReady);
  v.reset();
  EXPECT_TRUE(image_test::file_bytes(image_) == theirs);
  EXPECT_GT(image_test::file_bytes(image_ + ".journal").size(), 48u);
}

// Finding 9: a FIFO (or anything but a plain file) in the journal's place
// never makes a program wait: the drive is not ready and says why.
TEST_F(PowerCut, AFifoInTheJournalsPlaceDoesNotHang) {
  ASSERT_EQ(::mkfifo((image_ + ".journal").c_str(), 0644), 0);
  pid_t child = ::fork();
  if (child == 0) {
    std::string message;
    auto v = open_volume(image_, &message);
    ::_exit(!v && message.find("not a regular file") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  auto start = std::chrono::steady_clock::now();
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      FAIL() << "the open waited for the FIFO";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Finding 10: write protection follows the image file's mode while the
// program runs: a chmod 644 lets the retry of a refused write through.
TEST_F(PowerCut, WriteProtectionIsDecidedAgainAfterAChmod) {
  ASSERT_EQ(::chmod(image_.c_str(), 0444), 0);
  auto v = open_volume(image_);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->remove("FILLER.BIN"), dos::kWriteProtected);
  ASSERT_EQ(::chmod(image_.c_str(), 0644), 0);
  EXPECT_EQ(v->remove("FILLER.BIN"), 0);  // the retry
  EXPECT_EQ(write_all(*v, "NEW.TXT", "written after the chmod"), 0);
  EXPECT_FALSE(image_test::others_may_lock(image_));  // the lock is an exclusive one now
  ASSERT_EQ(::chmod(image_.c_str(), 0444), 0);
  EXPECT_EQ(v->remove("NEW.TXT"), dos::kWriteProtected);
  v.reset();
  ::chmod(image_.c_str(), 0644);
  EXPECT_EQ(image_test::mtype(image_, 0, "::/NEW.TXT"), "written after the chmod");
}

}  // namespace
