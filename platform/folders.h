#pragma once
// Per-user folders and the program's data folder (UTF-8 paths).
#include <string>

namespace ltc {

// The user's home: $HOME, else the password database's entry.
std::string HomeFolder();
// $XDG_CONFIG_HOME, else <home>/.config.
std::string ConfigFolder();
// The application-data folder: $XDG_DATA_HOME, else <home>/.local/share.
std::string AppDataFolder();
// The program's data folder: $LTPK_DATA_DIR, else data/ beside the executable,
// else share/ltpk under the install prefix.
std::string ProgramDataFolder();

// Creates one folder level with |mode|; an existing folder counts as success.
bool MakeFolder(const std::string& path, unsigned mode = 0777);
// Creates every missing folder of |path|, each with |mode|. False, with the
// failure noted (the level that could not be made and why), when one cannot be made.
bool MakeFolders(const std::string& path, unsigned mode);

}  // namespace ltc
