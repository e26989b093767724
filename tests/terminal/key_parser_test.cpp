// The terminal key parser: what byte sequences of real terminals become,
// the lone-ESC timeout, unknown sequences swallowed whole, UTF-8 text.
// Expected events are written as describe() gives them.
#include "terminal/key_parser.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "terminal/key_sequences.h"
#include "terminal/term_caps.h"

namespace {

using platform::KeyEvent;
using platform::KeyParser;
using platform::KeySequence;

// Events are joined by single spaces with none at the end, so an expected "" means that the bytes
// gave no event at all.
std::string names(const std::vector<KeyEvent>& events) {
  std::string out;
  for (const auto& e : events) out += (out.empty() ? "" : " ") + platform::describe(e);
  return out;
}

// Lets the full timeout pass after the bytes, so that an unfinished sequence or a lone ESC is
// settled here and does not run into the next case, which uses the same parser.
std::string parse(KeyParser& p, const std::string& bytes) {
  std::vector<KeyEvent> out;
  p.feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out);
  p.elapse(KeyParser::kEscapeTimeoutMs, out);
  return names(out);
}

// EXPECT rather than ASSERT, because an ASSERT can only return from a void function. If the entry
// fails to load, the test is marked failed but goes on.
std::vector<KeySequence> terminal_keys(const char* term) {
  platform::TermCaps caps;
  EXPECT_TRUE(platform::load_term_caps(term, -1, &caps)) << term;
  return caps.keys;
}

struct Case {
  const char* bytes;
  const char* expected;
};

// A mismatch does not stop the remaining cases. PrintToString writes ESC as an escape, so a
// failure message cannot move the cursor of the terminal it is printed on.
void expect_cases(KeyParser& p, const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(parse(p, c.bytes), c.expected) << "bytes: " << testing::PrintToString(std::string(c.bytes));
  }
}

// Modifier 2 is Shift and gives the S- prefix; modifier 5, Ctrl, is dropped, so ESC [1;5A is plain
// Up. ESC [1;2R has the shape of a cursor position report but must be S-F3 with this entry's keys.
TEST(KeyParser, XtermKeysBecomePc98Keys) {
  KeyParser p(terminal_keys("xterm-256color"));
  expect_cases(p, {
      {"\x1bOP", "F1"},          {"\x1b[1;2P", "S-F1"},     {"\x1bOS", "F4"},
      {"\x1b[15~", "F5"},        {"\x1b[21~", "F10"},       {"\x1b[21;2~", "S-F10"},
      {"\x1b[23~", "Help"},      {"\x1b[6~", "RollUp"},     {"\x1b[5~", "RollDown"},
      {"\x1b[2~", "Ins"},        {"\x1b[3~", "Del"},        {"\x1bOH", "Home"},
      {"\x1b[H", "Home"},        {"\x1b[1;2H", "S-Clr"},    {"\x1bOF", "Help"},
      {"\x1bOA", "Up"},          {"\x1b[A", "Up"},          {"\x1b[1;2A", "S-Up"},
      {"\x1b[1;2D", "S-Left"},   {"\x1b[1;2C", "S-Right"},  {"\x1bOB", "Down"},
      {"\x1b[1;5A", "Up"},       {"\x1b[1;2R", "S-F3"},     {"\x1b[6;2~", "S-RollUp"},
  });
}

// End is HELP wherever the terminal sends it, with or without Shift, so that
// it never clears a field: CLR is Shift+Home alone. F12, with any modifier,
// is the key map. Each terminal's own End, Shift+End, Shift+Home and F12.
TEST(KeyParser, EndIsHelpAndF12TheKeyMapInEveryTerminal) {
  struct TermCase {
    const char* term;
    std::vector<Case> cases;
  } terms[] = {
      {"xterm-256color",
       {{"\x1bOF", "Help"}, {"\x1b[1;2F", "S-Help"}, {"\x1b[1;2H", "S-Clr"}, {"\x1b[24~", "KeyMap"},
        {"\x1b[24;2~", "KeyMap"}, {"\x1b[24;5~", "KeyMap"}}},
      {"linux", {{"\x1b[4~", "Help"}, {"\x1b[24~", "KeyMap"}}},
      {"rxvt-unicode",
       {{"\x1b[8~", "Help"}, {"\x1b[8$", "S-Help"}, {"\x1b[7$", "S-Clr"}, {"\x1b[4~", "Help"}, {"\x1b[24~", "KeyMap"}}},
      {"tmux-256color",
       {{"\x1b[4~", "Help"}, {"\x1b[1;2F", "S-Help"}, {"\x1b[1;2H", "S-Clr"}, {"\x1b[24~", "KeyMap"}}},
      {"screen", {{"\x1b[4~", "Help"}, {"\x1b[24~", "KeyMap"}}},
      {"vt220", {{"\x1b[4~", "Help"}, {"\x1b[24~", "KeyMap"}}},
  };
  for (auto& t : terms) {
    SCOPED_TRACE(t.term);
    // A new parser for each terminal, so that sequences loaded from one entry cannot answer for
    // another.
    KeyParser p(terminal_keys(t.term));
    expect_cases(p, t.cases);
  }
}

// DEL and BS both become 0x08. C2 85 is well-formed UTF-8 for a C1 control and gives nothing. E6
// announces three bytes, but 0x41 cannot continue it: the broken start becomes U+FFFD and the 0x41
// is kept as a key. The overlong pair C0 AF gives one U+FFFD, not two.
TEST(KeyParser, SingleBytesAndText) {
  KeyParser p;
  expect_cases(p, {
      {"\x7f", "0x08"},         {"\x08", "0x08"},            {"\t", "0x09"},
      {"\r", "0x0d"},           {"\x03", "0x03"},            {"\x1a", "0x1a"},
      {"aZ", "0x61 0x5a"},      {"漢字", "U+6F22 U+5B57"},  {"ｱ", "U+FF71"},
      {"\x00", ""},             {"\xc2\x85", ""},            {"\xff", "U+FFFD"},
      {"\xe6\x41", "U+FFFD 0x41"}, {"\xc0\xaf", "U+FFFD"},    {"😀", "U+1F600"},
  });
}

// An unknown sequence must be consumed up to its final byte or terminator; otherwise its tail
// would appear as typed text. Text right after it must survive, such as the x after ESC [99~.
TEST(KeyParser, UnknownSequencesAreSwallowedWhole) {
  KeyParser p;
  expect_cases(p, {
      {"\x1b[99~x", "0x78"},
      {"\x1b[?1;2c", ""},                            // device attributes answer
      {"\x1b]11;rgb:0000/0000/0000\x07", ""},        // colour answer, BEL-terminated
      {"\x1bP1$r0m\x1b\\", ""},                      // DCS, ST-terminated
      {"\x1b[200~hi\x1b[201~", "0x68 0x69"},         // bracketed paste around text
      {"\x1b[I\x1b[O", ""},                          // focus in and out
      {"\x1b[1;2;3;4;5A", ""},                       // too many parameters
      {"\x1b[5x", ""},
      {"\x1bO5", ""},                                // broken off by the timeout
  });
  // A hundred digits do not end the swallowing early: the A is taken as the final byte and gives
  // no Up, and only the b (0x62) is text.
  std::string longest = "\x1b[" + std::string(100, '1') + "Ab";
  EXPECT_EQ(parse(p, longest), "0x62");
}

// ESC before another key is dropped, so Alt+x is just x. An introducer with nothing after it
// counts the same way once the timeout passes: ESC [ gives 0x5b. In ESC ESC [A the first ESC is a
// key of its own and the second starts the sequence.
TEST(KeyParser, EscapeAloneAltKeysAndReports) {
  KeyParser p;
  expect_cases(p, {
      {"\x1b", "0x1b"},            {"\x1bx", "0x78"},          {"\x1b\r", "0x0d"},
      {"\x1b\x1b[A", "0x1b Up"},   {"\x1b[A\x1b[B", "Up Down"}, {"\x1b[", "0x5b"},
      {"\x1bO", "0x4f"},           {"\x1b]", "0x5d"},           {"\x1b漢", "U+6F22"},
      {"\x1b[3;2R", "CPR 3;2"},    {"\x1b[25;80R", "CPR 25;80"},
  });
}

// A final $ means Shift and ^ means Ctrl, which is dropped, so ESC [3^ is plain Del. Keypad keys
// become their characters, ESC O p being 0x30, and back-tab loses its Shift.
TEST(KeyParser, BuiltInFormsOfOtherTerminals) {
  KeyParser p;  // no terminfo keys: only the built-in forms
  expect_cases(p, {
      {"\x1b[11~", "F1"},     {"\x1b[12~", "F2"},     {"\x1b[25~", "S-F3"},  {"\x1b[34~", "S-F10"},
      {"\x1b[2$", "S-Ins"},   {"\x1b[3^", "Del"},     {"\x1b[c", "S-Right"}, {"\x1bOd", "Left"},
      {"\x1b[7~", "Home"},    {"\x1b[8~", "Help"},     {"\x1b[7$", "S-Clr"},  {"\x1b[1~", "Home"},
      {"\x1b[4~", "Help"},    {"\x1b[[A", "F1"},      {"\x1b[[E", "F5"},     {"\x1bO2P", "S-F1"},
      {"\x1bOM", "0x0d"},     {"\x1bOp", "0x30"},     {"\x1b[Z", "0x09"},    {"\x1b[F", "Help"},
      {"\x1b[24~", "KeyMap"}, {"\x1b[24$", "KeyMap"},
  });
}

// ESC [1~ is Home among the built-in forms, but this entry calls it kend, so it must be Help. ESC
// A would otherwise be Alt+A; ESC B, which the entry lacks, still is, and gives 0x42.
TEST(KeyParser, TerminfoSequencesComeFirst) {
  // The literal "\x1b" "A" is split because a hex escape takes every hex digit after it, and A is
  // one.
  std::map<std::string, std::string> entry = {{"kend", "\x1b[1~"}, {"kcuu1", "\x1b" "A"}, {"kf1", "\x1b[11~"}};
  // Returns null for a capability that the entry lacks. The other pointers point into the map,
  // which lives until the test ends.
  auto lookup = [&](const char* name) -> const char* {
    auto it = entry.find(name);
    return it == entry.end() ? nullptr : it->second.c_str();
  };
  KeyParser p(platform::terminfo_key_sequences(lookup));
  expect_cases(p, {{"\x1b[1~", "Help"}, {"\x1b" "A", "Up"}, {"\x1b" "B", "0x42"}, {"\x1b[11~", "F1"}});
}

// The same kf number is not the same key everywhere: kf13 is ESC [1;2P in xterm's entry and ESC
// [25~ in the Linux console's, and these must come out as S-F1 and S-F3.
TEST(KeyParser, ShiftedFunctionKeysFollowTheTerminalsNumbering) {
  struct TermCase {
    const char* term;
    std::vector<Case> cases;
  } terms[] = {
      {"xterm-256color", {{"\x1b[1;2P", "S-F1"}, {"\x1b[21;2~", "S-F10"}, {"\x1b[23;2~", "S-Help"}}},
      {"linux", {{"\x1b[[A", "F1"}, {"\x1b[25~", "S-F3"}, {"\x1b[34~", "S-F10"}, {"\x1b[4~", "Help"}}},
      {"rxvt-unicode", {{"\x1b[11~", "F1"}, {"\x1b[25~", "S-F3"}, {"\x1b[7$", "S-Clr"}, {"\x1b[d", "S-Left"}}},
      {"tmux-256color", {{"\x1b[1;2P", "S-F1"}, {"\x1b[1~", "Home"}, {"\x1b[4~", "Help"}}},
  };
  for (auto& t : terms) {
    SCOPED_TRACE(t.term);
    KeyParser p(terminal_keys(t.term));
    expect_cases(p, t.cases);
  }
}

// Steps of input with time passing between them.
struct Step {
  const char* bytes;
  // Time that passes after the bytes are fed, before the next step.
  int wait_ms;
};

// Unlike parse(), adds no final timeout: bytes still held after the last step leave no event in
// the result.
std::string run(const std::vector<Step>& steps) {
  KeyParser p;
  std::vector<KeyEvent> out;
  for (const auto& s : steps) {
    std::string b = s.bytes;
    p.feed(reinterpret_cast<const uint8_t*>(b.data()), b.size(), out);
    p.elapse(s.wait_ms, out);
  }
  return names(out);
}

TEST(KeyParser, LoneEscapeWaitsForItsTimeout) {
  EXPECT_EQ(run({{"\x1b", 49}}), "");
  // 49 + 1 reaches the limit exactly, and that is enough to flush. The empty feed between them
  // does not restart the wait.
  EXPECT_EQ(run({{"\x1b", 49}, {"", 1}}), "0x1b");
  EXPECT_EQ(run({{"\x1b", 30}, {"[A", 0}}), "Up");  // a sequence split by the terminal
  // 60 ms in all, more than the timeout, but each new piece restarts the wait and no single gap is
  // that long.
  EXPECT_EQ(run({{"\x1b", 30}, {"[", 30}, {"A", 0}}), "Up");
  EXPECT_EQ(run({{"\x1b", 60}, {"x", 0}}), "0x1b 0x78");
  EXPECT_EQ(run({{"\x1b[1;", 60}, {"A", 0}}), "0x41");  // what came late is a key of its own
  EXPECT_EQ(run({{"\xe6\xbc", 10}, {"\xa2", 0}}), "U+6F22");
  // The timeout also ends an unfinished UTF-8 character, which becomes U+FFFD; the 10 ms gap in
  // the case before leaves the character whole.
  EXPECT_EQ(run({{"\xe6", 60}, {"a", 0}}), "U+FFFD 0x61");
}

TEST(KeyParser, TimeLeftBeforeTheFlush) {
  KeyParser p;
  std::vector<KeyEvent> out;
  // -1 means that nothing is held, so there is no flush to wait for.
  EXPECT_EQ(p.ms_until_flush(), -1);
  const uint8_t esc = 0x1B;
  p.feed(&esc, 1, out);
  EXPECT_EQ(p.ms_until_flush(), KeyParser::kEscapeTimeoutMs);
  p.elapse(20, out);
  EXPECT_EQ(p.ms_until_flush(), KeyParser::kEscapeTimeoutMs - 20);
  p.feed(&esc, 1, out);  // new input: the wait starts again
  // The second ESC settles the first at once, without a timeout, and is itself held now.
  EXPECT_EQ(names(out), "0x1b");
  EXPECT_EQ(p.ms_until_flush(), KeyParser::kEscapeTimeoutMs);
  p.elapse(KeyParser::kEscapeTimeoutMs, out);
  EXPECT_EQ(p.ms_until_flush(), -1);
  EXPECT_EQ(names(out), "0x1b 0x1b");
}

}  // namespace
