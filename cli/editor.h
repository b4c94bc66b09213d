#pragma once
// The user's text editor, run on one file as git and crontab run it.
#include <optional>
#include <string>

namespace ltpk::cli {

// $VISUAL when set and not empty, else $EDITOR, else vi.
std::string ChosenEditor();

// Runs |editor| on |path| and waits for it. The editor's text is read by the shell
// (it may hold arguments, as "emacs -nw" does); |path| is passed as an argument of
// its own, never as shell text. Interrupts from the terminal go to the editor
// meanwhile. Its exit status (128 + the signal that ended it), or nothing, with
// errno set, when it could not be started.
std::optional<int> RunEditor(const std::string& editor, const std::string& path);

}  // namespace ltpk::cli
