// The archive facts for tools: record heads, the document without unpacking,
// and a complete check of one record or of the whole archive, writing nothing.
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive_file.h"
#include "archive/archive_reader.h"
#include "archive/blowfish.h"
#include "archive/document_section.h"
#include "archive/record_head.h"
#include "archive/record_restore.h"
#include "library/library_handle.h"
#include "library/ltclib_tools.h"
#include "model/exceptions.h"
#include "platform/file_paths.h"
#include "platform/failure_detail.h"

namespace ltc {
namespace {

bool HasMagic(ArchiveInput& in) {
  std::array<std::uint8_t, sizeof kArchiveMagic> magic{};
  return in.Read(magic.data(), magic.size()) && std::memcmp(magic.data(), kArchiveMagic, magic.size()) == 0;
}

// The tools' result for a failed check: what the user has to change.
int RecordResult(const ArchiveFailure& failure) {
  if (!failure) return LTC_RECORD_SOUND;
  if (failure.reason == archive_reason::kCodeNeeded) return LTC_RECORD_CODE_NEEDED;
  if (failure.reason == archive_reason::kCodeWrong) return LTC_RECORD_CODE_WRONG;
  return LTC_RECORD_DAMAGED;
}

}  // namespace
}  // namespace ltc

extern "C" {

int ReadArchiveRecords(const char* path, LTCArchiveRecordVisitor visitor, void* context) {
  ltc::ResetFailureDetail();
  std::optional<ltc::ArchiveInput> in = ltc::ArchiveInput::OpenPath(path);
  if (in && !ltc::HasMagic(*in)) return LTC_ARCHIVE_NOT_ARCHIVE;
  ltc::ArchiveIndex index;
  if (!ltc::ReadArchiveIndex(path, index)) return LTC_ARCHIVE_DAMAGED;

  std::vector<LTCArchiveRecord> records;
  for (const ltc::ArchiveEntry& entry : index.entries) {
    const std::optional<ltc::RecordHead> head = ltc::ReadRecordHeadAt(*in, entry.offset);
    if (!head) return LTC_ARCHIVE_DAMAGED;
    records.push_back({entry.name.c_str(), entry.offset, entry.recordSize, head->compressed, head->encrypted,
                       head->plainLength, head->storedLength, ltc::RestoredLength(*in, entry.offset, *head)});
  }
  if (!visitor) return LTC_ARCHIVE_READ;
  for (const LTCArchiveRecord& record : records) visitor(&record, context);
  return LTC_ARCHIVE_READ;
}

int LoadArchiveDocument(LTCHandle handle, const char* path) {
  if (!handle || !path) return 0;
  ltc::CLibrary& library = handle->library;
  return ltc::WithFailureDetail(1, [&] {
    try {
      library.ClearDocument();
      if (!ltc::ReadArchiveDocument(path, library.document, [&library] { library.ClearDocument(); })) return 0;
      library.RebuildIds();
      return 1;
    } catch (const ltc::CException&) {
      return 0;
    }
  });
}

int CheckArchive(LTCHandle handle, const char* path, const char* code, int codeLength) {
  if (!handle || !path) return LTC_RECORD_DAMAGED;
  ltc::CLibrary& library = handle->library;
  return ltc::WithFailureDetail(LTC_RECORD_SOUND, [&]() -> int {
    ltc::ArchiveFailure failure;
    try {
      library.ClearDocument();
      if (ltc::VerifyArchive(path, library.document, code, codeLength, [&library] { library.ClearDocument(); },
                             &failure)) {
        library.RebuildIds();
        return LTC_RECORD_SOUND;
      }
    } catch (const ltc::CException&) {
      library.ClearDocument();
    }
    return failure ? ltc::RecordResult(failure) : LTC_RECORD_DAMAGED;
  });
}

int TestArchiveCode(const char* path, long long offset, const char* code, int codeLength) {
  std::optional<ltc::ArchiveInput> in = ltc::ArchiveInput::OpenPath(path);
  if (!in) return LTC_RECORD_DAMAGED;
  const std::optional<ltc::RecordHead> head = ltc::ReadRecordHeadAt(*in, offset);
  if (!head || !head->Sound(*in)) return LTC_RECORD_DAMAGED;
  if (!head->encrypted) return LTC_RECORD_SOUND;
  if (!code || codeLength <= 0) return LTC_RECORD_CODE_NEEDED;
  if (!head->compressed) return LTC_RECORD_SOUND;  // nothing to recognise the plain bytes by
  if (head->storedLength < ltc::kBlowfishBlockBytes) return LTC_RECORD_DAMAGED;
  ltc::CBlowfish cipher;
  cipher.SetKey(code, codeLength);
  return ltc::OpensToGzip(*in, cipher) ? LTC_RECORD_SOUND : LTC_RECORD_CODE_WRONG;
}

int VerifyArchiveRecord(const char* path, long long offset, const char* code, int codeLength) {
  const bool keyed = code && codeLength > 0;
  return ltc::WithFailureDetail(LTC_RECORD_SOUND, [&]() -> int {
    ltc::ArchiveFailure failure;
    if (ltc::VerifyArchiveRecordData(path, offset, keyed ? code : nullptr, keyed ? codeLength : 0, 0, &failure))
      return LTC_RECORD_SOUND;
    return ltc::RecordResult(failure);
  });
}

const char* GetFormatMessageText(int index) { return ltc::CUAException::MessageFor(index).c_str(); }

}  // extern "C"
