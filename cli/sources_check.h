#pragma once
// cairn check --sources: every HTTP and FTP file of a document asked for on its server.
#include <span>

#include "app/authoring/library_session.h"
#include "cli/arguments.h"
#include "cli/cairn_file.h"

namespace ltpk::cli {

// The options only --sources takes.
inline constexpr CommandOption kSourcesOptions[] = {
    {"sources", 0, false}, {"jobs", 'j', true}, {"timeout", 0, true}, {"proxy", 0, true}, {"json", 0, false}};

// Nothing when the options fit together; else the exit status of the usage error told.
std::optional<int> SourcesUsageError(const Arguments& args, std::string_view command);

// Checks the sources of the document loaded from |file|; the exit status.
int CheckDocumentSources(LibrarySession& session, const CairnFile& file, const Arguments& args);

}  // namespace ltpk::cli
