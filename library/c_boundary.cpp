// The process-wide last-error text written at the C boundary.
#include "library/c_boundary.h"

#include <cstring>

#include "library/ltclib.h"
#include "platform/limits.h"

namespace {

// One byte more than the text holds, so that a full buffer still reads as a C string.
char g_lastError[ltc::kLastErrorBytes + 1];

}  // namespace

namespace ltc {

void RecordLastError(const CLTCException& e) noexcept {
  try {
    std::strncpy(g_lastError, e.Message().c_str(), kLastErrorBytes);
  } catch (...) {
  }
}

}  // namespace ltc

extern "C" const char* GetLastErrorText(void) {
  return ltc::AtCBoundary(ltc::LastError::kLeave, static_cast<const char*>(g_lastError), [] {
    return static_cast<const char*>(g_lastError);
  });
}
