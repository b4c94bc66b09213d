// The archive facts for tools: record heads, the document without unpacking,
// and a complete check of one record or of the whole archive, writing nothing.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "archive/archive_file.h"
#include "archive/archive_layout.h"
#include "archive/archive_reader.h"
#include "archive/blowfish.h"
#include "archive/document_section.h"
#include "archive/extraction.h"
#include "archive/record_head.h"
#include "archive/record_restore.h"
#include "library/c_boundary.h"
#include "library/document_io.h"
#include "library/library_handle.h"
#include "library/ltclib_tools.h"
#include "model/exceptions.h"
#include "platform/file_paths.h"
#include "platform/failure_detail.h"

namespace ltc {
namespace {

bool HasMagic(ArchiveInput& in) {
  std::array<std::uint8_t, sizeof kArchiveMagic> magic{};
  return in.Read(magic.data(), magic.size()) && StartsWithArchiveMagic(magic.data(), magic.size());
}

// The tools' result for a failed check: what the user has to change.
int RecordResult(const ArchiveFailure& failure) {
  // An empty failure means success, so a caller that failed without a reason must not rely on this
  // mapping; see the end of ArchiveCheck.
  if (!failure) return LTC_RECORD_SOUND;
  if (failure.reason == archive_reason::kCodeNeeded) return LTC_RECORD_CODE_NEEDED;
  if (failure.reason == archive_reason::kCodeWrong) return LTC_RECORD_CODE_WRONG;
  return LTC_RECORD_DAMAGED;
}

// The records the index walk found, handed to |visitor| (may be null) in index order.
void VisitRecords(const ArchiveIndex& index, LTCArchiveRecordVisitor visitor, void* context) {
  if (!visitor) return;
  for (std::size_t i = 0; i < index.entries.size(); ++i) {
    const ArchiveEntry& entry = index.entries[i];
    const RecordHead& head = index.heads[i];
    const LTCArchiveRecord record{entry.name.c_str(), entry.offset,       entry.recordSize,
                                  head.compressed,    head.encrypted,     head.plainLength,
                                  head.storedLength,  index.restoredLengths[i]};
    visitor(&record, context);
  }
}

// The archive at |path| opened and told from other files by its magic: nothing for
// another file (|*result| LTC_ARCHIVE_NOT_ARCHIVE) or one that cannot be read (the
// failure noted, LTC_ARCHIVE_DAMAGED).
std::optional<ArchiveInput> OpenAsArchive(const char* path, int* result) {
  std::optional<ArchiveInput> in = ArchiveInput::OpenPath(path);
  if (in && HasMagic(*in)) return in;
  *result = in ? LTC_ARCHIVE_NOT_ARCHIVE : LTC_ARCHIVE_DAMAGED;
  ArchiveIndex index;
  if (!in) ReadArchiveIndex(path, index);  // notes why it does not open
  return std::nullopt;
}

int Records(const char* path, LTCArchiveRecordVisitor visitor, void* context) {
  ResetFailureDetail();
  int result = LTC_ARCHIVE_DAMAGED;
  std::optional<ArchiveInput> in = OpenAsArchive(path, &result);
  if (!in) return result;
  ArchiveIndex index;
  if (!ReadArchiveIndex(*in, index)) return LTC_ARCHIVE_DAMAGED;
  VisitRecords(index, visitor, context);
  return LTC_ARCHIVE_READ;
}

int RecordsAndDocument(LTCHandle handle, const char* path, LTCArchiveRecordVisitor visitor, void* context) {
  if (!handle) return LTC_ARCHIVE_DAMAGED;
  ResetFailureDetail();
  int result = LTC_ARCHIVE_DAMAGED;
  std::optional<ArchiveInput> in = OpenAsArchive(path, &result);
  if (!in) return result;
  std::optional<ArchiveLoad> load = ArchiveLoad::Read(path, std::move(*in));
  if (!load) return LTC_ARCHIVE_DAMAGED;
  VisitRecords(load->index(), visitor, context);
  CLibrary& library = handle->library;
  library.ClearDocument();
  bool adopted = false;
  try {
    adopted = load->AdoptDocument(library.document) == 1;
  } catch (const CException&) {
  }
  if (!adopted) return LTC_ARCHIVE_DOCUMENT_REFUSED;
  load->NameSource(library.document);
  library.RebuildIds();
  ResetFailureDetail();
  return LTC_ARCHIVE_READ;
}

int ArchiveDocument(LTCHandle handle, const char* path) {
  if (!handle || !path) return 0;
  CLibrary& library = handle->library;
  return WithFailureDetail(1, [&] {
    // The handle's earlier document is dropped before the new one is read, so it is lost even when
    // the load fails.
    library.ClearDocument();
    std::optional<ArchiveLoad> load = AdoptArchiveDocument(library, path);
    if (!load) return 0;
    load->NameSource(library.document);
    // Ids are rebuilt last, once the adopted document is in place.
    library.RebuildIds();
    return 1;
  });
}

// The code an archive check restores the encrypted records with.
struct CheckCode {
  const char* code = nullptr;
  int length = 0;
};

// The check on one read of |path|: |codeFor()| gives the code once the document
// section is taken, or nothing to end the check there (LTC_RECORD_CODE_NEEDED).
template <class CodeFor>
int ArchiveCheck(LTCHandle handle, const char* path, CodeFor&& codeFor) {
  if (!handle || !path) return LTC_RECORD_DAMAGED;
  CLibrary& library = handle->library;
  return WithFailureDetail(LTC_RECORD_SOUND, [&]() -> int {
    ArchiveFailure failure;
    try {
      library.ClearDocument();
      std::optional<ArchiveLoad> load = AdoptArchiveDocument(library, path, &failure);
      if (load) {
        const std::optional<CheckCode> code = codeFor();
        if (code && load->VerifyAttachments(library.document, code->code, code->length, &failure)) {
          library.RebuildIds();
          return LTC_RECORD_SOUND;
        }
        library.ClearDocument();
        if (!code) return LTC_RECORD_CODE_NEEDED;
      }
    } catch (const CException&) {
      library.ClearDocument();
    }
    return failure ? RecordResult(failure) : LTC_RECORD_DAMAGED;
  });
}

// |cipher|: null when no code is given.
int CodeFits(ArchiveInput& in, long long offset, const CBlowfish* cipher) {
  const std::optional<RecordHead> head = ReadRecordHeadAt(in, offset);
  if (!head || !head->Sound(in)) return LTC_RECORD_DAMAGED;
  if (!head->encrypted) return LTC_RECORD_SOUND;
  if (!cipher) return LTC_RECORD_CODE_NEEDED;
  if (!head->compressed) return LTC_RECORD_SOUND;  // nothing to recognise the plain bytes by
  if (head->storedLength < kBlowfishBlockBytes) return LTC_RECORD_DAMAGED;
  return OpensToGzip(in, *cipher) ? LTC_RECORD_SOUND : LTC_RECORD_CODE_WRONG;
}

// The records at |offsets| tested under the code, the archive opened once.
// |kept|: the archive a load holds open, read while |path| still names it (may be null).
void CodesFit(const char* path, std::span<const long long> offsets, const char* code, int codeLength,
              std::span<int> results, const UniqueFile* kept = nullptr) {
  const std::optional<std::string> fileSystemPath = ToFileSystemPath(path ? path : "");
  std::optional<ArchiveInput> in;
  if (fileSystemPath && !fileSystemPath->empty())
    in = kept ? ArchiveInput::OpenKept(*kept, *fileSystemPath) : ArchiveInput::Open(*fileSystemPath);
  std::optional<CBlowfish> cipher;
  if (code && codeLength > 0) cipher.emplace().SetKey(code, codeLength);
  for (std::size_t i = 0; i < offsets.size(); ++i)
    results[i] = in ? CodeFits(*in, offsets[i], cipher ? &*cipher : nullptr) : LTC_RECORD_DAMAGED;
}

int RecordRestores(const char* path, long long offset, const char* code, int codeLength) {
  const bool keyed = code && codeLength > 0;
  return WithFailureDetail(LTC_RECORD_SOUND, [&]() -> int {
    ArchiveFailure failure;
    if (VerifyArchiveRecordData(path, offset, keyed ? code : nullptr, keyed ? codeLength : 0, &failure))
      return LTC_RECORD_SOUND;
    return RecordResult(failure);
  });
}

int SizeDisagreement(LTCHandle handle, int n, LTCSizeDisagreement* out) {
  if (!handle || !out || n < 0) return 0;
  const CUAData& document = handle->library.document;
  // Each record by its offset, found once per attachment (the first of an offset).
  std::unordered_map<std::int64_t, std::size_t> byOffset;
  byOffset.reserve(document.archiveEntries.size());
  for (std::size_t i = 0; i < document.archiveEntries.size(); ++i)
    byOffset.emplace(document.archiveEntries[i].offset, i);
  int seen = 0;
  for (const Task* task : document.tasks)
    for (const Attachment* a : task->attachments) {
      if (!a->carried) continue;
      const auto found = byOffset.find(a->entry.offset);
      if (found == byOffset.end()) continue;
      const ArchiveEntry& entry = document.archiveEntries[found->second];
      if (!SizeDisagrees(RecordedSize(*a), entry.restoredSize) || seen++ != n) continue;
      *out = {a->name.c_str(), static_cast<int>(found->second), a->size, entry.restoredSize};
      return 1;
    }
  return 0;
}

}  // namespace
}  // namespace ltc

extern "C" {

void SetUnpackReplaces(LTCHandle handle, int replace) {
  ltc::AtCBoundary(ltc::LastError::kLeave, 0, [=] {
    if (handle) handle->library.unpackReplaces = replace != 0;
    return 0;
  });
}

int GetSizeDisagreement(LTCHandle handle, int n, LTCSizeDisagreement* out) {
  return ltc::AtCBoundary(ltc::LastError::kLeave, 0, [=] { return ltc::SizeDisagreement(handle, n, out); });
}


int IsArchiveHead(const char* head, int size) {
  return ltc::AtCBoundary(ltc::LastError::kLeave, 0, [=] {
    return head && size > 0 && ltc::StartsWithArchiveMagic(head, static_cast<std::size_t>(size)) ? 1 : 0;
  });
}

// AtCBoundary deduces its result type from the failure value, so the constant is wrapped in int.
// With kLeave a failure here does not replace the last-error text of an earlier operation.
int ReadArchiveRecords(const char* path, LTCArchiveRecordVisitor visitor, void* context) {
  return ltc::AtCBoundary(ltc::LastError::kLeave, int{LTC_ARCHIVE_DAMAGED},
                          [=] { return ltc::Records(path, visitor, context); });
}

int LoadArchiveRecords(LTCHandle handle, const char* path, LTCArchiveRecordVisitor visitor, void* context) {
  return ltc::AtCBoundary(ltc::LastError::kLeave, int{LTC_ARCHIVE_DAMAGED},
                          [=] { return ltc::RecordsAndDocument(handle, path, visitor, context); });
}

int LoadArchiveDocument(LTCHandle handle, const char* path) {
  return ltc::AtCBoundary(ltc::LastError::kLeave, 0, [=] { return ltc::ArchiveDocument(handle, path); });
}

int CheckArchive(LTCHandle handle, const char* path, const char* code, int codeLength) {
  return ltc::AtCBoundary(ltc::LastError::kLeave, int{LTC_RECORD_DAMAGED}, [=] {
    return ltc::ArchiveCheck(handle, path, [=] { return std::optional<ltc::CheckCode>({code, codeLength}); });
  });
}

int CheckArchiveAsking(LTCHandle handle, const char* path, LTCCodeSource source, void* context) {
  return ltc::AtCBoundary(ltc::LastError::kLeave, int{LTC_RECORD_DAMAGED}, [=] {
    return ltc::ArchiveCheck(handle, path, [=]() -> std::optional<ltc::CheckCode> {
      ltc::CheckCode given;
      if (source && source(context, &given.code, &given.length) != 1) return std::nullopt;
      return given;
    });
  });
}

int TestArchiveCode(const char* path, long long offset, const char* code, int codeLength) {
  return ltc::AtCBoundary(ltc::LastError::kLeave, int{LTC_RECORD_DAMAGED}, [=] {
    int result = LTC_RECORD_DAMAGED;
    ltc::CodesFit(path, std::span(&offset, 1), code, codeLength, std::span(&result, 1));
    return result;
  });
}

int TestArchiveCodes(const char* path, const long long* offsets, int count, const char* code, int codeLength,
                     int* results) {
  if (!offsets || !results || count < 0) return 0;
  return ltc::AtCBoundary(ltc::LastError::kLeave, 0, [=] {
    const auto n = static_cast<std::size_t>(count);
    ltc::CodesFit(path, std::span(offsets, n), code, codeLength, std::span(results, n));
    return 1;
  });
}

int TestLoadedArchiveCodes(LTCHandle handle, const char* path, const long long* offsets, int count, const char* code,
                           int codeLength, int* results) {
  if (!handle || !offsets || !results || count < 0) return 0;
  return ltc::AtCBoundary(ltc::LastError::kLeave, 0, [=] {
    const auto n = static_cast<std::size_t>(count);
    ltc::CodesFit(path, std::span(offsets, n), code, codeLength, std::span(results, n),
                  &handle->library.document.sourceArchiveFile);
    return 1;
  });
}

int VerifyArchiveRecord(const char* path, long long offset, const char* code, int codeLength) {
  return ltc::AtCBoundary(ltc::LastError::kLeave, int{LTC_RECORD_DAMAGED},
                          [=] { return ltc::RecordRestores(path, offset, code, codeLength); });
}

// An exception from the lookup gives an empty text, not null.
const char* GetFormatMessageText(int index) {
  return ltc::AtCBoundary(ltc::LastError::kLeave, "", [=] { return ltc::CUAException::MessageFor(index).c_str(); });
}

}  // extern "C"
