#pragma once
// The per-user settings store: an INI file at <config>/Harbourline/Lattice.conf.
// Values are UTF-8 texts; the file is replaced whole on every write.
#include <optional>
#include <string>
#include <string_view>

namespace ltc {

std::string SettingsFilePath();

// The value of |key| in [group]; nothing when the file, group or key is missing,
// and when the file is not a regular file of at most kSmallFileBytes or cannot be
// read (a FIFO or a device is not waited on).
std::optional<std::string> ReadSetting(std::string_view group, std::string_view key);
// Why the settings file was not read at its latest read (English), or empty.
std::string SettingsFileProblem();
// Stores |value| under [group] |key|, keeping every other entry. False when the
// file cannot be written; the old file then stays as it was.
bool WriteSetting(std::string_view group, std::string_view key, std::string_view value);

}  // namespace ltc
