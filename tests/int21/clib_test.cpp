// The DOS C library: text and binary streams (CR LF, Ctrl+Z), switching
// between reading and writing, errno with the DOS compilers' numbers and
// their texts, the io.h calls and the current directory.
#include "int21/clib.h"

#include <gtest/gtest.h>

#include <string>

#include "int21/dos.h"
#include "tests/support/temp_drives.h"

namespace {

namespace clib = platform::clib;
namespace dos = platform::dos;
using dos_test::TempDir;

// Exercises the library from both sides: a test writes through it and inspects the raw host bytes,
// or plants raw host bytes and reads them through it. Comparing text mode with binary mode on the
// same file shows which bytes the translation adds, drops or stops at. GoogleTest builds a new
// fixture for each test, so each one starts with its own directory mapped as A:.
class Clib : public ::testing::Test {
 protected:
  void SetUp() override { dos_test::map_drives("A=" + a.path(), a.path()); }
  std::string read_all(const char* path, const char* mode) {
    clib::Stream* s = clib::fopen(path, mode);
    // A fatal assertion cannot be used in a function that returns a value, so a failed open is
    // recorded here and the later lines check the pointer.
    EXPECT_NE(s, nullptr) << path;
    std::string out;
    char buf[600];
    while (s && clib::fgets(buf, sizeof buf, s)) out += buf;
    if (s) clib::fclose(s);
    return out;
  }
  TempDir a;
};

TEST_F(Clib, TextModeWritesAndReadsCrLf) {
  clib::Stream* s = clib::fopen("A:\\T.TXT", "w");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(clib::fputs("a\nb", s), 0);
  // The count is of the characters before translation: "42\n" is 3, although the file receives 4
  // bytes.
  EXPECT_EQ(clib::fprintf(s, "%d\n", 42), 3);
  EXPECT_EQ(clib::fputc('\n', s), '\n');
  ASSERT_EQ(clib::fclose(s), 0);
  EXPECT_EQ(a.content("T.TXT"), "a\r\nb42\r\n\r\n");
  EXPECT_EQ(read_all("A:\\T.TXT", "r"), "a\nb42\n\n");
  EXPECT_EQ(read_all("A:\\T.TXT", "rb"), "a\r\nb42\r\n\r\n");
}

TEST_F(Clib, TextModeStopsAtCtrlZAndKeepsLoneCr) {
  // The literal is split because the "a" of "after" is a hex digit and would otherwise become part
  // of the \x1a escape.
  a.make_file("Z.TXT", "x\r\ny\rz\x1a" "after");
  EXPECT_EQ(read_all("A:\\Z.TXT", "rt"), "x\ny\rz");
  EXPECT_EQ(read_all("A:\\Z.TXT", "rb"), "x\r\ny\rz\x1a" "after");
  clib::Stream* s = clib::fopen("A:\\Z.TXT", "r");
  char buf[16];
  while (clib::fgets(buf, sizeof buf, s)) {
  }
  // The end mark must look like a real end of file: feof is set and no error is reported, though
  // bytes follow it on the disk.
  EXPECT_EQ(clib::feof(s), 1);
  EXPECT_EQ(clib::ferror(s), 0);
  clib::fclose(s);
}

TEST_F(Clib, CrLfAcrossTheStreamBuffer) {
  // The CR is at offset 511 and the LF at 512, so a reader that fills 512 bytes at a time sees the
  // pair split over two fills.
  a.make_file("B.TXT", std::string(511, 'x') + "\r\ny\r\n");
  EXPECT_EQ(read_all("A:\\B.TXT", "r"), std::string(511, 'x') + "\ny\n");
}

TEST_F(Clib, AppendingCutsTheEndMark) {
  // Were the mark left in place, the appended line would lie behind it and a text-mode read would
  // never reach it.
  a.make_file("A.TXT", "old\r\n\x1a");
  clib::Stream* s = clib::fopen("A:\\A.TXT", "a");
  ASSERT_NE(s, nullptr);
  clib::fputs("new\n", s);
  clib::fclose(s);
  EXPECT_EQ(a.content("A.TXT"), "old\r\nnew\r\n");
}

TEST_F(Clib, ReadThenWriteInPlace) {
  a.make_file("R.BIN", "abcdef");
  clib::Stream* s = clib::fopen("A:\\R.BIN", "r+b");
  ASSERT_NE(s, nullptr);
  char two[2];
  ASSERT_EQ(clib::fread(two, 1, 2, s), 2u);
  // There is no seek between the read and the write, which standard C would require. The write
  // must land at offset 2, whatever was read ahead, and the next read must go on at offset 4.
  ASSERT_EQ(clib::fwrite("XY", 1, 2, s), 2u);
  char rest[8] = {};
  ASSERT_EQ(clib::fread(rest, 1, sizeof rest, s), 2u);
  EXPECT_STREQ(rest, "ef");
  clib::fclose(s);
  EXPECT_EQ(a.content("R.BIN"), "abXYef");
}

TEST_F(Clib, LongLinesComeInPieces) {
  a.make_file("L.TXT", "0123456789\r\n");
  clib::Stream* s = clib::fopen("A:\\L.TXT", "r");
  // Five bytes hold four characters and the terminating null, so the ten digits come as 4, 4 and
  // 2, the last with its newline.
  char buf[5];
  std::string pieces;
  while (clib::fgets(buf, sizeof buf, s)) pieces += std::string(buf) + "|";
  clib::fclose(s);
  EXPECT_EQ(pieces, "0123|4567|89\n|");
}

TEST_F(Clib, ErrnoOfFailedCalls) {
  a.make_file("RO.TXT");
  a.set_mode("RO.TXT", 0444);
  struct Case {
    const char* path;
    const char* mode;
    int err;
  } cases[] = {
      {"A:\\NOPE.TXT", "r", clib::kENOENT}, {"A:\\NOPE\\X.TXT", "w", clib::kENOENT},
      {"A:\\RO.TXT", "w", clib::kEACCES},   {"A:\\RO.TXT", "r+", clib::kEACCES},
      {"C:\\X", "r", clib::kENOENT},        {"A:\\X", "q", clib::kEINVAL},
      {"A:\\X", "rx", clib::kEINVAL},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that a number left by the case before cannot pass for this one.
    clib::errno_ref() = 0;
    EXPECT_EQ(clib::fopen(c.path, c.mode), nullptr) << c.path << " " << c.mode;
    EXPECT_EQ(clib::last_errno(), c.err) << c.path << " " << c.mode;
  }
  EXPECT_STREQ(clib::strerror_text(clib::kENOENT), "No such file or directory");
  EXPECT_STREQ(clib::strerror_text(clib::kEACCES), "Permission denied");
  EXPECT_STREQ(clib::strerror_text(99), "Unknown error");
  EXPECT_EQ(clib::errno_of_dos_error(dos::kWriteProtected), clib::kEACCES);
  EXPECT_EQ(clib::errno_of_dos_error(dos::kNotReady), clib::kEACCES);
  EXPECT_EQ(clib::errno_of_dos_error(dos::kNoMoreFiles), clib::kENOENT);
  EXPECT_EQ(clib::errno_of_dos_error(dos::kFileExists), clib::kEEXIST);
}

TEST_F(Clib, StreamsRunOut) {
  a.make_file("S.TXT");
  std::vector<clib::Stream*> open;
  while (clib::Stream* s = clib::fopen("A:\\S.TXT", "rb")) open.push_back(s);
  EXPECT_LE(open.size(), 20u);
  // Checked before the streams are closed, since those calls could change errno.
  EXPECT_TRUE(clib::last_errno() == clib::kEMFILE) << clib::last_errno();
  for (clib::Stream* s : open) clib::fclose(s);
}

TEST_F(Clib, IoCallsAndCurrentDirectory) {
  int h = clib::creat("A:\\IO.BIN");
  ASSERT_GE(h, 0);
  EXPECT_EQ(clib::write(h, "abc", 3), 3);
  EXPECT_EQ(clib::lseek(h, 1, 0), 1);
  EXPECT_EQ(clib::close(h), 0);
  // The handle is already closed, so this must fail with EBADF and not succeed quietly.
  EXPECT_EQ(clib::close(h), -1);
  EXPECT_EQ(clib::last_errno(), clib::kEBADF);
  h = clib::open("A:\\IO.BIN", 0);
  char buf[4] = {};
  EXPECT_EQ(clib::read(h, buf, 3), 3);
  clib::close(h);
  EXPECT_EQ(clib::open("A:\\NONE", 0), -1);
  EXPECT_EQ(clib::last_errno(), clib::kENOENT);
  a.make_dir("Sub Dir");
  ASSERT_EQ(dos::change_dir("A:\\SUB DIR"), 0);
  char cwd[81];
  ASSERT_NE(clib::getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_STREQ(cwd, "A:\\SUBDIR~1");
  // "A:\SUBDIR~1" needs 12 bytes with its null; a buffer of 5 gives ERANGE instead of a cut path.
  EXPECT_EQ(clib::getcwd(cwd, 5), nullptr);
  EXPECT_EQ(clib::last_errno(), clib::kERANGE);
  // Drives count from 1 here, so 3 is C:, which the fixture does not map.
  EXPECT_EQ(clib::getdcwd(3, cwd, sizeof cwd), nullptr);
  dos::FindRecord r;
  // Unlike open(), this returns the DOS error itself, and sets errno as well.
  EXPECT_EQ(clib::find_first("A:\\*.XYZ", 0, &r), dos::kNoMoreFiles);
  EXPECT_EQ(clib::last_errno(), clib::kENOENT);
}

}  // namespace
