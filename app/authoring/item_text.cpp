/*
 * Tells URLs from local paths by their form alone and makes relative paths absolute.
 */
#include "app/authoring/item_text.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace ltpk {

bool HasUrlScheme(std::string_view text) {
  const std::size_t colon = text.find(':');
  // At least two characters must precede the colon, so "c:/x" is no URL, while "ftp:" has its
  // colon at 3 and passes.
  if (colon == std::string_view::npos || colon < 2) return false;
  if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

std::string AbsoluteItem(std::string_view text) {
  if (text.empty() || text.front() == '/' || HasUrlScheme(text)) return std::string(text);
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(text), error);
  if (error) return std::string(text);
  // Works on the text only, so "/a/../b" becomes "/b" even where "/a" is a symbolic link.
  std::string normal = absolute.lexically_normal().string();
  // A folder named with a trailing "/" keeps its name as the last component.
  if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

}  // namespace ltpk
