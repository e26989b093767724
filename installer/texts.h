// Small Shift-JIS text helpers of the installer: comparisons that ignore the
// case of ASCII letters (never inside a double-byte character), and the
// separator of the paths it composes with sjis::TextBuilder.
#pragma once

#include <cstddef>

#include "sjis/text.h"

namespace installer {

bool equal_ignoring_case(const char* a, const char* b);
bool starts_with_ignoring_case(const char* text, const char* prefix);

// Appends "\\" to a path being built unless it already ends in one (the
// second byte of 表 is no backslash).
sjis::TextBuilder& append_separator(sjis::TextBuilder& path);

}  // namespace installer
