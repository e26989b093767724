// A drive that is not ready says why on row 23, in the editor's own
// message style, the first time the user reaches it: when a directory
// change (f6), a load or a registration (f1) fails on it, its reason takes
// the place of that operation's message (the drive, "ドライブの準備が出来て
// いません" and the reason in a word); later failures on the same drive say
// what the operation says. The whole reason, naming the file, also goes to
// standard error when the program ends (unless start-up already wrote it
// there).
#pragma once

namespace tool {

// Before an operation whose failure would be reported: forgets the drives
// that earlier calls found not ready.
void expect_not_ready();
// After it failed: shows why when it ran into a drive not ready whose
// reason was not shown yet; true then (the operation's own message is left out).
bool report_not_ready();

}  // namespace tool
