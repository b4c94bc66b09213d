#include <algorithm>

#include "model/folder_path.h"
#include "platform/limits.h"
#include "xml/cairn_reader.h"

namespace ltc {

std::optional<std::string> TrimFolderText(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    const char c = text[start];
    if (c != '\\' && c != ' ' && (c < '\t' || c > '\r')) break;
    ++start;
  }
  if (start == text.size()) return std::nullopt;
  const std::string_view rest = text.substr(start);
  // At most kMaxTextBytes bytes, ending after a whole character.
  std::size_t end = 0;
  while (end < rest.size()) {
    const std::size_t width = IsCp932LeadByte(static_cast<unsigned char>(rest[end])) ? 2 : 1;
    if (end + width > kMaxTextBytes) break;
    end += width;
  }
  return std::string(rest.substr(0, std::min(end, rest.size())));
}

}  // namespace ltc
