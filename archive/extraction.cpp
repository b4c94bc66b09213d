/*
 * Picks the archive records that the document's attachments refer to, then checks them or restores
 * them into a folder. PlanExtraction comes first: its plan of entry index, file name and recorded
 * size is what VerifyPlanned and ExtractPlanned walk. Extraction tests codes and names, restores
 * short records on workers and longer ones from the calling thread, and places the files through
 * one FolderCommit at the end. The restored sizes are kept in the plan, where SizeDisagrees can
 * compare them with the recorded ones.
 */
#include "archive/extraction.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>

#include "archive/archive_threads.h"
#include "archive/carried_check.h"
#include "archive/entry_name.h"
#include "archive/free_space_watch.h"
#include "archive/record_restore.h"
#include "archive/restore_queue.h"
#include "archive/worker_pool.h"
#include "platform/failure_detail.h"
#include "platform/file_paths.h"
#include "platform/folder_commit.h"

namespace ltc {
namespace {

// The record of each carried attachment by its offset, with the smallest size
// recorded for it.
std::map<std::int64_t, std::uint64_t> NamedOffsets(const CUAData& document) {
  std::map<std::int64_t, std::uint64_t> named;
  for (const Task* task : document.tasks)
    for (const Attachment* a : task->attachments) {
      if (!a->carried) continue;
      const std::uint64_t size = RecordedSize(*a);
      auto [it, added] = named.emplace(a->entry.offset, size);
      // Several attachments may share one record. A size of 0 means none recorded and gives way to
      // a real one: 0, 500 and 300 in turn leave 300.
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

// Every planned name against the limits of |folder|, before anything is written.
bool FitsFolder(const std::string& folder, const std::vector<ArchiveEntry>& entries,
                const std::vector<PlannedRecord>& plan, ArchiveFailure* failure) {
  errno = 0;
  // pathconf returns -1 for an error and also for no fixed limit; NAME_MAX and PATH_MAX stand in
  // for both.
  const long nameMax = pathconf(folder.c_str(), _PC_NAME_MAX);
  const long pathMax = pathconf(folder.c_str(), _PC_PATH_MAX);
  const std::unique_ptr<char, decltype(&std::free)> absolute(realpath(folder.c_str(), nullptr), &std::free);
  // The resolved path is what gets measured, since a short relative name can stand for a long one;
  // the name as given is used when it cannot be resolved.
  const std::size_t folderBytes = absolute ? std::strlen(absolute.get()) : folder.size();
  for (const PlannedRecord& p : plan) {
    // The two added bytes are the slash and the closing zero. With a path limit of 4096 and a
    // folder of 4000 bytes, a name of 94 bytes fits and one of 95 does not.
    const std::string_view reason =
        p.fileName.size() > static_cast<std::size_t>(nameMax > 0 ? nameMax : NAME_MAX) ? archive_reason::kNameTooLong
        : folderBytes + 1 + p.fileName.size() + 1 > static_cast<std::size_t>(pathMax > 0 ? pathMax : PATH_MAX)
            ? archive_reason::kPathTooLong
            : std::string_view();
    if (reason.empty()) continue;
    NoteFileFailure(folder + "/" + p.fileName, ENAMETOOLONG);
    return Fail(failure, reason, entries[p.entry].offset, static_cast<int>(p.entry));
  }
  return true;
}

// Every planned name within the longest file name of Linux's file systems.
bool FitsFileNames(const std::vector<ArchiveEntry>& entries, const std::vector<PlannedRecord>& plan,
                   ArchiveFailure* failure) {
  for (const PlannedRecord& p : plan)
    if (p.fileName.size() > NAME_MAX)
      return Fail(failure, archive_reason::kNameTooLong, entries[p.entry].offset, static_cast<int>(p.entry));
  return true;
}

// The record of |plan| whose file is named |fileName|.
const PlannedRecord* RecordNamed(const std::vector<PlannedRecord>& plan, const std::string& fileName) {
  for (const PlannedRecord& p : plan)
    if (p.fileName == fileName) return &p;
  return nullptr;
}

}  // namespace

bool PlanExtraction(const std::vector<ArchiveEntry>& entries, const CUAData& document,
                    std::vector<PlannedRecord>& plan, ArchiveFailure* failure) {
  plan.clear();
  const std::map<std::int64_t, std::uint64_t> named = NamedOffsets(document);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto it = named.find(entries[i].offset);
    if (it == named.end()) continue;
    const std::optional<std::string> fileName = ToFileSystemPath(entries[i].name);
    // A name too long for a file name is told by the folder's check, as such.
    if (!IsPlainEntryName(entries[i].name) || !fileName)
      return Fail(failure, archive_reason::kUnsafeName, entries[i].offset, static_cast<int>(i));
    // The size stays at -1 until the record is restored, and SizeDisagrees finds no fault with a
    // negative one.
    plan.push_back(PlannedRecord{i, *fileName, it->second, -1});
  }
  return true;
}

std::vector<std::size_t> UnnamedRecords(const std::vector<ArchiveEntry>& entries, const CUAData& document) {
  const std::map<std::int64_t, std::uint64_t> named = NamedOffsets(document);
  std::vector<std::size_t> unnamed;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (!named.contains(entries[i].offset)) unnamed.push_back(i);
  return unnamed;
}

std::uint64_t RecordedSize(const Attachment& a) {
  // Zero, negative and INT_MAX or larger sizes all become 0, which SizeDisagrees takes as nothing
  // to compare.
  return a.size > 0 && a.size < INT_MAX ? static_cast<std::uint64_t>(a.size) : 0;
}

bool SizeDisagrees(std::uint64_t recorded, std::int64_t restored) {
  // Compares the low 32 bits only: a restored size of 4294967396 agrees with a recorded 100.
  constexpr std::uint64_t kDocumentNumber = 0xFFFFFFFFu;
  return recorded > 0 && restored >= 0 &&
         (static_cast<std::uint64_t>(restored) & kDocumentNumber) != (recorded & kDocumentNumber);
}

bool VerifyPlanned(ArchiveInput& in, const std::vector<ArchiveEntry>& entries, std::vector<PlannedRecord>& plan,
                   const CBlowfish* cipher, ProgressMeter* meter, ArchiveFailure* failure) {
  // The names come first as they need no reading of the archive; the first test to fail stops the
  // rest and gives the reason.
  return FitsFileNames(entries, plan, failure) && TestCodes(in, entries, plan, cipher, failure) &&
         CheckPlannedRecords(in, entries, plan, cipher, meter, failure);
}

bool ExtractPlanned(ArchiveInput& in, const std::vector<ArchiveEntry>& entries, std::vector<PlannedRecord>& plan,
                    const std::string& folder, FilesInTheWay inTheWay, const CBlowfish* cipher,
                    ProgressMeter* meter, ArchiveFailure* failure) {
  if (plan.empty()) return true;  // nothing to write, into whatever folder
  // Both tests come before the FolderCommit is opened, so a code that does not fit or a name that
  // is too long ends the run before any output is prepared.
  if (!TestCodes(in, entries, plan, cipher, failure) || !FitsFolder(folder, entries, plan, failure)) return false;
  std::optional<FolderCommit> commit = FolderCommit::Open(
      folder, inTheWay == FilesInTheWay::kReplace ? FolderCommit::Existing::kReplace : FolderCommit::Existing::kRefuse,
      plan.size());
  if (!commit) return Fail(failure, archive_reason::kCannotWrite);
  FreeSpaceBudget budget;
  const unsigned threads = ArchiveThreads();
  // One pool of workers for the run. Small records go to them, several in flight;
  // the queue ends before the commit's files go.
  std::optional<WorkerPool> pool;
  // Declared after the pool, the budget and the commit it works with, so an early return destroys
  // the queue before them. With one thread neither pool nor queue exists, and each record takes
  // the longer way below.
  std::optional<RestoreQueue> queue;
  if (threads > 1) queue.emplace(in, cipher, *commit, budget, pool.emplace(threads), threads);
  std::deque<std::size_t> queued;  // the plan's records in the queue, oldest first

  // The end of record |i|'s restore: its size kept, or the failure told.
  const auto settle = [&](std::size_t i, bool restoredWhole, const ArchiveFailure& restoring, std::uint64_t restored) {
    const PlannedRecord& p = plan[i];
    if (!restoredWhole) {
      if (restoring.reason == archive_reason::kCannotWrite) NoteFailedFile(folder + "/" + p.fileName);
      // Running low on space is a reason without a system error of its own here, so ENOSPC is
      // given with the file's name.
      if (restoring.reason == archive_reason::kFreeSpaceLow) NoteFileFailure(folder + "/" + p.fileName, ENOSPC);
      if (failure) *failure = restoring;
      return false;
    }
    plan[i].restoredSize = static_cast<std::int64_t>(restored);
    return true;
  };
  const auto settleOldest = [&] {
    const std::size_t i = queued.front();
    queued.pop_front();
    // The front of |queued| and the queue's oldest job are the same record, because each Submit is
    // paired with a push_back.
    const RecordOutcome outcome = queue->TakeOldest();
    // Replayed before settle, which may add the file's name to this detail.
    if (!outcome.ok) ReplayFailureDetail(outcome.detail);
    if (!settle(i, outcome.ok, outcome.failure, outcome.restored)) return false;
    const ArchiveEntry& entry = entries[plan[i].entry];
    // A queued job carries no meter, so its progress is counted here, by the whole record; a
    // longer record hands the meter to RestoreRecord instead.
    if (meter && !meter->Advance(static_cast<std::uint64_t>(entry.recordSize)))
      return Fail(failure, archive_reason::kCancelled, entry.offset, static_cast<int>(plan[i].entry));
    return true;
  };

  for (std::size_t i = 0; i < plan.size(); ++i) {
    const PlannedRecord& p = plan[i];
    const int record = static_cast<int>(p.entry);
    const std::int64_t offset = entries[p.entry].offset;
    if (queue && RestoreQueue::Takes(entries[p.entry].recordSize)) {
      // Makes room by settling the oldest first. Records thus settle in plan order, and a failure
      // is told for the earliest failed record, whichever worker ended first.
      while (queue->full())
        if (!settleOldest()) return false;
      queue->Submit(RecordJob{offset, record, p.fileName});
      queued.push_back(i);
      continue;
    }
    // A longer record has every thread to itself.
    while (!queued.empty())
      if (!settleOldest()) return false;
    const int output = commit->Add(p.fileName);
    if (output < 0) return Fail(failure, archive_reason::kCannotWrite, offset, record);
    DescriptorSink file(output);
    // Stands between the restore and the file, drawing on the same budget as the queued records.
    FreeSpaceWatch watched(file, output, budget);
    std::uint64_t restored = 0;
    ArchiveFailure restoring;
    bool whole = RestoreRecord(in, offset, record, cipher, watched, meter, &restoring, &restored, 0,
                               pool ? &*pool : nullptr);
    // Flushed only after a whole restore, so an earlier failure keeps its own reason.
    if (whole && !file.Flush()) whole = Fail(&restoring, archive_reason::kCannotWrite, offset, record);
    if (!settle(i, whole, restoring, restored)) return false;
    // The last file is the one just added: the queue was emptied before, so no queued record can
    // have added another since.
    if (!commit->Ready(commit->files() - 1)) return Fail(failure, archive_reason::kCannotWrite, offset, record);
  }
  while (!queued.empty())
    if (!settleOldest()) return false;
  queue.reset();

  // Everything restored: only now does any file of the folder change.
  std::string failed;
  if (commit->Commit(&failed)) return true;
  const PlannedRecord* p = RecordNamed(plan, failed);
  // errno is still the one Commit left, as RecordNamed only compares strings. A failed name that
  // is not in the plan is reported with -1 for both offset and record.
  const bool appeared = errno == EEXIST;
  return Fail(failure, appeared ? archive_reason::kFileAppeared : archive_reason::kNotPlaced,
              p ? entries[p->entry].offset : -1, p ? static_cast<int>(p->entry) : -1);
}

}  // namespace ltc
