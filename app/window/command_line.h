#pragma once
// The window program's own command line: --help and --version print and end the
// program before any window opens (no display needed), as GNU programs do. Every
// other argument is the window's (the files and URLs to add).
#include <optional>
#include <span>
#include <string>

namespace ltpk {

enum class Request { kHelp, kVersion };

// What the arguments (without the program's name) ask to print instead of opening
// the window: "-h", "--help", "-V", "--version" or an unambiguous beginning of a long
// one ("--he"), before any "--"; nothing when none does.
std::optional<Request> PrintRequest(std::span<const std::string> arguments);

// The text that answers |request|, in the language in use (text::Tr).
std::string PrintedText(Request request);

}  // namespace ltpk
