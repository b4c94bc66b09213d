/*
 * Restores small records on pool workers and gives the results back in the order of submission.
 * Submit fills the next slot of a ring and queues Run, which restores into a new file and marks
 * the slot done under the mutex. TakeOldest waits for that mark, passes the file to the commit and
 * frees the slot. The ring's position and count are touched by the caller's thread alone, so they
 * need no lock.
 */
#include "archive/restore_queue.h"

#include <algorithm>
#include <utility>

#include "archive/archive_layout.h"
#include "archive/byte_sink.h"
#include "archive/record_restore.h"
#include "platform/limits.h"

namespace ltc {

RestoreQueue::RestoreQueue(const ArchiveInput& in, const CBlowfish* cipher, FolderCommit& commit,
                           FreeSpaceBudget& budget, WorkerPool& pool, unsigned threads)
    : in_(in),
      cipher_(cipher),
      commit_(commit),
      budget_(budget),
      slots_(kRecordsPerThread * std::max(threads, 1u)),
      pool_(pool) {}

RestoreQueue::~RestoreQueue() {
  Stop();
  // Dropped, because a destructor must not throw.
  std::exception_ptr ignored;
  while (!empty()) Settle(ignored);
}

bool RestoreQueue::Takes(std::int64_t recordBytes) {
  // The sign is tested before the cast, which would turn a negative length into a huge one.
  return recordBytes >= 0 &&
         static_cast<std::uint64_t>(recordBytes) <= kRecordHeaderBytes + std::uint64_t{kDeflateBlockBytes};
}

void RestoreQueue::Submit(const RecordJob& job) {
  // The slot after the newest, wrapping round: with 8 slots, oldest_ 6 and count_ 3, it is slot 1.
  // The vector is never resized, so the reference the worker holds stays valid.
  Slot& slot = slots_[(oldest_ + count_) % slots_.size()];
  slot.job = job;
  slot.outcome = RecordOutcome();
  slot.file.reset();
  slot.thrown = nullptr;
  slot.done = false;
  pool_.Submit([this, &slot] { Run(slot); });
  // Counted after the pool has taken the work, so a throw there leaves no slot that would be
  // waited for forever.
  ++count_;
}

void RestoreQueue::Restore(Slot& slot, RecordOutcome& outcome, std::optional<FolderCommit::NewFile>& file) {
  CapturedFailureDetail captured;
  file = commit_.MakeFile(slot.job.fileName);
  if (!file) {
    Fail(&outcome.failure, archive_reason::kCannotWrite, slot.job.offset, slot.job.record);
  } else {
    // A reader for each record keeps workers from moving each other's position.
    ArchiveInput reader = in_.Reader();
    DescriptorSink sink(file->descriptor());
    FreeSpaceWatch watched(sink, file->descriptor(), budget_);
    outcome.ok = RestoreRecord(reader, slot.job.offset, slot.job.record, cipher_, watched, nullptr,
                               &outcome.failure, &outcome.restored, 1);
    // What the sink still holds must reach the file before it is finished.
    if (outcome.ok && (!sink.Flush() || !commit_.FinishFile(*file))) {
      outcome.ok = false;
      Fail(&outcome.failure, archive_reason::kCannotWrite, slot.job.offset, slot.job.record);
    }
  }
  outcome.detail = captured.Take();
}

void RestoreQueue::Run(Slot& slot) {
  RecordOutcome outcome;
  std::optional<FolderCommit::NewFile> file;
  std::exception_ptr thrown;
  // A skipped record still gets its slot marked done below, or Settle would wait without end.
  if (!stopping_) {
    try {
      Restore(slot, outcome, file);
    } catch (...) {
      outcome.ok = false;
      thrown = std::current_exception();
    }
  }
  // Told under the lock: once the caller sees the slot done, the queue may go.
  const std::lock_guard<std::mutex> lock(mutex_);
  slot.outcome = std::move(outcome);
  slot.file = std::move(file);
  slot.thrown = thrown;
  slot.done = true;
  finished_.notify_all();
}

RecordOutcome RestoreQueue::Settle(std::exception_ptr& thrown) {
  Slot& slot = slots_[oldest_];
  {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [&] { return slot.done; });
  }
  RecordOutcome outcome = std::move(slot.outcome);
  // Handed over even when the record failed.
  if (slot.file) commit_.Adopt(std::move(*slot.file));
  slot.file.reset();
  thrown = std::exchange(slot.thrown, nullptr);
  oldest_ = (oldest_ + 1) % slots_.size();
  --count_;
  return outcome;
}

RecordOutcome RestoreQueue::TakeOldest() {
  std::exception_ptr thrown;
  RecordOutcome outcome = Settle(thrown);
  // Thrown after Settle, so the slot is already free and its file with the commit.
  if (thrown) std::rethrow_exception(thrown);
  return outcome;
}

}  // namespace ltc
