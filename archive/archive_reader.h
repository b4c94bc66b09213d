#pragma once
// Reading a Cairn archive (.cra): its index, one attachment, or the whole load.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "archive/archive_failure.h"
#include "archive/archive_file.h"
#include "archive/extraction.h"
#include "archive/record_head.h"
#include "model/uadata.h"

namespace ltc {

struct ArchiveIndex {
  std::uint64_t documentOffset = 0;  // where the document XML begins in the archive
  std::uint64_t documentLength = 0;
  std::vector<std::uint32_t> taskTable;
  std::vector<ArchiveEntry> entries;
  // Per entry, as the walk found them: its record head, and the length its gzip
  // trailer gives (RestoredLength).
  std::vector<RecordHead> heads;
  std::vector<std::int64_t> restoredLengths;
  // Name -> entry; a later duplicate wins. Keyed by CanonicalCp932 of the name,
  // the form in which the document's texts come out of the XML reader.
  std::unordered_map<std::string, std::size_t> byName;
};

// Reads and checks the whole archive |path| (CP932) into |index|: header, task
// table, index, document and every record's header, with every position check.
// Counts and lengths are checked against the file's size before anything is
// allocated; the document is not parsed. 1 on success; 0 with |index| emptied,
// and the reason in |failure| when given, otherwise.
int ReadArchiveIndex(const char* path, ArchiveIndex& index, ArchiveFailure* failure = nullptr);
// The same on the archive already open as |in|, read from its start.
int ReadArchiveIndex(ArchiveInput& in, ArchiveIndex& index, ArchiveFailure* failure = nullptr);

// Restores the record at |entryOffset| of |archivePath| into |outputPath| (CP932
// paths), decrypting it with the code when its encrypted flag is set. The output
// is written beside its target and renamed over it only when the record restored
// completely (a link standing at the target is replaced, never followed).
// 0, with no output, for a flag other than 0 or 1, an encrypted record without a
// code, a compressed record that is no complete gzip stream with matching check
// value (so also a wrong code), a short archive or a failed write.
int ExtractAttachment(const char* archivePath, const char* outputPath, std::int64_t entryOffset, const char* code,
                      int codeLength);

// The folder an extraction writes into, as a file-system path; nothing, with
// the reason in |failure|, for a null, empty or unconvertible |folder| (CP932).
std::optional<std::string> UnpackFolder(const char* folder, ArchiveFailure* failure = nullptr);

// A load of an archive in steps, which the caller runs in order: Open (the
// index), AdoptDocument (the document section), then ExtractAttachments,
// VerifyAttachments or NameSource. Between the steps the caller does its own
// work: it empties the document's content before AdoptDocument.
class ArchiveLoad {
 public:
  // Opens the archive |path| (CP932) and reads and checks its index as
  // ReadArchiveIndex does; nothing, with the reason in |failure|, when that fails.
  static std::optional<ArchiveLoad> Open(const char* path, ArchiveFailure* failure = nullptr);
  // The same on |in|, already open on |path|.
  static std::optional<ArchiveLoad> Read(const char* path, ArchiveInput in, ArchiveFailure* failure = nullptr);
  // What the index walk found (the task table left out); its names go with AdoptDocument.
  const ArchiveIndex& index() const { return index_; }

  // Reads the document section into |document| (its content emptied), with the
  // archive's entries. 1; or 0 with the entries forgotten (objects the reader
  // appended stay) and the reason in |failure|. Once only.
  int AdoptDocument(CUAData& document, ArchiveFailure* failure = nullptr);

  // Extracts the records the adopted document names into |folder|, all or
  // nothing (see ExtractPlanned); records it does not name are not written. On
  // success the document's source archive path and code name this archive, and
  // each restored entry of the document holds its restored size. 1;
  // or 0 with the document emptied, its archive forgotten, nothing of the folder
  // changed and the reason in |failure|.
  int ExtractAttachments(const std::string& folder, FilesInTheWay inTheWay, CUAData& document, const char* code,
                         int codeLength, ArchiveFailure* failure = nullptr);
  // ExtractAttachments writing nothing: every record the document names is
  // restored and verified (check value, length) into nothing.
  int VerifyAttachments(CUAData& document, const char* code, int codeLength, ArchiveFailure* failure = nullptr);
  // Names this archive as the document's source, with no code (nothing extracted).
  void NameSource(CUAData& document) const;

 private:
  ArchiveLoad(std::string path, ArchiveInput in) : path_(std::move(path)), in_(std::move(in)) {}
  template <class Work>
  int WithNamedRecords(CUAData& document, const char* code, int codeLength, ArchiveFailure* failure, Work&& work);

  std::string path_;
  ArchiveInput in_;
  ArchiveIndex index_;
};

// The steps in one, for a bare document: the content is emptied with
// ClearContent after the index is read. 1 on success, 0 on failure.
int LoadArchive(const char* path, const char* folder, CUAData& document, const char* code, int codeLength,
                ArchiveFailure* failure = nullptr);

// Restores the record at |entryOffset| of |archivePath| into nothing, verifying
// it as an extraction would. 1, or 0 with the reason in |failure|.
int VerifyArchiveRecordData(const char* archivePath, std::int64_t entryOffset, const char* code, int codeLength,
                            ArchiveFailure* failure = nullptr);

}  // namespace ltc
