#pragma once
// Reading a Cairn archive (.cra): its index, one attachment, or the whole load.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/uadata.h"
#include "platform/temp_file.h"

namespace ltc {

struct ArchiveIndex {
  std::optional<TempFile> document;  // the document XML, in a temporary file
  std::vector<std::uint32_t> taskTable;
  std::vector<ArchiveEntry> entries;
  std::unordered_map<std::string, std::size_t> byName;  // name -> entry; a later duplicate wins
};

// Reads and checks the whole archive |path| (CP932) into |index|: header, task
// table, index, document and every record's header, with every position check.
// Counts and lengths are checked against the file's size before anything is
// allocated. 1 on success; 0 with |index| emptied (and no temporary file) otherwise.
int ReadArchiveIndex(const char* path, ArchiveIndex& index);

// Restores the record at |entryOffset| of |archivePath| into |outputPath| (CP932
// paths), decrypting it with the code when its encrypted flag is set. The output
// is written beside its target and renamed over it only when the record restored
// completely (a link standing at the target is replaced, never followed).
// 0, with no output, for a flag other than 0 or 1, an encrypted record without a
// code, a compressed record that is no complete gzip stream with matching check
// value (so also a wrong code), a short archive or a failed write.
int ExtractAttachment(const char* archivePath, const char* outputPath, std::int64_t entryOffset, const char* code,
                      int codeLength);

// Unpacks every attachment of the archive |path| into |folder| and reads its
// document into |document|, after |clearDocument| (which must empty the
// document's content) has run. Names that are not plain file names refuse the
// whole load before anything is written. On success the document's archive
// entries and source-archive path name the archive. 1 on success, 0 on failure
// (attachments already unpacked stay, except after a cancel).
int LoadArchive(const char* path, const char* folder, CUAData& document, const char* code, int codeLength,
                const std::function<void()>& clearDocument);

}  // namespace ltc
