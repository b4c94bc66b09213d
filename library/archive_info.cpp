// The archive facts for tools: record heads, the document without unpacking,
// and a complete check of one record.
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
#include "library/library_handle.h"
#include "library/ltclib_tools.h"
#include "model/exceptions.h"
#include "platform/file_paths.h"
#include "platform/temp_file.h"

namespace ltc {
namespace {

bool HasMagic(ArchiveInput& in) {
  std::array<std::uint8_t, sizeof kArchiveMagic> magic{};
  return in.Read(magic.data(), magic.size()) && std::memcmp(magic.data(), kArchiveMagic, magic.size()) == 0;
}

}  // namespace
}  // namespace ltc

extern "C" {

int ReadArchiveRecords(const char* path, LTCArchiveRecordVisitor visitor, void* context) {
  std::optional<ltc::ArchiveInput> in = ltc::ArchiveInput::OpenPath(path);
  if (!in) return LTC_ARCHIVE_DAMAGED;
  if (!ltc::HasMagic(*in)) return LTC_ARCHIVE_NOT_ARCHIVE;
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
  ltc::CUAData& document = library.document;
  try {
    library.ClearDocument();
    ltc::ArchiveIndex index;
    if (!ltc::ReadArchiveIndex(path, index) || !index.document) return 0;
    document.archiveEntries = std::move(index.entries);
    document.archiveEntryByName = std::move(index.byName);
    if (!ltc::ReadDocumentSection(index.document->path(), document)) {
      document.archiveEntries.clear();
      document.archiveEntryByName.clear();
      return 0;
    }
    document.sourceArchivePath = path;
    library.RebuildIds();
    return 1;
  } catch (const ltc::CException&) {
    return 0;
  }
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
  const int codeFits = TestArchiveCode(path, offset, code, codeLength);
  if (codeFits != LTC_RECORD_SOUND) return codeFits;
  const bool keyed = code && codeLength > 0;
  const std::optional<ltc::TempFile> restored = ltc::TempFile::Create();
  const std::optional<std::string> restoredPath =
      restored ? ltc::FromFileSystemPath(restored->path()) : std::nullopt;
  if (!restoredPath) return LTC_RECORD_UNCHECKED;
  return ltc::ExtractAttachment(path, restoredPath->c_str(), offset, keyed ? code : nullptr, keyed ? codeLength : 0)
             ? LTC_RECORD_SOUND
             : LTC_RECORD_DAMAGED;
}

const char* GetFormatMessageText(int index) { return ltc::CUAException::MessageFor(index).c_str(); }

}  // extern "C"
