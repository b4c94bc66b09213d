#pragma once
// The two forms of "cairn show": an indented tree for people, JSON for scripts.
#include <string>

#include "cli/document_view.h"

namespace ltpk::cli {

// One "key: value" line per field, children indented by two spaces; fields that
// are empty or not set are left out.
std::string DocumentText(const DocumentView& view);
// One JSON object with every field.
std::string DocumentJson(const DocumentView& view);

}  // namespace ltpk::cli
