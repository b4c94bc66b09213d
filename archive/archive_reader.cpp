/*
 * Reads and checks an archive's structure from front to back, then restores records from it.
 * ReadIndex walks header, document and records in file order, because the running check carries
 * over from one section to the next; the document text is only located there and is parsed later.
 * An ArchiveLoad keeps the open input and the index: AdoptDocument comes first and moves the
 * entries into the document, then either ExtractAttachments or VerifyAttachments works through the
 * records the document names. A failure in that last step empties the document again, so no
 * half-loaded state remains.
 */
#include "archive/archive_reader.h"

#include <cerrno>

#include "archive/archive_file.h"
#include "archive/archive_layout.h"
#include "archive/blowfish.h"
#include "archive/document_section.h"
#include "archive/extraction.h"
#include "archive/progress_meter.h"
#include "archive/record_head.h"
#include "archive/record_restore.h"
#include "archive/stream_pump.h"
#include "model/exceptions.h"
#include "platform/cp932.h"
#include "platform/failure_detail.h"
#include "platform/file_paths.h"
#include "platform/limits.h"
#include "platform/notify.h"

namespace ltc {
namespace {

namespace reason = archive_reason;

// The fewest bytes one attachment takes: its index entry, and a record with an
// empty name and no data.
constexpr std::uint64_t kMinEntryBytes = kIndexEntryBytes + 4 + 4 + kRecordHeaderBytes;

std::optional<ArchiveInput> OpenArchive(const char* path, ArchiveFailure* failure) {
  // Cleared so that an error left by an earlier call is not noted as this one's. A directory, for
  // instance, opens without a system error and is refused with kCannotOpen alone.
  errno = 0;
  std::optional<ArchiveInput> in = ArchiveInput::OpenPath(path);
  if (!in) {
    if (errno != 0) NoteFileFailure(ToFileSystemPath(path ? path : "").value_or(""), errno);
    Fail(failure, reason::kCannotOpen);
  }
  return in;
}

// The input's position, for a failure found just before it.
std::int64_t At(const ArchiveInput& in) { return static_cast<std::int64_t>(in.position()); }

// Reads a word that must be there; false with the reason when the file ends first.
bool Word(ArchiveInput& in, std::uint32_t& value, ArchiveFailure* failure, int record = -1) {
  // A word that does not fit leaves the input where it was, so the offset reported is that of the
  // word.
  return in.U32(value) || Fail(failure, reason::kEndsEarly, At(in), record);
}

bool Check(ArchiveInput& in, ArchiveFailure* failure, int record = -1) {
  // Both are taken beforehand, because the check moves past its word even when it does not match;
  // fewer than 4 bytes left means an early end, not a wrong value.
  const std::int64_t at = At(in);
  const bool room = in.remaining() >= 4;
  return in.Check() || Fail(failure, room ? reason::kBadCheck : reason::kEndsEarly, at, record);
}

bool ReadHeader(ArchiveInput& in, ArchiveIndex& index, ArchiveFailure* failure) {
  std::uint8_t magic[sizeof kArchiveMagic];
  std::uint32_t version, reserved, seed;
  if (!in.Read(magic, sizeof magic) || !StartsWithArchiveMagic(magic, sizeof magic))
    return Fail(failure, reason::kNoMagic, 0);
  if (!Word(in, version, failure)) return false;
  // The word has been read by now, so its own offset is 4 back; the tests below count the same
  // way.
  if (version != kArchiveVersion) return Fail(failure, reason::kBadVersion, At(in) - 4);
  // The reserved word is read only to get past it; its value is not tested.
  if (!Word(in, reserved, failure) || !Word(in, seed, failure)) return false;
  // The seed must be set before the first check, which already includes it.
  in.Seed(seed);
  if (!Check(in, failure)) return false;

  std::uint32_t tasks;
  if (!Word(in, tasks, failure)) return false;
  if (tasks < 1 || tasks > kArchiveMaxTasks) return Fail(failure, reason::kBadTaskCount, At(in) - 4);
  index.taskTable.resize(tasks);
  for (std::uint32_t& first : index.taskTable) {
    if (!Word(in, first, failure)) return false;
    if (first > kArchiveMaxFirstIndex) return Fail(failure, reason::kBadTaskTable, At(in) - 4);
  }

  std::uint32_t count;
  if (!Word(in, count, failure)) return false;
  // An entry takes at least 8 + 4 + 4 + 14 = 30 bytes, so with 300 bytes left a count above 10 is
  // refused before anything is allocated for it. The sign test keeps record numbers within an int.
  if (static_cast<std::int32_t>(count) < 0 || count > in.remaining() / kMinEntryBytes)
    return Fail(failure, reason::kCountExceedsFile, At(in) - 4);
  index.entries.resize(count);
  // Only reserved: ReadRecords appends to both in the order of the entries, so one position means
  // the same record in all three.
  index.heads.reserve(count);
  index.restoredLengths.reserve(count);
  for (ArchiveEntry& e : index.entries) {
    std::uint32_t offset, size;
    if (!Word(in, offset, failure) || !Word(in, size, failure)) return false;
    // The index words have 32 bits, so a record whose head stands at 4 GiB or beyond cannot match
    // its entry in ReadRecords.
    e.offset = offset;
    e.recordSize = size;
  }
  return true;
}

// Notes where the text stands and skips it; AdoptDocument uses the offset and length later. The
// length is tested against the file before it is stored.
bool ReadDocumentText(ArchiveInput& in, ArchiveIndex& index, ArchiveFailure* failure) {
  std::uint32_t documentLength;
  if (!Check(in, failure) || !Word(in, documentLength, failure)) return false;
  if (documentLength > in.remaining()) return Fail(failure, reason::kDocumentExceedsFile, At(in) - 4);
  index.documentOffset = in.position();
  index.documentLength = documentLength;
  return in.Skip(documentLength) || Fail(failure, reason::kDocumentExceedsFile, At(in) - 4);
}

// Walks the records by their own lengths and holds the index against them. With a check at 1000
// and a 5-byte name, the name length is at 1004, the name at 1008 and the head at 1013, which the
// entry must give as its offset. With 100 stored bytes the entry's size must be 114, the data
// starts at 1027 and the next record's check stands at 1127.
bool ReadRecords(ArchiveInput& in, ArchiveIndex& index, ArchiveFailure* failure) {
  index.byName.reserve(index.entries.size());  // sized once: a map of 100,000 names grown name by name rehashes often
  for (std::size_t i = 0; i < index.entries.size(); ++i) {
    const int record = static_cast<int>(i);
    ArchiveEntry& e = index.entries[i];
    std::uint32_t nameLength;
    if (!Check(in, failure, record) || !Word(in, nameLength, failure, record)) return false;
    if (nameLength >= kArchiveNameLimit) return Fail(failure, reason::kBadNameLength, At(in) - 4, record);
    if (!in.Text(e.name, nameLength)) return Fail(failure, reason::kEndsEarly, At(in), record);
    // The index must name this record, or an extraction would read some other bytes.
    if (e.offset != At(in)) return Fail(failure, reason::kIndexOffset, At(in), record);
    const std::optional<RecordHead> head = ReadRecordHead(in, HeadCheck::kCompare);
    if (!head) return Fail(failure, in.remaining() < kRecordHeaderBytes ? reason::kEndsEarly : reason::kBadCheck,
                           e.offset, record);
    if (e.recordSize != static_cast<std::int64_t>(kRecordHeaderBytes) + head->storedLength)
      return Fail(failure, reason::kIndexSize, e.offset, record);
    const std::uint64_t dataAt = in.position();
    // Must come before RestoredLength, which looks at the end of the stored data.
    if (head->storedLength > in.remaining()) return Fail(failure, reason::kStoredExceedsFile, e.offset, record);
    // The trailer lies just before the next record's check: mostly in the page read for it.
    index.restoredLengths.push_back(RestoredLength(in, e.offset, *head));
    index.heads.push_back(*head);
    // Goes to the end of the data wherever RestoredLength left the input. This cannot fail, since
    // the stored length was tested against the file above.
    in.Seek(dataAt + head->storedLength);
    // Of several records with the same canonical name, the last one is found by name; all of them
    // stay in the entries.
    index.byName[CanonicalCp932(e.name)] = i;
  }
  // The closing check: a file cut anywhere is refused.
  return Check(in, failure);
}

bool ReadIndex(ArchiveInput& in, ArchiveIndex& index, ArchiveFailure* failure) {
  // Starts over from the beginning whatever was read before; ReadHeader then replaces the 0 with
  // the file's own seed.
  in.Seed(0);
  in.Seek(0);
  return ReadHeader(in, index, failure) && ReadDocumentText(in, index, failure) && ReadRecords(in, index, failure);
}

void ClearIndex(ArchiveIndex& index) {
  index.documentOffset = index.documentLength = 0;
  index.taskTable.clear();
  index.entries.clear();
  index.heads.clear();
  index.restoredLengths.clear();
  index.byName.clear();
}

// The cipher of the code, or nothing when no code is set.
const CBlowfish* Keyed(std::optional<CBlowfish>& cipher, const char* code, int codeLength) {
  // The result points into the caller's |cipher|, which must therefore live as long as the key is
  // used.
  if (!code || codeLength <= 0) return nullptr;
  cipher.emplace().SetKey(code, codeLength);
  return &*cipher;
}

// Cleared together, because the map holds positions in the entries.
void ForgetEntries(CUAData& document) {
  document.archiveEntries.clear();
  document.archiveEntryByName.clear();
}

// Undoes an adopted document after a later failure.
int Abandon(CUAData& document) {
  // Takes back the entries and the source archive along with the content, so that nothing refers
  // to an archive that was not loaded. The 0 lets a caller return it as its own result.
  document.ClearContent();
  ForgetEntries(document);
  document.sourceArchivePath.clear();
  document.sourceArchiveFile.reset();
  document.sourceArchiveCode.Clear();
  return 0;
}

}  // namespace

int ReadArchiveIndex(const char* path, ArchiveIndex& index, ArchiveFailure* failure) {
  // Cleared before the opening, so that a path that cannot be opened does not leave the index of
  // an earlier archive.
  ClearIndex(index);
  std::optional<ArchiveInput> in = OpenArchive(path, failure);
  if (in) return ReadArchiveIndex(*in, index, failure);
  return 0;
}

int ReadArchiveIndex(ArchiveInput& in, ArchiveIndex& index, ArchiveFailure* failure) {
  ClearIndex(index);
  if (ReadIndex(in, index, failure)) return 1;
  // A failure part way has already filled some of the index; callers get all of it or none.
  ClearIndex(index);
  return 0;
}

// Goes straight to the record at |entryOffset|, the offset of its head as the index gives it,
// without reading the index.
int ExtractAttachment(const char* archivePath, const char* outputPath, std::int64_t entryOffset, const char* code,
                      int codeLength) {
  std::optional<ArchiveInput> in = OpenArchive(archivePath, nullptr);
  const auto output = ToFileSystemPath(outputPath ? outputPath : "");
  // Tested before the output is opened, so an archive that cannot be opened leaves the output path
  // alone.
  if (!in || !output || output->empty()) return 0;
  std::optional<CBlowfish> cipher;
  std::optional<ReplacingFile> file = ReplacingFile::Open(*output);
  if (!file) return 0;
  SyncedFileSink sink(file->file());
  // Commit is reached only when the record was restored without failure.
  return RestoreRecord(*in, entryOffset, -1, Keyed(cipher, code, codeLength), sink, nullptr, nullptr) &&
         file->Commit();
}

int VerifyArchiveRecordData(const char* archivePath, std::int64_t entryOffset, const char* code, int codeLength,
                            ArchiveFailure* failure) {
  std::optional<ArchiveInput> in = OpenArchive(archivePath, failure);
  if (!in) return 0;
  std::optional<CBlowfish> cipher;
  // The record goes through the same RestoreRecord as in an extraction, but into a counting sink,
  // so no output file is needed.
  CountingSink nothing;
  return RestoreRecord(*in, entryOffset, -1, Keyed(cipher, code, codeLength), nothing, nullptr, failure);
}

std::optional<std::string> UnpackFolder(const char* folder, ArchiveFailure* failure) {
  auto folderPath = ToFileSystemPath(folder ? folder : "");
  if (!folderPath || folderPath->empty()) {
    Fail(failure, reason::kCannotWrite);
    return std::nullopt;
  }
  return folderPath;
}

std::optional<ArchiveLoad> ArchiveLoad::Open(const char* path, ArchiveFailure* failure) {
  std::optional<ArchiveInput> in = OpenArchive(path, failure);
  if (!in) return std::nullopt;
  return Read(path, std::move(*in), failure);
}

std::optional<ArchiveLoad> ArchiveLoad::Read(const char* path, ArchiveInput in, ArchiveFailure* failure) {
  ArchiveLoad load(path, std::move(in));
  // On failure the load is dropped with whatever part of the index it had filled.
  if (!ReadIndex(load.in_, load.index_, failure)) return std::nullopt;
  // The task table was needed only for its checks; the steps of a load do not use it.
  load.index_.taskTable.clear();
  return load;
}

// Can succeed only once for a load, since the entries and names leave index_ for good. The
// document's offset and length are still taken from there.
int ArchiveLoad::AdoptDocument(CUAData& document, ArchiveFailure* failure) {
  // The document takes the index's entries: the later steps read them there.
  document.archiveEntries = std::move(index_.entries);
  document.archiveEntryByName = std::move(index_.byName);
  const bool read = ReadDocumentSection(in_, index_.documentOffset, index_.documentLength,
                                        ToFileSystemPath(path_).value_or(""), document) != 0;
  if (!read) {
    // The entries were moved in before the text was read, so they must go again when it is
    // refused.
    ForgetEntries(document);
    return Fail(failure, reason::kBadDocument);
  }
  return 1;
}

// The frame shared by extraction and verification: it plans which records the document names, runs
// |work| on them under a progress meter and completes the document only when all went well.
// |entries| refers to the document's own vector, which Abandon clears, so nothing may use it after
// that.
template <class Work>
int ArchiveLoad::WithNamedRecords(CUAData& document, const char* code, int codeLength, ArchiveFailure* failure,
                                  Work&& work) {
  std::vector<PlannedRecord> plan;
  const std::vector<ArchiveEntry>& entries = document.archiveEntries;
  if (!PlanExtraction(entries, document, plan, failure)) return Abandon(document);
  // Progress is measured in record bytes, heads included: two records with 100 and 200 stored
  // bytes make 114 + 214 = 328.
  std::uint64_t total = 0;
  for (const PlannedRecord& p : plan) total += static_cast<std::uint64_t>(entries[p.entry].recordSize);

  std::optional<CBlowfish> cipher;
  const CBlowfish* key = Keyed(cipher, code, codeLength);
  ProgressMeter meter(total);
  // Finish is reached only after the work succeeded; a cancellation is looked for afterwards,
  // whichever step ended the chain.
  const bool ok = meter.Start() && work(entries, plan, key, meter) && meter.Finish();
  if (meter.cancelled()) {
    Fail(failure, reason::kCancelled);
    ShowMessage(CUAException::MessageFor(ua_error::kUserCancelled));
  }
  if (!ok) return Abandon(document);
  // |work| gets the plan to change, and the restored sizes are copied from it only now, after the
  // last step that can fail.
  for (const PlannedRecord& p : plan)
    if (p.entry < document.archiveEntries.size()) document.archiveEntries[p.entry].restoredSize = p.restoredSize;
  document.sourceArchivePath = path_;
  // A null handle is not a failure here: OpenKept then opens the archive by its path.
  document.sourceArchiveFile = in_.Keep();
  // Every record it names opened under the code, so the carried ones are under it.
  document.sourceArchiveCode.Set(key ? std::string_view(code, static_cast<std::size_t>(codeLength)) : std::string_view());
  return 1;
}

int ArchiveLoad::ExtractAttachments(const std::string& folder, FilesInTheWay inTheWay, CUAData& document,
                                    const char* code, int codeLength, ArchiveFailure* failure) {
  return WithNamedRecords(document, code, codeLength, failure,
                          [&](const std::vector<ArchiveEntry>& entries, std::vector<PlannedRecord>& plan,
                              const CBlowfish* key, ProgressMeter& meter) {
                            return ExtractPlanned(in_, entries, plan, folder, inTheWay, key, &meter, failure);
                          });
}

// Leaves the document as an extraction would, with restored sizes and source archive set, but
// takes no folder to write into.
int ArchiveLoad::VerifyAttachments(CUAData& document, const char* code, int codeLength, ArchiveFailure* failure) {
  return WithNamedRecords(document, code, codeLength, failure,
                          [&](const std::vector<ArchiveEntry>& entries, std::vector<PlannedRecord>& plan,
                              const CBlowfish* key, ProgressMeter& meter) {
                            return VerifyPlanned(in_, entries, plan, key, &meter, failure);
                          });
}

void ArchiveLoad::NameSource(CUAData& document) const {
  document.sourceArchivePath = path_;
  document.sourceArchiveFile = in_.Keep();
  // No record has been opened under a code here, so none is kept.
  document.sourceArchiveCode.Clear();
}

int LoadArchive(const char* path, const char* folder, CUAData& document, const char* code, int codeLength,
                ArchiveFailure* failure) {
  const std::optional<std::string> folderPath = UnpackFolder(folder, failure);
  if (!folderPath) return 0;
  std::optional<ArchiveLoad> load = ArchiveLoad::Open(path, failure);
  if (!load) return 0;
  // Cleared only once the folder path is usable and the archive's structure has been read, so a
  // failure before this keeps the old content; a later one does not bring it back.
  document.ClearContent();
  return load->AdoptDocument(document, failure) &&
         load->ExtractAttachments(*folderPath, FilesInTheWay::kReplace, document, code, codeLength, failure);
}

}  // namespace ltc
