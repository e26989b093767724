// Host failures as DOS sees them: critical errors reach the installed
// handler with their code and device word, other failures are plain codes.
#include "int21/dos_errors.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "int21/dos.h"

namespace {

namespace dos = platform::dos;

int g_code = -1;
int g_word = -1;
void record(int code, int word) {
  g_code = code;
  g_word = word;
}

TEST(DosErrors, HostFailuresToDosErrors) {
  dos::set_critical_handler(record);
  struct Case {
    int host;
    dos::Access access;
    int error;
    int critical;  // -1: none
  } cases[] = {
      {EROFS, dos::Access::Write, dos::kWriteProtected, dos::kCriticalWriteProtect},
      {EIO, dos::Access::Read, dos::kReadFault, dos::kCriticalReadFault},
      {EIO, dos::Access::Write, dos::kWriteFault, dos::kCriticalWriteFault},
      {ENOENT, dos::Access::Read, dos::kFileNotFound, -1},
      {EACCES, dos::Access::Write, dos::kAccessDenied, -1},
      {EMFILE, dos::Access::Read, dos::kTooManyOpenFiles, -1},
      {EXDEV, dos::Access::Write, dos::kNotSameDevice, -1},
      {ENOTEMPTY, dos::Access::Write, dos::kAccessDenied, -1},
  };
  for (const Case& c : cases) {
    g_code = g_word = -1;
    EXPECT_EQ(dos::fail_host(c.host, 2, c.access), c.error) << c.host;
    EXPECT_EQ(dos::extended_error(), c.error) << c.host;
    EXPECT_EQ(g_code, c.critical) << c.host;
    if (c.critical >= 0) {
      EXPECT_EQ(g_word & 0xFF, 2);  // drive C:
      EXPECT_EQ((g_word >> 8) & 1, c.access == dos::Access::Write ? 1 : 0);
    }
  }
  dos::set_critical_handler(nullptr);
  EXPECT_EQ(dos::fail_host(EROFS, 0, dos::Access::Write), dos::kWriteProtected);  // no handler: the call still fails
}

}  // namespace
