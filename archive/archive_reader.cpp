#include "archive/archive_reader.h"

#include <unistd.h>

#include <cstring>

#include "archive/archive_file.h"
#include "archive/blowfish.h"
#include "archive/cipher_stream.h"
#include "archive/document_section.h"
#include "archive/entry_name.h"
#include "archive/gzip_stream.h"
#include "archive/progress_meter.h"
#include "archive/record_head.h"
#include "archive/stream_pump.h"
#include "model/exceptions.h"
#include "platform/file_paths.h"
#include "platform/limits.h"
#include "platform/notify.h"

namespace ltc {
namespace {

// The fewest bytes one attachment takes: its index entry, and a record with an
// empty name and no data.
constexpr std::uint64_t kMinEntryBytes = 8 + 4 + 4 + kRecordHeaderBytes;

bool ReadIndex(ArchiveInput& in, ArchiveIndex& index) {
  std::uint8_t magic[4];
  std::uint32_t version, reserved, seed;
  if (!in.Read(magic, 4) || std::memcmp(magic, kArchiveMagic, 4) != 0) return false;
  if (!in.U32(version) || version != kArchiveVersion || !in.U32(reserved) || !in.U32(seed)) return false;
  in.Seed(seed);
  if (!in.Check()) return false;

  std::uint32_t tasks;
  if (!in.U32(tasks) || tasks < 1 || tasks > kArchiveMaxTasks) return false;
  index.taskTable.resize(tasks);
  for (std::uint32_t& first : index.taskTable)
    if (!in.U32(first) || first > kArchiveMaxFirstIndex) return false;

  std::uint32_t count;
  if (!in.U32(count) || static_cast<std::int32_t>(count) < 0 || count > in.remaining() / kMinEntryBytes) return false;
  index.entries.resize(count);
  for (ArchiveEntry& e : index.entries) {
    std::uint32_t offset, size;
    if (!in.U32(offset) || !in.U32(size)) return false;
    e.offset = offset;
    e.recordSize = size;
  }

  std::uint32_t documentLength;
  if (!in.Check() || !in.U32(documentLength) || documentLength > in.remaining()) return false;
  index.document = TempFile::Create();
  if (!index.document) return false;
  {
    UniqueFile xml(std::fopen(index.document->path().c_str(), "wb"));
    if (!xml) return false;
    FileSink sink(xml.get());
    if (!PumpArchive(in, documentLength, sink, nullptr) || std::fclose(xml.release()) != 0) return false;
  }

  for (std::size_t i = 0; i < index.entries.size(); ++i) {
    ArchiveEntry& e = index.entries[i];
    std::uint32_t nameLength;
    if (!in.Check() || !in.U32(nameLength) || nameLength >= kArchiveNameLimit || !in.Text(e.name, nameLength))
      return false;
    // The index must name this record, or an extraction would read some other bytes.
    if (e.offset != static_cast<std::int64_t>(in.position())) return false;
    const std::optional<RecordHead> head = ReadRecordHead(in, HeadCheck::kCompare);
    if (!head || e.recordSize != static_cast<std::int64_t>(kRecordHeaderBytes) + head->storedLength ||
        !in.Skip(head->storedLength))
      return false;
    index.byName[e.name] = i;
  }
  // The closing check: a file cut anywhere is refused.
  return in.Check();
}

void ClearIndex(ArchiveIndex& index) {
  index.document.reset();
  index.taskTable.clear();
  index.entries.clear();
  index.byName.clear();
}

// Restores one record into |outputPath| (a file-system path) through a file
// beside it that replaces the target only once everything has come out right.
bool ExtractRecord(ArchiveInput& in, std::int64_t offset, const std::string& outputPath, const CBlowfish* cipher,
                   ProgressMeter* meter) {
  const std::optional<RecordHead> record = ReadRecordHeadAt(in, offset);
  if (!record || !record->Sound(in)) return false;
  if (record->encrypted && !cipher) return false;  // encrypted bytes are no attachment

  std::optional<ReplacingFile> output = ReplacingFile::Open(outputPath);
  if (!output) return false;
  FileSink file(output->file());
  ByteSink* head = &file;
  std::optional<GunzipSink> gunzip;
  if (record->compressed) {
    gunzip.emplace(*head);
    if (!gunzip->ok()) return false;
    head = &*gunzip;
  }
  std::optional<DecryptingSink> decrypting;
  if (record->encrypted) head = &decrypting.emplace(*cipher, *head, record->plainLength);

  if (!PumpArchive(in, record->storedLength, *head, meter)) return false;
  if (decrypting && !decrypting->Finish()) return false;
  if (gunzip && !gunzip->Finish()) return false;
  return output->Commit();
}

// The cipher of the code, or nothing when no code is set.
const CBlowfish* Keyed(std::optional<CBlowfish>& cipher, const char* code, int codeLength) {
  if (!code || codeLength <= 0) return nullptr;
  cipher.emplace().SetKey(code, codeLength);
  return &*cipher;
}

}  // namespace

int ReadArchiveIndex(const char* path, ArchiveIndex& index) {
  ClearIndex(index);
  std::optional<ArchiveInput> in = ArchiveInput::OpenPath(path);
  if (in && ReadIndex(*in, index)) return 1;
  ClearIndex(index);
  return 0;
}

int ExtractAttachment(const char* archivePath, const char* outputPath, std::int64_t entryOffset, const char* code,
                      int codeLength) {
  std::optional<ArchiveInput> in = ArchiveInput::OpenPath(archivePath);
  const auto output = ToFileSystemPath(outputPath ? outputPath : "");
  if (!in || !output || output->empty()) return 0;
  std::optional<CBlowfish> cipher;
  return ExtractRecord(*in, entryOffset, *output, Keyed(cipher, code, codeLength), nullptr) ? 1 : 0;
}

int LoadArchive(const char* path, const char* folder, CUAData& document, const char* code, int codeLength,
                const std::function<void()>& clearDocument) {
  ArchiveIndex index;
  std::optional<ArchiveInput> in = ArchiveInput::OpenPath(path);
  if (!in || !ReadIndex(*in, index)) return 0;
  // The task table is only validated.
  index.taskTable.clear();

  // Every name is checked before the first file is written.
  const auto folderPath = ToFileSystemPath(folder ? folder : "");
  if (!folderPath || folderPath->empty()) return 0;
  std::vector<std::string> outputs;
  std::uint64_t total = 0;
  for (const ArchiveEntry& e : index.entries) {
    const auto name = ToFileSystemPath(e.name);
    if (!IsSafeEntryName(e.name) || !name) return 0;
    outputs.push_back(*folderPath + "/" + *name);
    total += static_cast<std::uint64_t>(e.recordSize);
  }

  std::optional<CBlowfish> cipher;
  const CBlowfish* key = Keyed(cipher, code, codeLength);
  ProgressMeter meter(total);
  bool ok = meter.Start();
  std::size_t extracted = 0;  // files in place
  while (ok && extracted < index.entries.size()) {
    ok = ExtractRecord(*in, index.entries[extracted].offset, outputs[extracted], key, &meter);
    if (ok) ++extracted;
  }
  in.reset();
  if (ok) ok = meter.Finish();
  if (meter.cancelled()) {
    // A cancelled load takes back what it unpacked.
    for (std::size_t i = 0; i < extracted; ++i) unlink(outputs[i].c_str());
    ShowMessage(CUAException::MessageFor(ua_error::kUserCancelled));
    return 0;
  }
  if (!ok) return 0;

  if (clearDocument) clearDocument();
  else document.ClearContent();
  document.archiveEntries = std::move(index.entries);
  document.archiveEntryByName = std::move(index.byName);
  const bool read = ReadDocumentSection(index.document->path(), document) != 0;
  index.document.reset();
  if (!read) {
    document.archiveEntries.clear();
    document.archiveEntryByName.clear();
    return 0;
  }
  document.sourceArchivePath = path;
  return 1;
}

}  // namespace ltc
