#pragma once
// A text file read whole: a document's JSON text, given by name or as "-".
#include <optional>
#include <string>

namespace ltpk::cli {

// The bytes of |path| ("-": standard input); nothing, told with the file and the
// system's reason, when it cannot be read.
std::optional<std::string> ReadTextFile(const std::string& path);

// The folder that relative paths inside |path| are taken from: its own folder,
// the current one for "-".
std::string FolderOfText(const std::string& path);

}  // namespace ltpk::cli
