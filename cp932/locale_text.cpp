// Converting CP932 text for the locale: our own table for UTF-8, iconv for
// the other charsets.
#include "cp932/locale_text.h"

#include <iconv.h>
#include <langinfo.h>
#include <strings.h>

#include <cstring>

#include "cp932/cp932.h"

namespace platform {

namespace {

// Picks, from the charset that nl_langinfo reports at each call, how CP932 text is given out:
// unchanged, through iconv, or through cp932_to_utf8, which also serves when iconv cannot open the
// charset or convert the whole text.
const char* codeset() {
  const char* c = nl_langinfo(CODESET);
  return c ? c : "";
}

bool is_shift_jis(const char* c) {
  return strcasecmp(c, "SJIS") == 0 || strcasecmp(c, "SHIFT_JIS") == 0 || strcasecmp(c, "CP932") == 0 ||
         strcasecmp(c, "WINDOWS-31J") == 0;
}

bool via_iconv(const char* cp932, size_t n, const char* to, std::string& out) {
  iconv_t cd = iconv_open(to, "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  // The buffer does not grow: a longer result makes iconv return -1, and the caller falls back to
  // UTF-8.
  std::string buf(n * 4 + 16, '\0');
  char* in = const_cast<char*>(cp932);
  size_t in_left = n;
  char* o = buf.data();
  size_t o_left = buf.size();
  size_t r = iconv(cd, &in, &in_left, &o, &o_left);
  iconv_close(cd);
  // A positive r counts characters converted irreversibly, so text that iconv only approximated is
  // refused too.
  if (r == static_cast<size_t>(-1) || in_left != 0 || r != 0) return false;
  out.assign(buf.data(), buf.size() - o_left);
  return true;
}

}  // namespace

bool locale_is_utf8() {
  const char* c = codeset();
  return strcasecmp(c, "UTF-8") == 0 || strcasecmp(c, "UTF8") == 0;
}

bool locale_reads_utf8() {
  const char* c = codeset();
  // ANSI_X3.4-1968 is what glibc calls ASCII in the C locale.
  return locale_is_utf8() || strcasecmp(c, "ANSI_X3.4-1968") == 0 || strcasecmp(c, "ASCII") == 0 ||
         strcasecmp(c, "US-ASCII") == 0;
}

std::string to_locale_text(const char* cp932, size_t n) {
  std::string out;
  const char* c = codeset();
  if (is_shift_jis(c)) return std::string(cp932, n);
  if (!locale_is_utf8() && via_iconv(cp932, n, c, out)) return out;
  out.clear();
  cp932_to_utf8(cp932, n, out, U'?');
  return out;
}

}  // namespace platform
