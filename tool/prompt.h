// The file-name prompt: the menu name typed into the name field, and the
// function keys that walk the chain, switch the layout, change directory,
// run the shell or quit.
#pragma once

namespace tool {

enum class PromptResult { kLoad, kQuit };

// Runs until a menu is to be loaded (menu_name is set) or the user quits.
PromptResult run_prompt();

}  // namespace tool
