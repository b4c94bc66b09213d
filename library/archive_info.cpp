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
#include "library/library_handle.h"
#include "library/ltclib.h"
#include "model/exceptions.h"
#include "platform/file_paths.h"
#include "platform/temp_file.h"

namespace ltc {
namespace {

constexpr std::size_t kBlockBytes = 8;
constexpr std::uint8_t kGzipSignature[] = {0x1F, 0x8B, 0x08};  // magic and the deflate method

constexpr std::uint32_t kGzipMinimumBytes = 18;  // header and trailer of an empty stream
constexpr std::uint32_t kGzipLengthBytes = 4;    // the trailer's last word: the restored length

struct RecordHead {
  std::uint8_t compressed = 0, encrypted = 0;
  std::uint32_t plainLength = 0, storedLength = 0;
  std::int64_t restoredLength = -1;
};

std::optional<ArchiveInput> OpenInput(const char* path) {
  const std::optional<std::string> fileSystemPath = ToFileSystemPath(path ? path : "");
  if (!fileSystemPath || fileSystemPath->empty()) return std::nullopt;
  return ArchiveInput::Open(*fileSystemPath);
}

// The head of the record at |offset|; the input then stands at its data.
std::optional<RecordHead> ReadHead(ArchiveInput& in, std::int64_t offset) {
  RecordHead head;
  std::uint32_t check = 0;
  if (offset < 0 || !in.Seek(static_cast<std::uint64_t>(offset)) || !in.U8(head.compressed) ||
      !in.U32(head.plainLength) || !in.U8(head.encrypted) || !in.U32(head.storedLength) || !in.U32(check))
    return std::nullopt;
  return head;
}

// The restored length that the trailer of a plain gzip record gives; -1 when unreadable.
std::int64_t RestoredLength(ArchiveInput& in, std::int64_t offset, const RecordHead& head) {
  if (!head.compressed || head.encrypted || head.storedLength < kGzipMinimumBytes) return -1;
  const std::uint64_t trailer =
      static_cast<std::uint64_t>(offset) + kRecordHeaderBytes + head.storedLength - kGzipLengthBytes;
  std::uint32_t length = 0;
  if (!in.Seek(trailer) || !in.U32(length)) return -1;
  return length;
}

bool HasMagic(ArchiveInput& in) {
  std::array<std::uint8_t, sizeof kArchiveMagic> magic{};
  return in.Read(magic.data(), magic.size()) && std::memcmp(magic.data(), kArchiveMagic, magic.size()) == 0;
}

// True when the first block of an encrypted gzip record opens to the gzip signature
// under |code|: a wrong code gives other bytes (but for one code in 2^24).
bool CodeOpensRecord(ArchiveInput& in, const char* code, int codeLength) {
  std::array<std::uint8_t, kBlockBytes> block{};
  if (!in.Read(block.data(), block.size())) return false;
  CBlowfish cipher;
  cipher.SetKey(code, codeLength);
  cipher.DecryptBuffer(block.data(), block.data(), kBlockBytes);
  return std::memcmp(block.data(), kGzipSignature, sizeof kGzipSignature) == 0;
}

}  // namespace
}  // namespace ltc

extern "C" {

int ReadArchiveRecords(const char* path, LTCArchiveRecordVisitor visitor, void* context) {
  std::optional<ltc::ArchiveInput> in = ltc::OpenInput(path);
  if (!in) return LTC_ARCHIVE_DAMAGED;
  if (!ltc::HasMagic(*in)) return LTC_ARCHIVE_NOT_ARCHIVE;
  ltc::ArchiveIndex index;
  if (!ltc::ReadArchiveIndex(path, index)) return LTC_ARCHIVE_DAMAGED;

  std::vector<ltc::RecordHead> heads;
  for (const ltc::ArchiveEntry& entry : index.entries) {
    std::optional<ltc::RecordHead> head = ltc::ReadHead(*in, entry.offset);
    if (!head) return LTC_ARCHIVE_DAMAGED;
    head->restoredLength = ltc::RestoredLength(*in, entry.offset, *head);
    heads.push_back(*head);
  }
  if (!visitor) return LTC_ARCHIVE_READ;
  for (std::size_t i = 0; i < heads.size(); ++i) {
    const LTCArchiveRecord record{index.entries[i].name.c_str(), index.entries[i].offset,
                                  index.entries[i].recordSize,   heads[i].compressed,
                                  heads[i].encrypted,            heads[i].plainLength,
                                  heads[i].storedLength,         heads[i].restoredLength};
    visitor(&record, context);
  }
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
  std::optional<ltc::ArchiveInput> in = ltc::OpenInput(path);
  if (!in) return LTC_RECORD_DAMAGED;
  const std::optional<ltc::RecordHead> head = ltc::ReadHead(*in, offset);
  if (!head || head->compressed > 1 || head->encrypted > 1 || head->storedLength > in->remaining())
    return LTC_RECORD_DAMAGED;
  if (!head->encrypted) return LTC_RECORD_SOUND;
  if (!code || codeLength <= 0) return LTC_RECORD_CODE_NEEDED;
  if (!head->compressed) return LTC_RECORD_SOUND;  // nothing to recognise the plain bytes by
  if (head->storedLength < ltc::kBlockBytes) return LTC_RECORD_DAMAGED;
  return ltc::CodeOpensRecord(*in, code, codeLength) ? LTC_RECORD_SOUND : LTC_RECORD_CODE_WRONG;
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
