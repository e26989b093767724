// Text lines in Shift-JIS from a Shift-JIS or a UTF-8 file, one character
// at a time, so that a cut never falls inside one.
#include "dos/text_reader.h"

#include <cstring>

#include "cp932/cp932.h"
#include "sjis/text.h"

namespace dos {

namespace {

namespace clib = platform::clib;

constexpr int kGuessPiece = 16384;
constexpr char kCtrlZ = 0x1A;

// The line being built: whole characters while they fit, and none after
// the first that does not.
struct LineBuilder {
  char* out;
  int limit;
  int length = 0;
  bool cut = false;
  bool add(const char* character, int n) {
    if (cut || length + n > limit) {
      cut = true;
      return false;
    }
    std::memcpy(out + length, character, static_cast<size_t>(n));
    length += n;
    return true;
  }
};

bool is_lead(int b) { return sjis::is_lead_byte(static_cast<uint8_t>(b)); }

// A Shift-JIS character from c on: a lead byte takes the next byte unless
// the line or the file ends there. Returns the byte after it.
int take_sjis(TextReader* r, int c, LineBuilder& line) {
  char character[2] = {static_cast<char>(c), 0};
  if (!is_lead(c)) {
    line.add(character, 1);
    return clib::fgetc(r->file);
  }
  int trail = clib::fgetc(r->file);
  if (trail < 0 || trail == '\n') {
    line.add(character, 1);
    return trail;
  }
  character[1] = static_cast<char>(trail);
  line.add(character, 2);
  return clib::fgetc(r->file);
}

// What the converter gave for a byte, character by character; the first
// `replacements` of them stand for characters without a code.
void keep_converted(TextReader* r, const char* bytes, int n, int replacements, LineBuilder& line) {
  for (int at = 0, k = 0; at < n; ++k) {
    int length = at + 1 < n && is_lead(bytes[at]) ? 2 : 1;
    if (line.add(bytes + at, length) && k < replacements) ++r->replaced;
    at += length;
  }
}

int take_utf8(TextReader* r, int c, LineBuilder& line) {
  int before = r->converter.replaced();
  char bytes[3];
  int n = r->converter.take(static_cast<uint8_t>(c), bytes);
  keep_converted(r, bytes, n, r->converter.replaced() - before, line);
  return clib::fgetc(r->file);
}

// Reads the file in large pieces, up to a Ctrl+Z as text mode does, or
// until it is plainly Shift-JIS.
bool guess_utf8(const char* path, bool* bom) {
  int handle = clib::open(path, platform::dos::kRead);
  if (handle < 0) return false;
  platform::TextEncodingGuess guess;
  char piece[kGuessPiece];
  for (int n; !guess.settled() && (n = clib::read(handle, piece, sizeof piece)) > 0;) {
    const void* end = std::memchr(piece, kCtrlZ, static_cast<size_t>(n));
    guess.feed(piece, end ? static_cast<size_t>(static_cast<const char*>(end) - piece) : static_cast<size_t>(n));
    if (end) break;
  }
  clib::close(handle);
  *bom = guess.has_bom();
  return guess.is_utf8();
}

}  // namespace

int open_text_reader(const char* path, TextReader* reader) {
  *reader = TextReader{};
  bool bom = false;
  reader->utf8 = guess_utf8(path, &bom);
  reader->file = clib::fopen(path, "r");
  if (!reader->file) return -1;
  for (int i = 0; bom && i < 3; ++i) clib::fgetc(reader->file);
  return 0;
}

void close_text_reader(TextReader* reader) {
  if (reader->file) clib::fclose(reader->file);
  reader->file = nullptr;
}

bool read_text_line(TextReader* reader, char* destination, int n) {
  if (n < 3 || !reader->file) return false;
  int c = clib::fgetc(reader->file);
  if (c < 0) return false;
  ++reader->line;
  reader->replaced = 0;
  LineBuilder line{destination, n - 1};
  while (c >= 0 && c != '\n') c = reader->utf8 ? take_utf8(reader, c, line) : take_sjis(reader, c, line);
  if (reader->utf8) {
    char bytes[1];
    int before = reader->converter.replaced();
    int k = reader->converter.finish(bytes);
    keep_converted(reader, bytes, k, reader->converter.replaced() - before, line);
  }
  if (line.length > 0 && destination[line.length - 1] == '\r') --line.length;
  destination[line.length] = 0;
  reader->cut = line.cut;
  return true;
}

}  // namespace dos
