#pragma once
// The Cairn schema built into the library from data/Lattice1.xml: the schema a
// load uses when the program's data folder holds no schema file.
#include <cstddef>

namespace ltc {

extern const unsigned char kBuiltInSchema[];
extern const std::size_t kBuiltInSchemaSize;

}  // namespace ltc
