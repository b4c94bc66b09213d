/*
 * Gathers the causes of a failure so that the first note of each kind stays until a reset. The
 * note functions go through Detail(), which picks the thread's innermost capture when there is one
 * and the process's record otherwise. Captured notes reach the outer record only when they are
 * taken and then replayed after the capture has ended.
 */
#include "platform/failure_detail.h"

#include <utility>

namespace ltc {
namespace {

FailureDetail g_process;
thread_local FailureDetail* g_captured = nullptr;

// Where this thread's notes go.
FailureDetail& Detail() { return g_captured ? *g_captured : g_process; }

}  // namespace

const FailureDetail& LastFailureDetail() { return g_process; }

// Exchanged, not assigned: the texts' buffers go too.
void ResetFailureDetail() { (void)std::exchange(Detail(), FailureDetail()); }

CapturedFailureDetail::CapturedFailureDetail() : outer_(g_captured) { g_captured = &detail_; }

// Captures on one thread nest, so they must end in the reverse order of their creation, on the
// thread that made them.
CapturedFailureDetail::~CapturedFailureDetail() { g_captured = outer_; }

FailureDetail CapturedFailureDetail::Take() { return std::exchange(detail_, FailureDetail()); }

void ReplayFailureDetail(const FailureDetail& detail) {
  FailureDetail& into = Detail();
  if (into.systemError == 0) into.systemError = detail.systemError;
  if (into.path.empty()) into.path = detail.path;
  if (into.itemProblem == ItemProblem::kNone && detail.itemProblem != ItemProblem::kNone) {
    into.item = detail.item;
    into.itemProblem = detail.itemProblem;
  }
  // Offset and record belong to the reason, so the three are copied together or not at all.
  if (into.reason.empty() && !detail.reason.empty()) {
    into.reason = detail.reason;
    into.offset = detail.offset;
    into.record = detail.record;
  }
}

void NoteFileFailure(std::string_view fileSystemPath, int error) {
  FailureDetail& detail = Detail();
  // The first error stays, but a later call may still name its file: an empty path with ENOSPC,
  // then /a/b with EIO, leaves ENOSPC with /a/b.
  if (detail.systemError != 0) return NoteFailedFile(fileSystemPath);
  detail.systemError = error;
  if (!fileSystemPath.empty()) detail.path = fileSystemPath;
}

void NoteFailedFile(std::string_view fileSystemPath) {
  FailureDetail& detail = Detail();
  if (detail.systemError != 0 && detail.path.empty()) detail.path = fileSystemPath;
}

void NoteItemFailure(std::string_view item, ItemProblem problem, std::string_view reason) {
  FailureDetail& detail = Detail();
  if (detail.itemProblem != ItemProblem::kNone) return;
  detail.item = item;
  detail.itemProblem = problem;
  if (detail.reason.empty()) detail.reason = reason;
}

void NoteFailureReason(std::string_view reason, std::int64_t offset, int record) {
  FailureDetail& detail = Detail();
  if (!detail.reason.empty()) return;
  detail.reason = reason;
  detail.offset = offset;
  detail.record = record;
}

void NoteFileReason(std::string_view fileSystemPath, std::string_view reason, std::int64_t offset) {
  FailureDetail& detail = Detail();
  if (detail.path.empty()) detail.path = fileSystemPath;
  NoteFailureReason(reason, offset);
}

}  // namespace ltc
