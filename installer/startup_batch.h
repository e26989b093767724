// Rewriting the start-up batch file: the old file is kept under the backup
// name and read back line by line into the new one, with its PATH lines
// changed, followed by the lines that start the system.
#pragma once

#include <cstddef>

#include "platform/clib.h"

namespace installer {

// The backup name: the batch file's extension replaced by OLD, or by BAK
// when the batch file's extension is OLD already (it would be its own
// backup).
void backup_name(char* destination, size_t size, const char* batch_file);

// 0 done (the closing box acknowledged), -1 stopped by an error (reported).
int write_startup_batch();

// The two streams of a rewrite and what a failure must undo.
struct BatchRewrite {
  platform::clib::Stream* old_stream = nullptr;
  platform::clib::Stream* new_stream = nullptr;
  bool has_old = false;
  char backup_file[80] = {};
};

// Writes text to the new stream; on failure closes both streams, deletes
// the batch file, renames the backup back (so no backup remains), reports
// the failure and returns -1.
int write_batch_line(const char* text, BatchRewrite& rewrite);

}  // namespace installer
