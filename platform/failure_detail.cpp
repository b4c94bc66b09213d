/*
 * Fills one process-wide record, with a different field guarding each kind of note: systemError
 * for failed system calls, itemProblem for refused items, reason for what a reader found. Readers
 * get a reference to that same record, so a later note or reset shows through it.
 */
#include "platform/failure_detail.h"

#include <utility>

namespace ltc {
namespace {

FailureDetail g_detail;

}  // namespace

const FailureDetail& LastFailureDetail() { return g_detail; }

// Exchanged, not assigned: the texts' buffers go too.
void ResetFailureDetail() { (void)std::exchange(g_detail, FailureDetail()); }

void NoteFileFailure(std::string_view fileSystemPath, int error) {
  // With ("", ENOSPC) noted first and ("/a/b", EIO) second, ENOSPC stays and only the missing path
  // /a/b is taken.
  if (g_detail.systemError != 0) return NoteFailedFile(fileSystemPath);
  g_detail.systemError = error;
  if (!fileSystemPath.empty()) g_detail.path = fileSystemPath;
}

void NoteFailedFile(std::string_view fileSystemPath) {
  if (g_detail.systemError != 0 && g_detail.path.empty()) g_detail.path = fileSystemPath;
}

void NoteItemFailure(std::string_view item, ItemProblem problem, std::string_view reason) {
  if (g_detail.itemProblem != ItemProblem::kNone) return;
  g_detail.item = item;
  g_detail.itemProblem = problem;
  if (g_detail.reason.empty()) g_detail.reason = reason;
}

void NoteFailureReason(std::string_view reason, std::int64_t offset, int record) {
  // Offset and record describe the kept reason, so the three are set together or not at all.
  if (!g_detail.reason.empty()) return;
  g_detail.reason = reason;
  g_detail.offset = offset;
  g_detail.record = record;
}

void NoteFileReason(std::string_view fileSystemPath, std::string_view reason, std::int64_t offset) {
  if (g_detail.path.empty()) g_detail.path = fileSystemPath;
  NoteFailureReason(reason, offset);
}

}  // namespace ltc
