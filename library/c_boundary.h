#pragma once
// The one guard at the C interface: no exception crosses it. Every exported
// function runs its work through AtCBoundary. A library exception (CLTCException)
// gives the function's failure value and, for the operations that report one,
// the last-error text; any other exception (a file-format exception,
// std::bad_alloc, any std::exception, anything) gives the failure value alone.
#include "model/exceptions.h"

namespace ltc {

enum class LastError {
  kRecord,  // a CLTCException's message becomes the last-error text
  kLeave,   // the last-error text stays as it is
};

// Writes the message of |e| into the process-wide last-error text; when even
// that fails, the text stays as it was.
void RecordLastError(const CLTCException& e) noexcept;

// |work()|, or |failure| when it throws.
template <class Result, class Work>
Result AtCBoundary(LastError lastError, Result failure, Work&& work) noexcept {
  try {
    return work();
  } catch (const CLTCException& e) {
    if (lastError == LastError::kRecord) RecordLastError(e);
    return failure;
  } catch (...) {
    return failure;
  }
}

// The same for a function without a result: a failure is dropped.
template <class Work>
void AtCBoundary(Work&& work) noexcept {
  try {
    work();
  } catch (...) {
  }
}

}  // namespace ltc
