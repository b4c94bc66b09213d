#pragma once
// cairn build --from: the document that a JSON text describes, every field of it.
#include "cli/arguments.h"

namespace ltpk::cli {

// The rest of "cairn build" once --from is given: |args| parsed by build.
int BuildFromText(const Arguments& args);

}  // namespace ltpk::cli
