/*
 * Drops leading backslashes and whitespace from a text, then caps the rest at kMaxTextBytes.
 */
#include "platform/cp932.h"
#include "platform/limits.h"
#include "xml/cairn_reader.h"

namespace ltc {

std::optional<std::string> TrimFolderText(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    const char c = text[start];
    // A CP932 lead byte ends the scan, so a 0x5C trail byte is never taken for a backslash.
    if (c != '\\' && c != ' ' && (c < '\t' || c > '\r')) break;
    ++start;
  }
  // Empty input also ends here.
  if (start == text.size()) return std::nullopt;
  const std::string_view rest = text.substr(start);
  return std::string(Cp932Prefix(rest, kMaxTextBytes));
}

}  // namespace ltc
