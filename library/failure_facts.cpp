// The detail of the latest failure, as the public header hands it out.
#include <cstring>
#include <string>

#include "library/c_boundary.h"
#include "library/ltclib_tools.h"
#include "platform/cp932.h"
#include "platform/failure_detail.h"
#include "platform/file_paths.h"

namespace {

// The handed-out texts, kept until the detail next changes.
struct Handed {
  std::string path, systemReason, item, reason;
};
// The pointers given out point into these strings, so the next call with a non-null detail
// replaces what they show; a null call leaves them as they were.
Handed g_handed;

// Error 0 means no system error took part and gives an empty text. A message that cannot be
// converted to code page 932 is handed on as strerror gave it.
std::string SystemReason(int error) {
  if (error == 0) return {};
  const std::string text = std::strerror(error);
  return ltc::Utf8ToCp932(text).value_or(text);
}

int FailureDetailOut(LTCFailureDetail* detail) {
  const ltc::FailureDetail& d = ltc::LastFailureDetail();
  // A null detail only asks whether a failure is recorded.
  if (!detail) return d.empty() ? 0 : 1;
  g_handed.path = ltc::FromFileSystemPath(d.path).value_or(d.path);
  g_handed.systemReason = SystemReason(d.systemError);
  g_handed.item = d.item;
  g_handed.reason = d.reason;
  detail->path = g_handed.path.c_str();
  detail->systemError = d.systemError;
  detail->systemReason = g_handed.systemReason.c_str();
  detail->item = g_handed.item.c_str();
  detail->itemProblem = static_cast<int>(d.itemProblem);
  detail->reason = g_handed.reason.c_str();
  detail->offset = d.offset;
  detail->record = d.record;
  return d.empty() ? 0 : 1;
}

}  // namespace

extern "C" int GetFailureDetail(LTCFailureDetail* detail) {
  return ltc::AtCBoundary(ltc::LastError::kLeave, 0, [=] { return FailureDetailOut(detail); });
}
