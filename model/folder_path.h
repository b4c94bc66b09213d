#pragma once
// Folder paths of the document: texts with backslash separators, kept as chains.
#include <optional>
#include <string>
#include <string_view>

#include "model/uadata.h"

namespace ltc {

// A folder text without its leading backslashes and ASCII white space, at most
// 260 bytes of it (never half a double-byte character); nothing when nothing remains.
std::optional<std::string> TrimFolderText(std::string_view text);

// Splits |path| at backslashes into a chain of folder entries. Empty components
// are never entries: the first one inside the text (two backslashes in a row)
// ends the split, a trailing backslash adds nothing. A backslash byte that is
// the second byte of a double-byte character is part of that character.
FolderChain SplitFolderPath(std::string_view path);

// The chain joined with backslashes.
std::string JoinFolderChain(const FolderChain& chain);

}  // namespace ltc
