// The C library's buffered streams over DOS handles.
//
// Text mode writes CR LF for '\n', reads CR LF back as '\n' (a lone CR
// stays) and takes Ctrl+Z as the end of the file; appending in text mode
// first cuts a Ctrl+Z at the end of the file, as the DOS libraries do.
// Binary mode passes every byte. A stream may switch between reading and
// writing at any time ("r+", "w+", "a+"): what was read ahead is given back
// to the file position first.
#include <cstdio>
#include <cstring>
#include <string>

#include "int21/clib.h"
#include "int21/dos.h"

namespace platform::clib {

namespace dos = platform::dos;

constexpr int kStreamBuffer = 512;
constexpr int kStreamCount = 20;
constexpr int kCtrlZ = 0x1A;

struct Stream {
  bool used = false;
  int handle = -1;
  bool text = true;
  bool can_read = false;
  bool can_write = false;
  bool append = false;
  bool eof = false;
  bool error = false;
  uint8_t in[kStreamBuffer];
  int in_len = 0;
  int in_pos = 0;
  uint8_t out[kStreamBuffer];
  int out_len = 0;
  int pushed = -1;  // a byte given back with ungetc
};

namespace {

Stream g_streams[kStreamCount];

int fail_stream(Stream* s, int err) {
  s->error = true;
  errno_ref() = err;
  return -1;
}

// Writes what is buffered; -1 when the disk took less.
int flush_out(Stream* s) {
  if (s->out_len == 0) return 0;
  long at;
  if (s->append) dos::seek(s->handle, 0, dos::kFromEnd, &at);
  int done = 0;
  int rc = dos::write(s->handle, s->out, s->out_len, &done);
  bool whole = rc == 0 && done == s->out_len;
  s->out_len = 0;
  if (whole) return 0;
  return fail_stream(s, rc ? errno_of_dos_error(rc) : kENOSPC);
}

// Gives back what was read ahead, so that the handle's position is the stream's.
void drop_read_ahead(Stream* s) {
  int unread = s->in_len - s->in_pos;
  long at;
  if (unread > 0) dos::seek(s->handle, -unread, dos::kFromCurrent, &at);
  s->in_len = s->in_pos = 0;
}

// Makes a byte available in the read buffer; false at the end or on error.
bool fill(Stream* s, bool mark_eof) {
  if (s->in_pos < s->in_len) return true;
  int got = 0;
  int rc = dos::read(s->handle, s->in, kStreamBuffer, &got);
  if (rc) {
    fail_stream(s, errno_of_dos_error(rc));
    return false;
  }
  s->in_len = got;
  s->in_pos = 0;
  if (got == 0 && mark_eof) s->eof = true;
  return got > 0;
}

int get_char(Stream* s) {
  if (!s->can_read) return fail_stream(s, kEBADF);
  if (s->pushed >= 0) {
    int c = s->pushed;
    s->pushed = -1;
    return c;
  }
  if (s->out_len && flush_out(s) != 0) return -1;
  if (s->eof || !fill(s, true)) return -1;
  int c = s->in[s->in_pos++];
  if (!s->text) return c;
  if (c == kCtrlZ) {
    --s->in_pos;
    s->eof = true;
    return -1;
  }
  if (c == '\r' && fill(s, false) && s->in[s->in_pos] == '\n') {
    ++s->in_pos;
    return '\n';
  }
  return c;
}

int put_raw(Stream* s, uint8_t c) {
  if (s->out_len == kStreamBuffer && flush_out(s) != 0) return -1;
  s->out[s->out_len++] = c;
  return 0;
}

int put_char(Stream* s, uint8_t c) {
  if (!s->can_write) return fail_stream(s, kEBADF);
  s->pushed = -1;
  if (s->in_len) drop_read_ahead(s);
  if (s->text && c == '\n' && put_raw(s, '\r') != 0) return -1;
  return put_raw(s, c) == 0 ? c : -1;
}

// "r", "w", "a", each optionally followed by '+', 'b' and 't' in any order.
bool parse_mode(const char* mode, char* kind, bool* plus, bool* binary) {
  if (!mode || !std::strchr("rwa", mode[0]) || mode[0] == 0) return false;
  *kind = mode[0];
  *plus = *binary = false;
  for (const char* m = mode + 1; *m; ++m) {
    if (*m == '+') *plus = true;
    else if (*m == 'b') *binary = true;
    else if (*m != 't') return false;
  }
  return true;
}

int open_handle(const char* path, char kind, bool plus, int* handle) {
  if (kind == 'r') return dos::open(path, plus ? dos::kReadWrite : dos::kRead, handle);
  if (kind == 'w') return dos::create(path, 0, handle);
  int rc = dos::open(path, dos::kReadWrite, handle);
  return rc == dos::kFileNotFound ? dos::create(path, 0, handle) : rc;
}

// Appending in text mode: a Ctrl+Z at the end of the file goes.
void cut_end_mark(int handle) {
  long at;
  uint8_t last = 0;
  int got = 0;
  if (dos::seek(handle, -1, dos::kFromEnd, &at) != 0) return;
  if (dos::read(handle, &last, 1, &got) == 0 && got == 1 && last == kCtrlZ) {
    dos::seek(handle, -1, dos::kFromEnd, &at);
    dos::write(handle, nullptr, 0, &got);
  }
}

}  // namespace

Stream* fopen(const char* path, const char* mode) {
  char kind;
  bool plus, binary;
  if (!parse_mode(mode, &kind, &plus, &binary)) {
    errno_ref() = kEINVAL;
    return nullptr;
  }
  Stream* s = nullptr;
  for (Stream& candidate : g_streams) {
    if (!candidate.used && !s) s = &candidate;
  }
  if (!s) {
    errno_ref() = kEMFILE;
    return nullptr;
  }
  int handle;
  if (set_errno_from_dos(open_handle(path, kind, plus, &handle)) != 0) return nullptr;
  *s = Stream();
  s->used = true;
  s->handle = handle;
  s->text = !binary;
  s->can_read = kind == 'r' || plus;
  s->can_write = kind != 'r' || plus;
  s->append = kind == 'a';
  if (s->append && s->text) cut_end_mark(handle);
  return s;
}

int fclose(Stream* s) {
  if (!s || !s->used) {
    errno_ref() = kEBADF;
    return -1;
  }
  int rc = flush_out(s);
  int closed = dos::close(s->handle);
  s->used = false;
  if (closed != 0) {
    set_errno_from_dos(closed);
    return -1;
  }
  return rc;
}

int fabandon(Stream* s) {
  if (!s || !s->used) {
    errno_ref() = kEBADF;
    return -1;
  }
  dos::abandon(s->handle);
  s->used = false;
  return 0;
}

char* fgets(char* buffer, int n, Stream* s) {
  if (!buffer || n <= 0 || !s) return nullptr;
  int i = 0;
  while (i < n - 1) {
    int c = get_char(s);
    if (c < 0) break;
    buffer[i++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  if (s->error || (i == 0 && n > 1)) return nullptr;
  buffer[i] = 0;
  return buffer;
}

int fputc(int c, Stream* s) { return put_char(s, static_cast<uint8_t>(c)); }

int fgetc(Stream* s) { return get_char(s); }

int ungetc(int c, Stream* s) {
  if (c < 0 || s->pushed >= 0) return -1;
  s->pushed = c & 0xFF;
  s->eof = false;
  return s->pushed;
}

int fputs(const char* text, Stream* s) {
  for (const char* p = text; *p; ++p) {
    if (put_char(s, static_cast<uint8_t>(*p)) < 0) return -1;
  }
  return 0;
}

int vfprintf(Stream* s, const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0) return -1;
  std::string text(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  return fwrite(text.data(), 1, static_cast<size_t>(n), s) == static_cast<size_t>(n) ? n : -1;
}

int fprintf(Stream* s, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = vfprintf(s, format, args);
  va_end(args);
  return n;
}

size_t fread(void* buffer, size_t size, size_t count, Stream* s) {
  if (size == 0 || count == 0 || count > static_cast<size_t>(-1) / size) return 0;
  uint8_t* p = static_cast<uint8_t*>(buffer);
  size_t total = size * count;
  size_t i = 0;
  for (int c; i < total && (c = get_char(s)) >= 0; ++i) p[i] = static_cast<uint8_t>(c);
  return i / size;
}

size_t fwrite(const void* buffer, size_t size, size_t count, Stream* s) {
  if (size == 0 || count == 0 || count > static_cast<size_t>(-1) / size) return 0;
  const uint8_t* p = static_cast<const uint8_t*>(buffer);
  size_t total = size * count;
  size_t i = 0;
  while (i < total && put_char(s, p[i]) >= 0) ++i;
  return i / size;
}

int fflush(Stream* s) {
  if (!s) return 0;
  s->pushed = -1;
  if (s->in_len) drop_read_ahead(s);
  return flush_out(s);
}

int ferror(Stream* s) { return s && s->error ? 1 : 0; }
int feof(Stream* s) { return s && s->eof ? 1 : 0; }

}  // namespace platform::clib
