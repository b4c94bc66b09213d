/*
 * Converts paths between the two encodings through the CP932 helpers, and cuts a path at its last
 * slash.
 */
#include "platform/file_paths.h"

#include "platform/cp932.h"

namespace ltc {

std::optional<std::string> ToFileSystemPath(std::string_view libraryPath) {
  // A C path call would stop at the NUL and reach another file.
  if (libraryPath.find('\0') != std::string_view::npos) return std::nullopt;
  return Cp932ToUtf8(libraryPath);
}

std::optional<std::string> FromFileSystemPath(std::string_view fileSystemPath) {
  return Utf8ToCp932(fileSystemPath);
}

std::string ParentFolder(std::string_view path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string_view::npos) return ".";
  // For "/a" the cut below would leave an empty text.
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

}  // namespace ltc
