// Host file names (UTF-8 bytes) and DOS names (CP932 bytes).
//
// A host name shows in DOS as its CP932 form. A character without one (or a
// byte that is not UTF-8) and a character that DOS names cannot hold
// (control bytes, " * / : < > ? \ |) shows as '_': such a name is "lossy",
// never its own short name, and always reachable through its ~N alias. New
// files take the name as the program gives it, converted to UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace platform::dos {

struct DosName {
  std::string text;  // CP932
  bool lossy;        // some character became '_'
};

DosName dos_name_of_host(std::string_view host);

// The host name for a DOS name given by a program (trailing dots and blanks
// dropped first, as DOS does); false when the name has a byte without a
// Unicode form, a character that names cannot hold, wildcards, or is empty.
bool host_name_of_dos(std::string_view dos, std::string* host);

// The name as DOS looks it up: trailing dots and blanks dropped, except in
// "." and "..".
std::string_view trim_dos_name(std::string_view dos);

// Whether a CP932 name holds '*' or '?'.
bool has_wildcards(std::string_view name);

}  // namespace platform::dos
