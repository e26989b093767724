// copy_text now lives beside the other Shift-JIS byte rules, as
// dos::copy_text in dos/sjis_text.h; this name stays for code written
// against it until that code includes dos/sjis_text.h.
#pragma once

#include "dos/sjis_text.h"

namespace config {

using dos::copy_text;

}  // namespace config
