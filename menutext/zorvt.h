// ZORVT, menus as text for diff and version control and a check of the
// whole menu tree, with GNU-style options:
//
//   zorvt show [--sjis] [--no-name] MENU    the text form on standard output
//   zorvt build [--sjis] [-o MENU] TEXT      a menu file from its text form
//   zorvt diff MENU1 MENU2                   field by field
//   zorvt check MENU                         the tree from a menu
//   zorvt map [--dot] MENU                   the tree drawn
//   zorvt --help | --version
//
// MENU and TEXT are host paths, or DOS paths when they begin with a drive
// letter and ':' (a disk image's drive too); ".MNU" is added to a menu name
// that has none.
#pragma once

namespace menutext {

// The whole program: the arguments twice, as DOS passes them (CP932) and as
// the host gave them (for host paths). Returns the exit status: 0 done (diff:
// the same; check: no errors), 1 diff: different, check: errors, or any
// other command failed; 2 a wrong command line (diff: also a menu that
// cannot be read).
int run_zorvt(int argc, char** dos_argv, char** host_argv);

}  // namespace menutext
