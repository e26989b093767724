// Rewriting the start-up batch file: the old file is kept under the backup
// name and read back line by line into the new one, with its PATH lines
// changed, followed by the lines that start the system.
#pragma once

#include <cstddef>

#include "int21/clib.h"

namespace installer {

// The backup name: the batch file's extension replaced by OLD, or by BAK
// when the batch file's extension is OLD already (it would be its own
// backup); when a file or directory of that name is there, the first free
// one of OL1-OL9, O10-O99 (BA1 ... B99). False when all are taken
// (destination: the OLD or BAK name).
bool backup_name(char* destination, size_t size, const char* batch_file);

// 0 done (the closing box acknowledged), -1 stopped by an error (reported).
int write_startup_batch();

// The two streams of a rewrite and what a failure must undo.
struct BatchRewrite {
  platform::clib::Stream* old_stream = nullptr;
  platform::clib::Stream* new_stream = nullptr;
  bool has_old = false;
  char backup_file[80] = {};
};

// Writes text to the new stream; on failure closes the old stream, drops
// the new one (the old batch file stays as it was), removes the backup this
// run made, reports the failure and returns -1.
int write_batch_line(const char* text, BatchRewrite& rewrite);

}  // namespace installer
