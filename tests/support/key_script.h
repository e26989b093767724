// Keys for the headless keyboard written as one string: text is typed as it
// stands (UTF-8, an input method's kanji included); a name in angle brackets
// presses a key: <L> <R> <U> <DN> left, right, up, down; <SL> <SR> the same
// with SHIFT; <DEL> <INS> <CLR> <HOME> <RET> <ESC> <TAB> <F1>..<F10>; and two
// hex digits, such as <1C>, type that raw byte
// (<S1C> with SHIFT).
#pragma once

#include <string>

namespace test {

void keys(const std::string& script);

}  // namespace test
