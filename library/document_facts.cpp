// The facts of a loaded document that the property getters do not read back.
#include <cstring>
#include <string>

#include "library/c_boundary.h"
#include "library/library_handle.h"
#include "library/ltclib_tools.h"
#include "library/properties.h"
#include "library/property_codecs.h"
#include "model/exceptions.h"

namespace ltc {
namespace {

// The entry's payload as |T| when |id| names an object of |kind|, else null.
template <class T>
T* ObjectOf(CLibrary& library, int id, int kind) {
  // Valid ids run from 0 to ObjectCount() - 1; the range is tested before Entry() is called.
  if (id < 0 || id >= library.ObjectCount()) return nullptr;
  ObjectEntry& entry = library.Entry(id);
  // Both the recorded kind and the real type must match, so a caller gets null, never a pointer to
  // another type. An entry without an object gives null too.
  return entry.kind == kind ? dynamic_cast<T*>(entry.object) : nullptr;
}

int DocumentFacts(LTCHandle handle, int id, LTCDocumentFacts* facts) {
  if (!handle || !facts || id < 0 || id >= handle->library.ObjectCount()) return 0;
  CLibrary& library = handle->library;
  // The id only proves that the caller means the document: the facts come from the library's own
  // document, not from the entry. The checks all come before |facts| is cleared, so a refused call
  // leaves it untouched.
  if (library.Entry(id).kind != kKindDocument) return 0;
  const CUAData& document = library.document;
  *facts = {};
  // These pointers refer to the document's own strings. They hold only while that document stays
  // loaded and unchanged, so a caller that needs them longer must copy the texts.
  facts->description = document.description.c_str();
  facts->informationVersion = document.informationVersion.c_str();
  facts->encrypted = document.encryption != 0;
  std::tm local{};
  // The date is given in the local time zone. If it is missing or cannot be converted, hasDate and
  // the date fields keep the zeros set above.
  if (document.hasDate == 1 && localtime_r(&document.date, &local)) {
    facts->hasDate = 1;
    // std::tm counts years from 1900 and months from 0: tm_year 124 with tm_mon 0 becomes year
    // 2024, month 1.
    facts->year = local.tm_year + 1900;
    facts->month = local.tm_mon + 1;
    facts->day = local.tm_mday;
  }
  return 1;
}

int AttachmentFacts(LTCHandle handle, int taskId, int n, LTCAttachmentFacts* facts) {
  if (!handle || !facts) return 0;
  const auto* task = ObjectOf<Task>(handle->library, taskId, kKindTask);
  // |n| counts from 0. The negative test must precede the cast, which would turn -1 into a huge
  // index.
  if (!task || n < 0 || static_cast<std::size_t>(n) >= task->attachments.size()) return 0;
  const Attachment& a = *task->attachments[static_cast<std::size_t>(n)];
  *facts = {};
  // As with the document's facts, the texts are borrowed from the attachment and are not copied.
  facts->name = a.name.c_str();
  facts->displayPath = a.displayPath.c_str();
  facts->sourcePath = a.sourcePath.c_str();
  facts->time = a.time;
  facts->size = a.size;
  facts->carried = a.carried != 0;
  // |entry| describes an archive record only for a carried attachment. For others the offset is 0,
  // so |carried| has to be read first.
  facts->offset = a.carried ? a.entry.offset : 0;
  return 1;
}

// Each field read through the codec of its row of the property table, as the
// property getters read it.
int FileFacts(LTCHandle handle, int fileListId, int n, LTCFileFacts* facts) {
  if (!handle || !facts) return 0;
  const auto* list = ObjectOf<FileList>(handle->library, fileListId, kKindFileList);
  if (!list || n < 0 || static_cast<std::size_t>(n) >= list->files.size()) return 0;
  const File& file = *list->files[static_cast<std::size_t>(n)];
  *facts = {};
  facts->name = file.name.c_str();
  facts->remoteName = file.remoteName.c_str();
  facts->browseId = file.browseId.c_str();
  facts->transferMode = codec::Coded::Get(file.transferMode).value_or(0);
  facts->updateRule = codec::Coded::Get(file.updateRule).value_or(0);
  facts->synchronize = codec::Flag::Get(file.synchronize).value_or(0);
  facts->uncompress = codec::CodedReadAsStored::Get(file.uncompressKind).value_or(0);
  facts->hasTime = codec::AnyValue::Get(file.hasTime).value_or(0);
  if (const std::optional<int> time = codec::FileTime::Get(file)) {
    facts->timeSet = 1;
    facts->time = *time;
  }
  return 1;
}

}  // namespace
}  // namespace ltc

extern "C" {

int ReadIntProperty(LTCHandle handle, int id, int property, int* value) {
  return ltc::AtCBoundary(ltc::LastError::kLeave, 0, [=] {
    if (!handle || !value) return 0;
    return ltc::GetIntProperty(handle->library, id, property, value, ltc::PropertyReader::kTool) ? 1 : 0;
  });
}

int ReadTextProperty(LTCHandle handle, int id, int property, char* buffer, int size) {
  return ltc::AtCBoundary(ltc::LastError::kLeave, 0, [=] {
    if (!handle || !buffer || size <= 0) return 0;
    std::string text;
    if (!ltc::GetTextProperty(handle->library, id, property, &text, ltc::PropertyReader::kTool)) return 0;
    std::strncpy(buffer, text.c_str(), static_cast<std::size_t>(size));
    return 1;
  });
}

int GetDocumentFacts(LTCHandle handle, int id, LTCDocumentFacts* facts) {
  return ltc::AtCBoundary(ltc::LastError::kLeave, 0, [=] { return ltc::DocumentFacts(handle, id, facts); });
}

int GetAttachmentFacts(LTCHandle handle, int taskId, int n, LTCAttachmentFacts* facts) {
  return ltc::AtCBoundary(ltc::LastError::kLeave, 0, [=] { return ltc::AttachmentFacts(handle, taskId, n, facts); });
}

int GetFileFacts(LTCHandle handle, int fileListId, int n, LTCFileFacts* facts) {
  return ltc::AtCBoundary(ltc::LastError::kLeave, 0, [=] { return ltc::FileFacts(handle, fileListId, n, facts); });
}

}  // extern "C"
