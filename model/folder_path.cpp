#include "model/folder_path.h"

#include "platform/cp932.h"
#include "platform/limits.h"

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
  return std::string(Cp932Prefix(rest, kMaxTextBytes));
}

FolderChain SplitFolderPath(std::string_view path) {
  FolderChain chain;
  std::string component;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    // The second byte can be 0x5C, as in 95 5C, and must not split the name.
    if (IsCp932LeadByte(c) && i + 1 < path.size()) {
      component += path[i];
      component += path[++i];
      continue;
    }
    if (c != '\\') {
      component += path[i];
      continue;
    }
    if (component.empty()) {
      if (i == 0) continue;  // a leading separator opens no component
      // Two leading backslashes end here with an empty chain.
      return chain;
    }
    chain.push_back({std::move(component)});
    component.clear();
  }
  if (!component.empty()) chain.push_back({std::move(component)});
  return chain;
}

std::string JoinFolderChain(const FolderChain& chain) {
  std::string path;
  for (const FolderEntry& entry : chain) {
    if (!path.empty()) path += '\\';
    path += entry.name;
  }
  return path;
}

}  // namespace ltc
