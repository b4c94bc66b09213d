#pragma once
// Library paths are CP932 texts; the file system takes UTF-8.
#include <optional>
#include <string>
#include <string_view>

namespace ltc {

// The file-system form of a library path; nothing when it cannot be converted.
std::optional<std::string> ToFileSystemPath(std::string_view libraryPath);
// The library form (CP932) of a file-system path; nothing when it cannot be converted.
std::optional<std::string> FromFileSystemPath(std::string_view fileSystemPath);

// The folder part of a file-system path ("." when it names no folder).
std::string ParentFolder(std::string_view fileSystemPath);

}  // namespace ltc
