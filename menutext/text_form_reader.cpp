// The text form through toml++: the keys of the menu and of its items, texts
// and commands, and the kept bytes. toml++ is used in this file alone,
// header-only and without exceptions: a parse returns its error.
#include "menutext/text_form_reader.h"

// These settings must stand before the include, since toml++ reads them there. With exceptions on,
// toml::parse would throw and give no result to test for an error.
#define TOML_EXCEPTIONS 0
#define TOML_HEADER_ONLY 1
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "cp932/cp932.h"
#include "dos/file_names.h"
#include "menufile/command_join.h"
#include "menutext/toml_ascii.h"
#include "sjis/text.h"

namespace menutext {

namespace {

using namespace menufile;

// One byte of the path size is left for the closing NUL.
constexpr int kNameMax = dos::kPathSize - 1;
// Room for parts joined before their length is checked.
constexpr int kJoinRoom = 4096;

// Walks the parsed tables and fills a MenuText. Its methods return false once a fault is recorded
// in err, and the loops over keys go on after a bad one, so that fail() sees the faults of the
// other keys as well and can keep the earliest.
struct Reader {
  TextError& err;

  int line_of(const toml::node& n) const { return static_cast<int>(n.source().begin.line); }
  int line_of(const toml::key& k) const { return static_cast<int>(k.source().begin.line); }

  // A key of up to `digits` decimal digits as a number; -1 for any other key.
  static int number_of(const std::string& k, size_t digits) {
    // The limit on digits also keeps std::stoi from overflowing, which would throw. Leading zeros
    // pass, so "01" and "1" are both 1.
    bool number = !k.empty() && k.size() <= digits && k.find_first_not_of("0123456789") == std::string::npos;
    return number ? std::stoi(k) : -1;
  }

  // Records a fault; of several, the one on the earliest line is the one
  // told (the keys are visited in the parser's order, not the text's).
  bool fail(int line, const std::string& reason) {
    if (!err.reason.empty() && line >= err.line) return false;
    err.line = line;
    std::string cp932;
    // The reason may quote a key of the document, which is UTF-8, while TextError holds CP932.
    platform::utf8_to_cp932(reason.data(), reason.size(), cp932, '?');
    err.reason = cp932;
    return false;
  }
  bool fail(const toml::node& n, const std::string& reason) { return fail(line_of(n), reason); }

  // The converted text must be added to out, not replace it: text() collects all elements of an
  // array in one string.
  bool append_string(const toml::node& n, const std::string& utf8, std::string& out) {
    char32_t bad;
    if (!platform::utf8_to_cp932_exact(utf8.data(), utf8.size(), out, &bad)) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(bad));
      return fail(n, std::string(code) + " has no Shift-JIS form");
    }
    return true;
  }

  bool append_code(const toml::node& n, int64_t code, std::string& out) {
    // A code above 0xFF is written high byte first, so 0x8ABF gives the bytes 8A BF. Zero is
    // refused, and so is a low byte of zero as in 0x8A00, because either would put a NUL into the
    // text.
    if (code > 0 && code <= 0xFF) {
      out += static_cast<char>(code);
    } else if (code > 0xFF && code <= 0xFFFF && (code & 0xFF) != 0) {
      out += static_cast<char>(code >> 8);
      out += static_cast<char>(code & 0xFF);
    } else {
      char text[80];
      std::snprintf(text, sizeof text, "0x%llX is not a byte or a double-byte code",
                    static_cast<unsigned long long>(code));
      return fail(n, text);
    }
    return true;
  }

  // A text: a string, or an array of strings and codes.
  bool text(const char* what, const toml::node& n, std::string& out) {
    out.clear();
    if (const auto* s = n.as_string()) return append_string(n, s->get(), out) && no_nul(what, n, out);
    const auto* a = n.as_array();
    if (!a) return fail(n, std::string(what) + " must be a text (a string, or an array of strings and codes)");
    for (const toml::node& e : *a) {
      if (const auto* s = e.as_string()) {
        if (!append_string(e, s->get(), out)) return false;
      } else if (const auto* i = e.as_integer()) {
        if (!append_code(e, i->get(), out)) return false;
      } else {
        return fail(e, std::string(what) + ": a text array holds strings and codes only");
      }
    }
    return no_nul(what, n, out);
  }

  // The fields are C strings, measured with strlen, so a NUL inside a text would cut it short
  // there.
  bool no_nul(const char* what, const toml::node& n, const std::string& t) {
    if (t.find('\0') != std::string::npos) return fail(n, std::string(what) + " cannot hold a NUL byte");
    return true;
  }

  // The size is that of the converted text, where a double-byte character counts as two bytes, not
  // that of the UTF-8 in the document.
  bool fits(const char* what, const toml::node& n, const std::string& t, size_t max) {
    if (t.size() <= max) return true;
    char text[120];
    std::snprintf(text, sizeof text, "%s is %zu bytes; it holds at most %zu", what, t.size(), max);
    return fail(n, text);
  }

  // A text into a field of size bytes (max bytes of text).
  template <size_t N>
  bool field(const char* what, const toml::node& n, char (&to)[N], size_t max = N - 1) {
    // The value is read and measured in t first, so a refused one leaves the field as it was. An
    // accepted one clears the whole field before the copy, and the bytes after the text are zero.
    std::string t;
    if (!text(what, n, t) || !fits(what, n, t, max)) return false;
    std::memset(to, 0, N);
    std::memcpy(to, t.data(), t.size());
    return true;
  }

  // An item's directory or command, which a load composes again: it may not
  // end in half a double-byte character.
  bool whole_chars(const char* what, const toml::node& n, const char* t) {
    size_t last = 0;
    size_t len = std::strlen(t);
    // Only a walk from the start tells where the last character begins: a last byte that looks
    // like a lead byte may be the second half of a pair.
    for (size_t i = 0; i < len; i += sjis::char_length(t, i)) last = i;
    if (len > 0 && sjis::char_length(t, last) == 1 && sjis::is_lead_byte(static_cast<uint8_t>(t[last]))) {
      return fail(n, std::string(what) + " ends in half a double-byte character, which a load would drop");
    }
    return true;
  }

  bool integer(const char* what, const toml::node& n, int lo, int hi, int* out) {
    const auto* i = n.as_integer();
    // The comparison is made on the 64-bit value, before the cast to int, so a huge number cannot
    // wrap into the range.
    if (!i || i->get() < lo || i->get() > hi) {
      char text[80];
      std::snprintf(text, sizeof text, "%s must be a number from %d to %d", what, lo, hi);
      return fail(n, text);
    }
    *out = static_cast<int>(i->get());
    return true;
  }

  // A command: a text, or an array of parts joined as the command editor
  // joins its lines.
  bool command(const toml::node& n, char (&to)[kCommandTextSize]) {
    const auto* a = n.as_array();
    // An array with an integer in it is one text with codes, not a list of parts: ["A", 0x41] is
    // the single command "AA", while ["A", "B"] is two commands to join. A part that needs codes
    // is an array itself, as in [["A", 0x41], "B"]. An empty array is read as a text too and gives
    // an empty command.
    bool parts = a && !a->empty();
    if (a) {
      for (const toml::node& e : *a) parts = parts && !e.is_integer();
    }
    if (!parts) return field("command", n, to) && whole_chars("command", n, to);
    char joined[kJoinRoom + 1];
    CommandJoiner joiner(joined, kJoinRoom);
    for (const toml::node& e : *a) {
      std::string part;
      if (!text("a command part", e, part) || !fits("a command part", e, part, kCommandTextSize - 1)) return false;
      // This is reached only when the parts overflow the join buffer. A joined command that is too
      // long but fits there gets its exact size told by fits() below.
      if (!joiner.add(part.c_str())) return fail(n, "the joined command is far longer than the 496 bytes it may be");
    }
    if (!fits("the joined command", n, joined, kCommandTextSize - 1)) return false;
    std::memcpy(to, joined, std::strlen(joined) + 1);
    return whole_chars("command", n, to);
  }

  bool item(int i, const toml::table& t, MenuText& out) {
    MenuItemFields& it = out.fields.items[i];
    bool all = true;
    for (auto&& [key, value] : t) {
      std::string_view k = key.str();
      bool ok;
      if (k == "header") {
        ok = field("header", value, it.header);
      } else if (k == "directory") {
        ok = field("directory", value, it.dir) && whole_chars("directory", value, it.dir);
        out.dir_line[i] = line_of(value);
      } else if (k == "command") {
        ok = command(value, it.command);
        out.command_line[i] = line_of(value);
      } else {
        ok = fail(line_of(key), "unknown item field '" + std::string(k) + "'");
      }
      // A fault does not end the loop, as a key visited later may hold one on an earlier line.
      all = ok && all;
    }
    return all;
  }

  bool items(const toml::node& n, MenuText& out) {
    const auto* t = n.as_table();
    if (!t) return fail(n, "item must be a table of items 1 to 20");
    bool all = true;
    // TOML takes "1" and "01" as different keys, but both name item 1, so the parser does not
    // report the repetition and it has to be found here.
    std::string seen[kItemCount];  // the key that named each item
    for (auto&& [key, value] : *t) {
      std::string k(key.str());
      int number = number_of(k, 2);
      const auto* it = value.as_table();
      bool ok;
      // This also catches the -1 of a key that is no number, and it must come first: the branches
      // after it use number - 1 as an index.
      if (number < 1 || number > kItemCount) {
        ok = fail(line_of(key), "there is no item '" + k + "' (items are 1 to 20)");
      } else if (!seen[number - 1].empty()) {
        ok = fail(line_of(key), "item " + std::to_string(number) + " comes twice ('item." + seen[number - 1] +
                                    "' and 'item." + k + "')");
      } else if (!it) {
        ok = fail(value, "item " + k + " must be a table");
      } else {
        ok = item(number - 1, *it, out);
      }
      // An item that was refused is marked as well, and the first key to name an item stays the
      // one quoted in the message.
      if (number >= 1 && number <= kItemCount && seen[number - 1].empty()) seen[number - 1] = k;
      all = ok && all;
    }
    return all;
  }

  bool hex_bytes(const toml::node& n, std::vector<uint8_t>& out) {
    const auto* s = n.as_string();
    if (!s) return fail(n, "kept bytes are a string of hex bytes");
    const std::string& t = s->get();
    for (size_t i = 0; i < t.size();) {
      // Blanks may stand between pairs but not inside one: "4142" and "41 42" both give two bytes,
      // "4 142" is refused.
      if (t[i] == ' ') {
        ++i;
        continue;
      }
      unsigned value;
      // Both digits are tested before sscanf, which alone would also accept a sign or a single
      // digit, as in "+4" or "4G".
      if (i + 1 >= t.size() || !std::isxdigit(static_cast<unsigned char>(t[i])) ||
          !std::isxdigit(static_cast<unsigned char>(t[i + 1])) || std::sscanf(t.c_str() + i, "%2x", &value) != 1) {
        return fail(n, "kept bytes are pairs of hex digits");
      }
      out.push_back(static_cast<uint8_t>(value));
      i += 2;
    }
    return true;
  }

  bool kept(const toml::node& n, MenuText& out) {
    const auto* t = n.as_table();
    if (!t) return fail(n, "kept must be a table of offsets");
    bool all = true;
    for (auto&& [key, value] : *t) {
      std::string k(key.str());
      // A key that is no number gives -1, which the range test below refuses along with offsets
      // past the image.
      int offset = number_of(k, 5);
      KeptRun run{offset, {}, line_of(key)};
      bool ok = offset >= 0 && offset < kImageSize ? hex_bytes(value, run.bytes)
                                                    : fail(line_of(key), "kept: '" + k + "' is not an offset in a menu file");
      if (ok) out.kept.push_back(std::move(run));
      all = ok && all;
    }
    return all;
  }

  // Keys may come in any order and may be missing; a missing one leaves the default that
  // MenuText{} gave its field.
  bool menu(const toml::table& root, MenuText& out) {
    MenuFields& f = out.fields;
    bool all = true;
    for (auto&& [key, value] : root) {
      std::string_view k = key.str();
      bool ok;
      if (k == "name") {
        ok = text("name", value, out.name) && fits("name", value, out.name, kNameMax);
      } else if (k == "layout") {
        // The range alone would let 1 to 7 through, so the accepted values are tested one by one.
        // When none matches, fail() records the fault and its false becomes the result.
        ok = integer("layout", value, 0, kVersion, &f.layout) &&
             (f.layout == 0 || f.layout == 8 || f.layout == kVersion || fail(value, "layout must be 9, 8 or 0"));
      } else if (k == "title") {
        ok = field("title", value, f.title);
      } else if (k == "directory") {
        ok = field("directory", value, f.menu_dir);
      } else if (k == "next_menu") {
        ok = field("next_menu", value, f.next_menu);
      } else if (k == "spare_name") {
        ok = field("spare_name", value, f.spare_name, kNameSize);
      } else if (k == "colour") {
        ok = integer("colour", value, 0, 7, &f.colour);
      } else if (k == "item") {
        ok = items(value, out);
      } else if (k == "kept") {
        ok = kept(value, out);
      } else {
        ok = fail(line_of(key), "unknown field '" + std::string(k) + "'");
      }
      all = ok && all;
    }
    return all;
  }
};

// The parser's reason in the words of the fault: a string whose closing
// quote is missing runs into the end of its line (a control byte to the
// parser) or of the text.
std::string parse_fault(const std::string& document, const toml::parse_error& e) {
  // The tests go by the wording of toml++'s messages. A description that matches none of them is
  // passed on as it is.
  std::string d(e.description());
  if (d.rfind("Error while parsing string", 0) != 0) return d;
  if (d.find("end-of-file") != std::string::npos) return "a string is not closed before the end of the text";
  if (d.find("control characters") == std::string::npos) return d;
  size_t at = 0;  // the start of the fault's line
  for (auto line = e.source().begin.line; line > 1 && at != std::string::npos; --line) {
    at = document.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  size_t end = at == std::string::npos ? at : document.find('\n', at);
  size_t column = e.source().begin.column;
  bool at_end = at == std::string::npos || end == std::string::npos || at + column > end;
  return at_end ? "a string is not closed on its line" : d;
}

}  // namespace

int read_text_form(const std::string& document, MenuText& out, TextError& err) {
  // A byte-order mark (as some editors write one) is no part of the text.
  constexpr char kMark[] = "\xEF\xBB\xBF";
  const std::string utf8 = document.compare(0, 3, kMark) == 0 ? document.substr(3) : document;
  out = MenuText{};
  // The reason must be empty before the first check, or fail() would take an old fault for one of
  // this document.
  err = TextError{};
  Reader reader{err};
  size_t valid = platform::utf8_valid_length(utf8.data(), utf8.size());
  if (valid < utf8.size()) {
    int line = 1;
    // The line breaks before the first invalid byte give its line.
    for (size_t i = 0; i < valid; ++i) line += utf8[i] == '\n';
    reader.fail(line, "not UTF-8 (give --sjis for a Shift-JIS text)");
    return -1;
  }
  std::string ascii;
  int bad_line;
  const char* reason;
  // Characters outside ASCII become escapes in strings and '?' in comments, while every line break
  // is kept, so the parser's line numbers hold for the caller's document too.
  if (ascii_document(utf8, ascii, &bad_line, &reason) != 0) {
    reader.fail(bad_line, reason);
    return -1;
  }
  toml::parse_result parsed = toml::parse(std::string_view(ascii), std::string_view("TEXT"));
  if (!parsed) {
    reader.fail(static_cast<int>(parsed.error().source().begin.line), parse_fault(ascii, parsed.error()));
    return -1;
  }
  // After a fault out may still hold the values that were read, so only a result of 0 makes it fit
  // for use.
  return reader.menu(parsed.table(), out) ? 0 : -1;
}

}  // namespace menutext
