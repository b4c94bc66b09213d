/*
 * Decides which records of an archive a document's attachments use, and restores them into a
 * folder or only tests them. PlanExtraction pairs entries with carried attachments by record
 * offset; VerifyPlanned and ExtractPlanned then take that plan with the same entry list, because a
 * planned record holds an index into it. Extraction has two phases: each record is first restored
 * and staged, and the files are committed only once all of them succeeded.
 */
#include "archive/extraction.h"

#include <sys/statvfs.h>

#include <cerrno>
#include <climits>
#include <map>
#include <optional>

#include "archive/entry_name.h"
#include "archive/record_restore.h"
#include "platform/failure_detail.h"
#include "platform/file_paths.h"
#include "platform/temp_file.h"

namespace ltc {
namespace {

// The size a document records for an attachment, when it records one: the
// reader clamps larger numbers to INT_MAX, which therefore bounds nothing.
std::uint64_t RecordedSize(const Attachment& a) {
  return a.size > 0 && a.size < INT_MAX ? static_cast<std::uint64_t>(a.size) : 0;
}

// The record of each carried attachment by its offset, with the smallest size
// recorded for it.
std::map<std::int64_t, std::uint64_t> NamedOffsets(const CUAData& document) {
  std::map<std::int64_t, std::uint64_t> named;
  for (const Task* task : document.tasks)
    for (const Attachment* a : task->attachments) {
      if (!a->carried) continue;
      const std::uint64_t size = RecordedSize(*a);
      auto [it, added] = named.emplace(a->entry.offset, size);
      // Several attachments may share a record: sizes 500, 0 and 300 leave 300, as 0 stands for no
      // recorded size and does not replace a real one.
      if (!added && size > 0 && (it->second == 0 || size < it->second)) it->second = size;
    }
  return named;
}

// The code against every encrypted record, before anything is restored.
bool TestCodes(ArchiveInput& in, const std::vector<ArchiveEntry>& entries, const std::vector<PlannedRecord>& plan,
               const CBlowfish* cipher, ArchiveFailure* failure) {
  for (const PlannedRecord& p : plan)
    if (!CodeFitsRecord(in, entries[p.entry].offset, static_cast<int>(p.entry), cipher, failure)) return false;
  return true;
}

bool FitsFreeSpace(const std::string& folder, const std::vector<PlannedRecord>& plan, ArchiveFailure* failure) {
  std::uint64_t needed = 0;
  for (const PlannedRecord& p : plan) needed += p.recordedSize;
  // Records without a recorded size add 0, so the sum may fall short of what is written; with no
  // size recorded at all, the check is skipped.
  if (needed == 0) return true;
  struct statvfs fs {};
  if (statvfs(folder.c_str(), &fs) != 0) {
    NoteFileFailure(folder, errno);
    return Fail(failure, archive_reason::kCannotWrite);
  }
  // f_bavail counts units of f_frsize: 1000 of them at 4096 bytes make 4096000. The cast keeps the
  // product in 64 bits.
  const std::uint64_t available = static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
  if (needed <= available) return true;
  NoteFileFailure(folder, ENOSPC);
  return Fail(failure, archive_reason::kNoSpace);
}

}  // namespace

bool PlanExtraction(const std::vector<ArchiveEntry>& entries, const CUAData& document,
                    std::vector<PlannedRecord>& plan, ArchiveFailure* failure) {
  plan.clear();
  const std::map<std::int64_t, std::uint64_t> named = NamedOffsets(document);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto it = named.find(entries[i].offset);
    // Records that no attachment uses are left out before the name check, so their names cannot
    // make the plan fail.
    if (it == named.end()) continue;
    const std::optional<std::string> fileName = ToFileSystemPath(entries[i].name);
    if (!IsSafeEntryName(entries[i].name) || !fileName)
      return Fail(failure, archive_reason::kUnsafeName, entries[i].offset, static_cast<int>(i));
    plan.push_back(PlannedRecord{i, *fileName, it->second});
  }
  return true;
}

std::vector<std::size_t> UnnamedRecords(const std::vector<ArchiveEntry>& entries, const CUAData& document) {
  // This is the same offset map as in PlanExtraction, so after a successful plan an entry is
  // either planned or listed here.
  const std::map<std::int64_t, std::uint64_t> named = NamedOffsets(document);
  std::vector<std::size_t> unnamed;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (!named.contains(entries[i].offset)) unnamed.push_back(i);
  return unnamed;
}

bool VerifyPlanned(ArchiveInput& in, const std::vector<ArchiveEntry>& entries, const std::vector<PlannedRecord>& plan,
                   const CBlowfish* cipher, ProgressMeter* meter, ArchiveFailure* failure) {
  if (!TestCodes(in, entries, plan, cipher, failure)) return false;
  for (const PlannedRecord& p : plan) {
    // The same restore runs as in extraction but its output is dropped, so damaged data shows
    // without the folder being touched.
    CountingSink nothing;
    if (!RestoreRecord(in, entries[p.entry].offset, static_cast<int>(p.entry), cipher, p.recordedSize, nothing, meter,
                       failure))
      return false;
  }
  return true;
}

bool ExtractPlanned(ArchiveInput& in, const std::vector<ArchiveEntry>& entries,
                    const std::vector<PlannedRecord>& plan, const std::string& folder, const CBlowfish* cipher,
                    ProgressMeter* meter, ArchiveFailure* failure) {
  if (!TestCodes(in, entries, plan, cipher, failure) || !FitsFreeSpace(folder, plan, failure)) return false;
  std::vector<ReplacingFile> restored;
  restored.reserve(plan.size());
  for (const PlannedRecord& p : plan) {
    const int record = static_cast<int>(p.entry);
    const std::int64_t offset = entries[p.entry].offset;
    std::optional<ReplacingFile> output = ReplacingFile::Open(folder + "/" + p.fileName);
    if (!output) return Fail(failure, archive_reason::kCannotWrite, offset, record);
    SyncedFileSink file(output->file());
    // A local result is needed because |failure| may be null and the reason is examined below.
    ArchiveFailure restoring;
    if (!RestoreRecord(in, offset, record, cipher, p.recordedSize, file, meter, &restoring)) {
      if (restoring.reason == archive_reason::kCannotWrite) NoteFileFailure(folder + "/" + p.fileName, errno);
      if (failure) *failure = restoring;
      return false;
    }
    if (!output->Stage()) return Fail(failure, archive_reason::kCannotWrite, offset, record);
    // Held until all records are staged. Each pass adds one file or returns, so restored[k]
    // belongs to plan[k].
    restored.push_back(std::move(*output));
  }
  // Everything restored: only now does any file of the folder change.
  for (std::size_t k = 0; k < restored.size(); ++k)
    if (!restored[k].Commit())
      return Fail(failure, archive_reason::kCannotWrite, entries[plan[k].entry].offset,
                  static_cast<int>(plan[k].entry));
  return true;
}

}  // namespace ltc
