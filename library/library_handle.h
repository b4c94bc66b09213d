#pragma once
// What a library handle points at, for every public function that takes a handle.
#include "library/library.h"

struct LTCLibrary {
  ltc::CLibrary library;
};
