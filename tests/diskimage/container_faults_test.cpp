// Containers whose files change shape when they are written (FDD appends
// sectors and points its map at them, HDD and THD grow) and D88, under a
// failure or a kill at every write and flush of the image and its journal:
// the next opener finds each call made whole or not at all, the file no
// longer than the calls made it, and the volume taken back out clean.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "diskimage/image_host.h"
#include "diskimage/image_volume.h"
#include "tests/support/crash_states.h"
#include "tests/support/floppy_fixture.h"
#include "tests/support/image_fixture.h"

namespace {

namespace img = platform::image;
using image_test::FloppyKind;
using image_test::FloppySpec;
using image_test::read_all;
using image_test::Scratch;
using image_test::write_all;

constexpr uint64_t kVolumeBytes = 2 * 1024 * 1024;
const std::string kOld(3000, 'o');
const std::string kNew(9000, 'N');
const std::string kMore(6000, 'm');

const FloppySpec kFloppy{FloppyKind::kFdd, 80, 2, 26, 512};

struct Kind {
  const char* name;
  // The image of a volume's bytes (into `path`), and the volume's bytes back from the image's.
  std::function<void(const Scratch&, const std::string& volume, const std::string& path)> wrap;
  std::function<std::string(const std::string& image)> unwrap;
};

FloppySpec floppy(FloppyKind kind) {
  FloppySpec shape = kFloppy;
  shape.kind = kind;
  return shape;
}

Kind floppy_kind(const char* name, FloppyKind kind) {
  return Kind{name,
              [kind](const Scratch&, const std::string& volume, const std::string& path) {
                image_test::put_file(path, image_test::floppy_image(image_test::file_bytes(volume), floppy(kind)));
              },
              [kind](const std::string& image) {
                return image_test::floppy_volume(image, floppy(kind)).substr(0, kVolumeBytes);
              }};
}

// A hard disk whose file ends in the middle of OLD.TXT's last cluster.
Kind short_disk(const char* name, image_test::Wrap wrap) {
  auto offset = std::make_shared<uint64_t>(0);
  return Kind{name,
              [wrap, offset](const Scratch&, const std::string& volume, const std::string& path) {
                image_test::DiskSpec disk{wrap, 512, 8, 17, {volume}, false};
                *offset = image_test::write_image(path, disk)[0];
                disk.file_bytes = *offset + image_test::metadata_bytes(path, *offset).size() + kOld.size();
                image_test::write_image(path, disk);
              },
              [offset](const std::string& image) {
                std::string v = image.size() > *offset ? image.substr(*offset, kVolumeBytes) : "";
                v.resize(kVolumeBytes, '\0');
                return v;
              }};
}

const std::vector<Kind>& kinds() {
  static const std::vector<Kind> all = {
      floppy_kind("FDD", FloppyKind::kFdd),
      floppy_kind("D88", FloppyKind::kD88),
      short_disk("HDD", image_test::Wrap::kHdd),
      short_disk("THD", image_test::Wrap::kThd),
  };
  return all;
}


// The calls, and what shows that each was made.
struct Step {
  std::function<int(img::Volume&)> run;
  std::function<bool(img::Volume&)> done;
};
const std::vector<Step>& steps() {
  static const std::vector<Step> all = {
      {[](img::Volume& v) { return write_all(v, "OLD.TXT", kNew); }, [](img::Volume& v) { return read_all(v, "OLD.TXT") == kNew; }},
      {[](img::Volume& v) { return write_all(v, "MORE.TXT", kMore); }, [](img::Volume& v) { return read_all(v, "MORE.TXT") == kMore; }},
      {[](img::Volume& v) { return v.make_dir("A DIRECTORY"); },
       [](img::Volume& v) {
         img::Entry e;
         return v.stat("A DIRECTORY", &e) == 0;
       }},
  };
  return all;
}

class ContainerFaults : public ::testing::TestWithParam<size_t> {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_REFEREES();
    const Kind& kind = kinds()[GetParam()];
    std::string volume = scratch_.path("volume");
    ASSERT_TRUE(image_test::make_volume(volume, {12, 512, kVolumeBytes, 1, 0, "FAULTS", "-g 2/26"}));
    image_test::put_file(scratch_.path("old"), kOld);
    image_test::mcopy_in(volume, 0, scratch_.path("old"), "::/OLD.TXT");
    image_ = scratch_.path("image");
    kind.wrap(scratch_, volume, image_);
    original_ = image_test::file_bytes(image_);
  }
  void TearDown() override { img::set_io_fault(img::IoFault()); }

  std::unique_ptr<img::Volume> open() { return image_test::open_image(image_); }
  void restore() {
    image_test::put_file(image_, original_);
    ::unlink((image_ + ".journal").c_str());
  }
  // How many steps show as made, each after the one before it; -1 when one shows without the one before.
  int made() {
    auto v = open();
    if (!v) return -1;
    std::string old = read_all(*v, "OLD.TXT");
    EXPECT_TRUE(old == kOld || old == kNew) << "OLD.TXT is torn";
    int n = 0;
    bool gap = false;
    for (const Step& s : steps()) {
      bool done = s.done(*v);
      if (done && gap) return -1;
      gap = gap || !done;
      n += done;
    }
    return n;
  }
  std::string fsck() { return image_test::fsck_volume(kinds()[GetParam()].unwrap(image_test::file_bytes(image_))); }

  Scratch scratch_;
  std::string image_;
  std::string original_;
};

TEST_P(ContainerFaults, AKillOrAFailureAtAnyWriteLeavesEachCallWholeOrNotAtAll) {
  // A clean run, the volume closed (its journal put into the image): the
  // operations it takes, and the size the file reaches.
  long before = img::io_operations();
  {
    auto v = open();
    for (const Step& s : steps()) ASSERT_EQ(s.run(*v), 0);
  }
  long operations = img::io_operations() - before;
  uint64_t final_size = image_test::file_bytes(image_).size();
  ASSERT_GT(operations, 10);
  for (bool kill : {true, false}) {
    for (long k = 0; k < operations; ++k) {
      SCOPED_TRACE(std::string(kill ? "killed" : "failed") + " at write or flush " + std::to_string(k));
      restore();
      pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        std::unique_ptr<img::Volume> v;
        std::string message;
        if (img::Volume::open(image_.c_str(), 0, &v, &message) != img::OpenError::kNone) ::_exit(2);
        img::set_io_fault({k, 5, kill, k % 2 == 0});
        for (const Step& s : steps()) {
          if (s.run(*v) != 0) break;  // a failed call ends the run, as a program stops at its error
        }
        v.reset();
        img::set_io_fault(img::IoFault());
        ::_exit(0);
      }
      int status;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(kill ? WIFSIGNALED(status) : WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      ASSERT_GE(made(), 0) << "a call shows without the one before it";
      // The file grows by what the calls made put into it, never more.
      uint64_t after = image_test::file_bytes(image_).size();
      EXPECT_GE(after, original_.size());
      EXPECT_LE(after, final_size);
      EXPECT_EQ(fsck(), "");
      EXPECT_FALSE(image_test::file_bytes(image_ + ".journal").size());
    }
  }
}

// What a power cut may leave of the image and its journal at every point
// of a run (tests/support/crash_states.h): opened again, each file is one
// of its versions (after the run said it was done, the last), and the
// volume taken back out is clean. FDD's appended sectors and their map
// entries, and the growth of HDD and THD files, come back together or not
// at all.
TEST_P(ContainerFaults, APowerCutAtAnyPointLeavesEachFileOldOrNew) {
  std::string before = image_test::file_bytes(image_);
  std::vector<img::HostChange> changes;
  size_t promised = 0;
  img::record_host_changes(&changes);
  {
    auto v = open();
    for (const Step& s : steps()) ASSERT_EQ(s.run(*v), 0);
  }
  promised = changes.size();
  img::record_host_changes(nullptr);
  std::string state = scratch_.path("state");
  int states = 0;
  image_test::for_each_crash_state(image_, before, changes, 4, [&](const image_test::CrashState& c) {
    SCOPED_TRACE("after change " + std::to_string(c.point) + " of " + std::to_string(changes.size()) + ", " + c.what);
    ++states;
    image_test::put_file(state, c.image);
    ::unlink((state + ".journal").c_str());
    if (c.journal) image_test::put_file(state + ".journal", c.journal_bytes);
    std::unique_ptr<img::Volume> v;
    std::string message;
    ASSERT_EQ(img::Volume::open(state.c_str(), 0, &v, &message), img::OpenError::kNone) << message;
    std::string old = read_all(*v, "OLD.TXT");
    std::string more = read_all(*v, "MORE.TXT");
    EXPECT_TRUE(old == kOld || old == kNew) << "OLD.TXT is neither old nor new";
    EXPECT_TRUE(more == "<missing>" || more == kMore) << "MORE.TXT is torn";
    if (c.point >= promised) {
      EXPECT_TRUE(old == kNew && more == kMore) << "the run's files are not as it left them";
    }
    v.reset();
    EXPECT_EQ(image_test::fsck_volume(kinds()[GetParam()].unwrap(image_test::file_bytes(state))), "");
  });
  EXPECT_GT(states, 20);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ContainerFaults, ::testing::Range<size_t>(0, 4),
                         [](const ::testing::TestParamInfo<size_t>& p) { return kinds()[p.param].name; });

}  // namespace
