#pragma once
// Reading a Cairn archive (.cra): its index, one attachment, or the whole load.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "archive/archive_failure.h"
#include "model/uadata.h"
#include "platform/temp_file.h"

namespace ltc {

struct ArchiveIndex {
  std::optional<TempFile> document;  // the document XML, in a temporary file
  std::vector<std::uint32_t> taskTable;
  std::vector<ArchiveEntry> entries;
  // Name -> entry; a later duplicate wins. Keyed by CanonicalCp932 of the name,
  // the form in which the document's texts come out of the XML reader.
  std::unordered_map<std::string, std::size_t> byName;
};

// Reads and checks the whole archive |path| (CP932) into |index|: header, task
// table, index, document and every record's header, with every position check.
// Counts and lengths are checked against the file's size before anything is
// allocated. 1 on success; 0 with |index| emptied (and no temporary file), and
// the reason in |failure| when given, otherwise.
int ReadArchiveIndex(const char* path, ArchiveIndex& index, ArchiveFailure* failure = nullptr);

// Restores the record at |entryOffset| of |archivePath| into |outputPath| (CP932
// paths), decrypting it with the code when its encrypted flag is set. The output
// is written beside its target and renamed over it only when the record restored
// completely (a link standing at the target is replaced, never followed).
// 0, with no output, for a flag other than 0 or 1, an encrypted record without a
// code, a compressed record that is no complete gzip stream with matching check
// value (so also a wrong code), a short archive or a failed write.
int ExtractAttachment(const char* archivePath, const char* outputPath, std::int64_t entryOffset, const char* code,
                      int codeLength);

// Loads the archive |path|: its index, then its document section into
// |document| (after |clearDocument|, which must empty the document's content,
// has run), and only then the records that the document names, into |folder|,
// all or nothing (see ExtractPlanned). Records the document does not name are
// not written. On success the document's archive entries and source-archive
// path name the archive. 1 on success; 0 on failure, with the document emptied
// again, nothing of the folder changed and the reason in |failure| when given.
int LoadArchive(const char* path, const char* folder, CUAData& document, const char* code, int codeLength,
                const std::function<void()>& clearDocument, ArchiveFailure* failure = nullptr);

// What LoadArchive does but writing nothing: the document section is read into
// |document| as there, and every record it names is restored and verified
// (check value, length, recorded size) into nothing. 1 or 0, as LoadArchive.
int VerifyArchive(const char* path, CUAData& document, const char* code, int codeLength,
                  const std::function<void()>& clearDocument, ArchiveFailure* failure = nullptr);

// Reads the document section of the archive |path| into |document| (after
// |clearDocument|), with its entries, extracting nothing. 1 or 0, as LoadArchive.
int ReadArchiveDocument(const char* path, CUAData& document, const std::function<void()>& clearDocument,
                        ArchiveFailure* failure = nullptr);

// Restores the record at |entryOffset| of |archivePath| into nothing, verifying
// it as an extraction would; |recordedSize| (0: none) bounds what it may restore
// to. 1, or 0 with the reason in |failure|.
int VerifyArchiveRecordData(const char* archivePath, std::int64_t entryOffset, const char* code, int codeLength,
                            std::uint64_t recordedSize, ArchiveFailure* failure = nullptr);

}  // namespace ltc
