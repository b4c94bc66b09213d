#pragma once
// cairn edit --json-edit: the whole document as its JSON text in the user's
// editor, read back on save and written with its records carried.
#include <functional>
#include <optional>
#include <string>

#include "app/authoring/library_session.h"
#include "cli/arguments.h"
#include "cli/cairn_file.h"

namespace ltpk::cli {

// The file an edit writes, for a document saved as an archive or not; nothing,
// told, when the edit may not write that kind.
using EditTarget = std::function<std::optional<std::string>(bool archive)>;

// Opens the document of |file| (read at |opens|) as JSON in the editor until its
// text is accepted or the edit is abandoned (the editor fails, or leaves the text
// as it was given), then saves it to |targetFor|; |tellFailure| tells why a save
// failed. The exit status.
int EditAsText(const Arguments& args, const CairnFile& file, const std::string& opens, LibrarySession& session,
               const EditTarget& targetFor, const std::function<void()>& tellFailure);

}  // namespace ltpk::cli
