#pragma once
// What a library handle points at. The same definition as the operation table's,
// for the library's other public functions that take a handle.
#include "library/library.h"

struct LTCLibrary {
  ltc::CLibrary library;
};
