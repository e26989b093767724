// A text file read line by line in Shift-JIS, whether it was written in
// Shift-JIS or in UTF-8 (cp932/text_encoding.h says how the two are told
// apart). A UTF-8 file's characters are stored as the keyboard stores them,
// its byte-order mark is skipped, and a character without a Shift-JIS code
// becomes "?". A line longer than the caller's limit is cut after its last
// whole character and the rest of it is skipped. For each line the reader
// tells its number, whether it was cut and how many characters of what was
// kept were replaced, so that the caller can say so.
#pragma once

#include "cp932/text_encoding.h"
#include "int21/clib.h"

namespace dos {

struct TextReader {
  platform::clib::Stream* file = nullptr;
  bool utf8 = false;
  int line = 0;      // the number of the last line read, from 1
  bool cut = false;  // the last line was longer than the limit
  int replaced = 0;  // characters of the last line stored as "?"
  platform::Utf8Converter converter{'?'};
};

// Reads the file first to tell its encoding (a Shift-JIS file only until
// that is plain), then opens it for the lines. 0, or -1 when it does not
// open (errno says why).
int open_text_reader(const char* path, TextReader* reader);
void close_text_reader(TextReader* reader);

// The next line without its line end, at most n - 1 bytes (n at least 3);
// false at the end of the file (the destination unchanged).
bool read_text_line(TextReader* reader, char* destination, int n);

}  // namespace dos
