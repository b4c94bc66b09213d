#pragma once
// Items as a command line gives them (the window's or cairn's), in the form AddItem takes.
#include <string>
#include <string_view>

namespace ltpk {

// True when |text| begins with a URL scheme ("ftp:", "http:", "file:", ...): a
// letter, then letters, digits, "+", "-" or ".", at least two characters, then ":".
bool HasUrlScheme(std::string_view text);

// |text| with a relative local path made absolute against the current folder (and
// "." and ".." steps resolved); URLs and absolute paths are returned unchanged.
std::string AbsoluteItem(std::string_view text);

}  // namespace ltpk
