#pragma once
// Warnings about the settings file, printed once when a command starts.

namespace ltpk::cli {

// A settings file that is not read (not a regular file, too large, unreadable)
// and an [archive] Threads value that is no thread count, each one warning.
void WarnAboutSettings();

}  // namespace ltpk::cli
