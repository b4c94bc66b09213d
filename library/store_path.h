#pragma once
// Where the account and proxy store file lives: <application data>/Harbourline/Lattice/ant.
#include <string>

namespace ltc {

// Creates <application data>/Harbourline and its Lattice folder, one level at a
// time and owner-only (0700), and records the store file path for the whole
// process. A folder that cannot be created is not an error here: the store then
// fails to open its file, which loads or saves nothing.
void ResolveStorePath();

// The path recorded by the last ResolveStorePath (UTF-8); empty before the first.
const std::string& StoreFilePath();

}  // namespace ltc
