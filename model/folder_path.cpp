/*
 * Turns a backslash-separated path into a chain of folder entries and back, byte by byte but with
 * double-byte characters kept whole.
 */
#include "model/folder_path.h"

#include "platform/cp932.h"

namespace ltc {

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
