/*
 * Keeps the first failure given to an ArchiveFailure and composes the line for the process's
 * failure detail; later reports on the same object change neither.
 */
#include "archive/archive_failure.h"

#include <string>

#include "platform/failure_detail.h"

namespace ltc {

bool Fail(ArchiveFailure* failure, std::string_view reason, std::int64_t offset, int record) {
  if (failure && *failure) return false;
  if (failure) *failure = ArchiveFailure{reason, offset, record};
  // Negative values are left out: offset 12 without a record gives "at offset 12: " and the
  // reason, and with neither the reason stands alone.
  std::string text;
  if (record >= 0) text = "record " + std::to_string(record + 1);
  if (offset >= 0) text += (text.empty() ? "at offset " : " at offset ") + std::to_string(offset);
  text += text.empty() ? std::string(reason) : ": " + std::string(reason);
  NoteFailureReason(text, offset, record);
  return false;
}

}  // namespace ltc
