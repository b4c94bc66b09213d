#include "archive/archive_writer.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "archive/archive_failure.h"
#include "archive/archive_file.h"
#include "archive/archive_layout.h"
#include "archive/archive_threads.h"
#include "archive/blowfish.h"
#include "archive/carried_record.h"
#include "archive/document_section.h"
#include "archive/entry_name.h"
#include "archive/little_endian.h"
#include "archive/progress_meter.h"
#include "archive/record_head.h"
#include "archive/record_packer.h"
#include "archive/stream_pump.h"
#include "archive/worker_pool.h"
#include "model/exceptions.h"
#include "platform/failure_detail.h"
#include "platform/file_paths.h"
#include "platform/limits.h"
#include "platform/notify.h"
#include "platform/temp_file.h"

namespace ltc {
namespace {

constexpr std::uint64_t kMax32 = 0xFFFFFFFFu;

constexpr std::string_view kNameNotCarriedReason =
    "an archive cannot carry it: a save name must be a plain file name without \\, / or :, "
    "and not . or ..";
constexpr std::string_view kFileUnreadableReason = "the file to attach cannot be read";

// One attachment as it will be written.
struct Planned {
  Attachment* attachment;
  std::string sourcePath;  // file-system path of a new attachment's file, when it is not the one it names
  std::uint64_t bytes;     // what the progress counts for it

  const std::string& Path() const { return sourcePath.empty() ? attachment->sourcePath : sourcePath; }
};

struct FileIdentity {
  dev_t device;
  ino_t inode;
  bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(const std::string& fileSystemPath) {
  struct stat st {};
  if (fileSystemPath.empty() || stat(fileSystemPath.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{st.st_dev, st.st_ino};
}

// The seed of the position check: a pseudo-random number from 0 to 32,767, from the time.
std::uint32_t DrawSeed() {
  std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(std::time(nullptr)));
  return static_cast<std::uint32_t>(generator() % 32768);
}

// Checks every attachment before anything is written: a name that can be
// unpacked again, a readable source file or a source archive to copy from.
bool PlanAttachments(CUAData& document, bool haveSourceArchive, std::vector<Planned>& planned,
                     std::uint64_t& total, ArchiveFailure* failure) {
  total = 0;
  std::size_t attachments = 0;
  for (const Task* task : document.tasks) attachments += task->attachments.size();
  planned.reserve(attachments);
  std::size_t running = 0;
  for (Task* task : document.tasks) {
    if (running > kArchiveMaxFirstIndex) return false;  // a reader would refuse the task table
    running += task->attachments.size();
    for (Attachment* a : task->attachments) {
      if (!IsCarriableEntryName(a->name) || a->name.size() >= kArchiveNameLimit || !ToFileSystemPath(a->name)) {
        NoteItemFailure(a->name, ItemProblem::kNameNotCarried, kNameNotCarriedReason);
        return false;
      }
      Planned p{a, {}, 0};
      if (a->carried) {
        if (!haveSourceArchive) {
          Fail(failure, archive_reason::kNoSourceArchive);
          NoteItemFailure(a->entry.name, ItemProblem::kRecordNotSound, {});
          return false;
        }
        p.bytes = static_cast<std::uint64_t>(a->entry.recordSize);
      } else {
        auto path = ToFileSystemPath(a->sourcePath);
        struct stat st {};
        if (a->sourcePath.empty() || !path) {
          NoteItemFailure(a->name, ItemProblem::kFileUnreadable, kFileUnreadableReason);
          return false;
        }
        if (stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
          NoteFileFailure(*path, S_ISDIR(st.st_mode) ? EISDIR : st.st_mode != 0 ? EINVAL : errno);
          NoteItemFailure(a->name, ItemProblem::kFileUnreadable, kFileUnreadableReason);
          return false;
        }
        if (*path != a->sourcePath) p.sourcePath = std::move(*path);
        p.bytes = static_cast<std::uint64_t>(st.st_size);
        // A size the document records bounds what a load restores: it must be the file's.
        if (a->size > 0 && static_cast<std::uint64_t>(a->size) != p.bytes)
          a->size = p.bytes < static_cast<std::uint64_t>(INT_MAX) ? static_cast<int>(p.bytes) : INT_MAX;
      }
      total += p.bytes;
      planned.push_back(std::move(p));
    }
  }
  return true;
}

bool CopyDocument(ArchiveOutput& out, const TempFile& xml) {
  const UniqueFile in(std::fopen(xml.path().c_str(), "rb"));
  struct stat st {};
  if (!in || fstat(fileno(in.get()), &st) != 0 || static_cast<std::uint64_t>(st.st_size) > kMax32) return false;
  const std::uint64_t start = out.position() + 4;
  return out.U32(static_cast<std::uint32_t>(st.st_size)) && PumpFile(in.get(), out, kArchiveCopyBytes, nullptr) &&
         out.position() - start == static_cast<std::uint64_t>(st.st_size);
}

// Copies the carried record of |entry| from the source archive at |sourcePath|,
// opening it on first use. A failure of the source names it and the record.
bool CarryFromSource(ArchiveOutput& out, const CUAData& document, const std::string& sourcePath,
                     std::optional<RecordCarrier>& carrier, const ArchiveEntry& entry, const CarryKeys& keys,
                     WorkerPool& pool, ProgressMeter& meter, std::uint64_t& stored, ArchiveFailure* failure) {
  if (!carrier) {
    errno = 0;
    std::optional<ArchiveInput> source = ArchiveInput::OpenKept(document.sourceArchiveFile, sourcePath);
    if (!source) {
      NoteFileFailure(sourcePath, errno != 0 ? errno : EINVAL);
      Fail(failure, archive_reason::kCannotOpen);
      return RefuseCarried(sourcePath, entry.name);
    }
    carrier.emplace(std::move(*source), document.archiveEntries, keys, meter, pool, ArchiveThreads());
  }
  if (carrier->Carry(out, entry, stored, failure)) return true;
  if (*failure && failure->reason != archive_reason::kCancelled) RefuseCarried(sourcePath, carrier->failedName());
  return false;
}

// After the last record: the checks of the carried ones still running have passed.
bool CarriedRecordsSound(const std::optional<std::string>& sourcePath, std::optional<RecordCarrier>& carrier,
                         ArchiveFailure* failure) {
  if (!carrier || carrier->Finish(failure)) return true;
  return RefuseCarried(*sourcePath, carrier->failedName());
}

int Cancelled() {
  ShowMessage(CUAException::MessageFor(ua_error::kUserCancelled));
  return 0;
}

// The document section, written into a temporary file first; nothing when it cannot be.
std::optional<TempFile> WriteDocumentToTemporaryFile(const CUAData& document) {
  std::optional<TempFile> xml = TempFile::Create();
  if (!xml) return std::nullopt;
  try {
    WriteDocumentSection(document, xml->path());
  } catch (const CUAException& e) {
    ShowMessage(e.Message());
    return std::nullopt;
  }
  return xml;
}

// The ciphers of one save: the new archive's code and, for carried records under
// another code than the new one (re-keyed as they are copied), the source's.
class SaveCiphers {
 public:
  SaveCiphers(const HeldCode& sourceCode, int encrypt, const char* code, int codeLength) {
    if (encrypt) target_.emplace().SetKey(code, codeLength);
    if (!sourceCode.empty()) source_.emplace().SetKey(sourceCode.data(), sourceCode.length());
    keys_ = CarryKeys{source_ ? &*source_ : nullptr, target_ ? &*target_ : nullptr,
                      encrypt && !sourceCode.empty() &&
                          sourceCode.view() == std::string_view(code, static_cast<std::size_t>(codeLength))};
  }
  SaveCiphers(const SaveCiphers&) = delete;
  SaveCiphers& operator=(const SaveCiphers&) = delete;

  const CBlowfish* target() const { return target_ ? &*target_ : nullptr; }
  const CarryKeys& keys() const { return keys_; }

 private:
  std::optional<CBlowfish> target_, source_;
  CarryKeys keys_;
};

// Header, task table, the index as placeholders (|indexAt| gets its offset), and
// the document section copied from |xml|.
bool WriteFront(ArchiveOutput& out, const CUAData& document, std::size_t records, const TempFile& xml,
                std::uint64_t& indexAt) {
  const std::uint32_t seed = DrawSeed();
  out.Seed(seed);
  bool ok = out.Write(kArchiveMagic, sizeof kArchiveMagic) && out.U32(kArchiveVersion) && out.U32(0) &&
            out.U32(seed) && out.Check() && out.U32(static_cast<std::uint32_t>(document.tasks.size()));
  std::uint32_t running = 0;
  for (const Task* task : document.tasks) {
    ok = ok && out.U32(running);
    running += static_cast<std::uint32_t>(task->attachments.size());
  }
  ok = ok && out.U32(running);
  indexAt = out.position();
  const std::vector<std::uint8_t> placeholders(records * kIndexEntryBytes);
  return ok && out.Write(placeholders.data(), placeholders.size()) && out.Check() && CopyDocument(out, xml);
}

// The records, in task order and each task's list order, each after its name,
// several in flight on |pool|'s workers; |index| gets where each one went.
bool WriteRecords(ArchiveOutput& out, const CUAData& document, const std::vector<Planned>& planned,
                  const std::optional<std::string>& sourceArchivePath, const SaveCiphers& ciphers,
                  WorkerPool& pool, unsigned threads, ProgressMeter& meter, RecordIndex& index,
                  ArchiveFailure* failure) {
  std::optional<RecordCarrier> carrier;  // before the packer: its copy steps use it
  RecordPacker packer(out, pool, threads, ciphers.target(), meter, index);
  for (const Planned& p : planned) {
    const Attachment& a = *p.attachment;
    const ArchiveEntry* entry = &a.entry;  // copied when its turn comes, after the records before it
    const auto carry = [&, entry](std::uint64_t& stored) {
      return CarryFromSource(out, document, *sourceArchivePath, carrier, *entry, ciphers.keys(), pool, meter,
                             stored, failure);
    };
    const bool ok = a.carried ? packer.AddCopy(a.name, carry) : packer.AddFile(a.name, p.Path(), p.bytes);
    if (!ok) return false;
  }
  return packer.Finish() && CarriedRecordsSound(sourceArchivePath, carrier, failure);
}

// The index, written last by seeking back to |indexAt|.
bool PatchIndex(ArchiveOutput& out, std::uint64_t indexAt, const RecordIndex& index) {
  std::vector<std::uint8_t> words(index.size() * kIndexEntryBytes);
  for (std::size_t k = 0; k < index.size(); ++k) {
    StoreLe32(&words[k * kIndexEntryBytes], static_cast<std::uint32_t>(index[k].first));
    StoreLe32(&words[k * kIndexEntryBytes + 4], static_cast<std::uint32_t>(index[k].second));
  }
  return words.empty() || out.Patch(indexAt, words.data(), words.size());
}

// Saved over its own source archive: its records are now the ones this save wrote,
// under the new code, and the carried attachments lie where it put them.
void AdoptWrittenRecords(CUAData& document, const std::vector<Planned>& planned, const RecordIndex& index,
                         std::string_view newCode) {
  document.archiveEntries.clear();
  document.archiveEntryByName.clear();
  document.sourceArchiveFile.reset();  // the file it named is replaced
  for (std::size_t k = 0; k < planned.size(); ++k) {
    Attachment& a = *planned[k].attachment;
    const ArchiveEntry entry{a.name, static_cast<std::int64_t>(index[k].first),
                             static_cast<std::int64_t>(index[k].second)};
    document.archiveEntryByName[a.name] = document.archiveEntries.size();
    document.archiveEntries.push_back(entry);
    if (a.carried) a.entry = entry;
  }
  document.sourceArchiveCode.Set(newCode);
}

}  // namespace

int SaveArchive(const char* path, CUAData& document, int encrypt, const char* code, int codeLength,
                ArchiveFailure* carried) {
  ArchiveFailure unasked;
  ArchiveFailure* const failure = carried ? carried : &unasked;
  document.archive = 1;
  document.encryption = encrypt;
  if (!document.localLocation) return 0;
  if (encrypt && (!code || codeLength < 1 || codeLength > static_cast<int>(kCodeBytes))) return 0;
  const auto target = ToFileSystemPath(path ? path : "");
  if (!target || target->empty()) return 0;

  const std::optional<std::string> sourceArchivePath = document.sourceArchivePath.empty()
                                                           ? std::nullopt
                                                           : ToFileSystemPath(document.sourceArchivePath);
  std::vector<Planned> planned;
  std::uint64_t total = 0;
  if (!PlanAttachments(document, sourceArchivePath.has_value(), planned, total, failure)) return 0;
  std::optional<TempFile> xml = WriteDocumentToTemporaryFile(document);
  if (!xml) return 0;
  if (document.tasks.empty() || document.tasks.size() > kArchiveMaxTasks) return 0;

  const SaveCiphers ciphers(document.sourceArchiveCode, encrypt, code, codeLength);
  const std::optional<FileIdentity> sourceIdentity = IdentityOf(sourceArchivePath.value_or(std::string()));
  const bool replacesSource = sourceIdentity && IdentityOf(*target) == sourceIdentity;

  std::optional<ReplacingFile> file = ReplacingFile::Open(*target);
  if (!file) return 0;
  const unsigned threads = ArchiveThreads();
  ArchiveOutput out(file->file(), *target, threads > 1);
  ProgressMeter meter(total);
  if (!meter.Start()) return Cancelled();

  std::uint64_t indexAt = 0;
  const bool front = WriteFront(out, document, planned.size(), *xml, indexAt);
  xml.reset();
  if (!front) return 0;
  RecordIndex index;
  WorkerPool pool(threads);
  if (!WriteRecords(out, document, planned, sourceArchivePath, ciphers, pool, threads, meter, index, failure))
    return meter.cancelled() ? Cancelled() : 0;
  // The closing check, then the index.
  if (!out.Check() || out.position() > kMax32 || !PatchIndex(out, indexAt, index) || !out.Flush()) return 0;
  if (!meter.Finish()) return Cancelled();
  if (!file->Commit()) return 0;

  if (replacesSource)
    AdoptWrittenRecords(document, planned, index,
                        encrypt ? std::string_view(code, static_cast<std::size_t>(codeLength)) : std::string_view());
  return 1;
}

}  // namespace ltc
