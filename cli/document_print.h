#pragma once
// The form of "cairn show" for people: an indented tree.
#include <string>

#include "cli/document_view.h"

namespace ltpk::cli {

// One "key: value" line per field, children indented by two spaces; fields that
// are empty or not set are left out.
std::string DocumentText(const DocumentView& view);

}  // namespace ltpk::cli
