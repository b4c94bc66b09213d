#pragma once
// --threads N of the commands that pack or unpack attachments.
#include <string_view>

#include "cli/arguments.h"

namespace ltpk::cli {

inline constexpr CommandOption kThreadsOption = {"threads", 0, true};

// Hands the count of --threads, when given, to the library. False, with the
// usage error of |command| told and |exitStatus| set, for a value that is no
// whole number from 1 to the library's limit.
bool ApplyThreadsOption(const Arguments& args, std::string_view command, int* exitStatus);

}  // namespace ltpk::cli
