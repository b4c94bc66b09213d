// The archive's thread count at the library's C boundary.
#include "archive/archive_threads.h"
#include "library/c_boundary.h"
#include "library/ltclib_tools.h"
#include "platform/limits.h"

static_assert(LTC_MAX_ARCHIVE_THREADS == ltc::kMaxArchiveThreads);

extern "C" void SetArchiveThreads(int threads) {
  ltc::AtCBoundary([=] { ltc::SetArchiveThreadCount(threads < 0 ? 0u : static_cast<unsigned>(threads)); });
}
