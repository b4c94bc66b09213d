#pragma once
// Reads back everything of a loaded document through the library's public
// functions, so that hostile content meets every getter.
#include "library/ltclib_tools.h"

namespace ltc::fuzz {

// The document's id, or -1.
int DocumentId(LTCHandle handle);
// Walks the document, its tasks, sources, file lists, files, folder chains,
// attachments and browse entries, reading every property of each; stops the run
// with a finding when a count and the ids behind it disagree.
void WalkDocument(LTCHandle handle);

}  // namespace ltc::fuzz
