#pragma once
// Where the account and proxy store file lives: <application data>/Harbourline/Lattice/ant.
#include <string>

namespace ltc {

// Creates every missing folder of <application data>/Harbourline/Lattice, the
// application-data folder itself included, owner-only (0700), and records the
// store file path for the whole process. A folder that cannot be made is not an
// error here: the store tries again, and fails, when it writes its file.
void ResolveStorePath();

// The path recorded by the last ResolveStorePath (UTF-8); empty before the first.
const std::string& StoreFilePath();
// Its folder, and the lock file in it that writers of the store take in turn.
std::string StoreFolder();
std::string StoreLockPath();

inline constexpr unsigned kStoreFolderMode = 0700;

}  // namespace ltc
