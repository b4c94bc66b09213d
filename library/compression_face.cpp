// File compression at the library's C boundary.
#include "archive/compression.h"
#include "library/c_boundary.h"
#include "library/ltclib_tools.h"

extern "C" {

int compfile(const char* target, const char* source) {
  return ltc::AtCBoundary(ltc::LastError::kLeave, 0, [=] { return ltc::CompressFile(target, source); });
}

int uncompfile(const char* target, const char* source) {
  return ltc::AtCBoundary(ltc::LastError::kLeave, 0, [=] { return ltc::UncompressFile(target, source); });
}

}  // extern "C"
