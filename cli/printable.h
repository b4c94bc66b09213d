#pragma once
// Texts made safe for a terminal: nothing in them may move the cursor, set a
// title or start an escape sequence, and what reaches it is UTF-8.
#include <string>
#include <string_view>

namespace ltpk::cli {

// |utf8| with every control character escaped: C0 (tab, line feed and carriage
// return as \t, \n, \r; the others, ESC included, as \x1b), DEL as \x7f, C1 as
// \u0085, and bytes that are no UTF-8 as \xNN. With |keepLineFeeds| a line
// feed stays as it is (a text of several lines printed as such).
std::string Printable(std::string_view utf8, bool keepLineFeeds = false);
// Printable(utf8) appended to |out|.
void AppendPrintable(std::string& out, std::string_view utf8);

// A local path as cairn shows it: control characters escaped as Printable does,
// each byte that is no UTF-8 (a name in another encoding) shown as U+FFFD.
std::string PrintablePath(std::string_view path);

// |text| with each byte that is no UTF-8 replaced by U+FFFD, all else kept.
std::string ValidUtf8(std::string_view text);

}  // namespace ltpk::cli
