// Carried attachments for tools: a new document's attachment that is a record of
// the archive loaded last, and the code those records are under.
#include <string>

#include "library/c_boundary.h"
#include "library/library_handle.h"
#include "library/ltclib_tools.h"
#include "model/exceptions.h"
#include "platform/limits.h"

namespace {

int Carry(LTCHandle handle, int attachmentId, const char* entryName) {
  if (!handle || !entryName || attachmentId < 0 || attachmentId >= handle->library.ObjectCount()) return 0;
  ltc::CLibrary& library = handle->library;
  ltc::ObjectEntry& object = library.Entry(attachmentId);
  auto* attachment = object.kind == ltc::kKindAttachment ? dynamic_cast<ltc::Attachment*>(object.object) : nullptr;
  const ltc::CUAData& document = library.document;
  const auto found = document.archiveEntryByName.find(entryName);
  if (!attachment || found == document.archiveEntryByName.end() || found->second >= document.archiveEntries.size())
    return 0;
  attachment->carried = 1;
  attachment->entry = document.archiveEntries[found->second];
  return 1;
}

int CarriedCode(LTCHandle handle, const char* code, int codeLength) {
  if (!handle || codeLength < 0 || codeLength > static_cast<int>(ltc::kCodeBytes)) return 0;
  return handle->library.document.sourceArchiveCode.Set(
             code && codeLength > 0 ? std::string_view(code, static_cast<std::size_t>(codeLength)) : std::string_view())
             ? 1
             : 0;
}

}  // namespace

extern "C" {

int CarryAttachment(LTCHandle handle, int attachmentId, const char* entryName) {
  return ltc::AtCBoundary(ltc::LastError::kLeave, 0, [=] { return Carry(handle, attachmentId, entryName); });
}

int SetCarriedCode(LTCHandle handle, const char* code, int codeLength) {
  return ltc::AtCBoundary(ltc::LastError::kLeave, 0, [=] { return CarriedCode(handle, code, codeLength); });
}

}  // extern "C"
