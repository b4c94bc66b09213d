#pragma once
// Small records restored on worker threads, several in flight, each into a new
// file of a folder commit that its worker makes and finishes; the files and the
// outcomes are taken back on the caller's thread in the order the records were
// handed in.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive_failure.h"
#include "archive/archive_file.h"
#include "archive/blowfish.h"
#include "archive/free_space_watch.h"
#include "archive/worker_pool.h"
#include "platform/failure_detail.h"
#include "platform/folder_commit.h"

namespace ltc {

// One record to restore: at |offset| in the archive, number |record|, into a
// new file named |fileName|.
struct RecordJob {
  std::int64_t offset = 0;
  int record = -1;
  std::string fileName;
};

struct RecordOutcome {
  bool ok = false;           // false also for a record skipped after Stop
  ArchiveFailure failure;    // why it failed
  FailureDetail detail;      // what its restore noted
  std::uint64_t restored = 0;  // bytes written to its file
};

class RestoreQueue {
 public:
  // The records of |in| (read through readers of their own), deciphered with
  // |cipher| (may be null), into new files of |commit|, their writes within
  // |budget|, on the workers of |pool| (of |threads|) with at most
  // kRecordsPerThread records each in flight. |in|, |cipher|, |commit|, |budget|
  // and |pool| outlive the queue.
  RestoreQueue(const ArchiveInput& in, const CBlowfish* cipher, FolderCommit& commit, FreeSpaceBudget& budget,
               WorkerPool& pool, unsigned threads);
  // Stops, and waits for every record handed in (their files go to the commit,
  // which has room for them: it was opened for every file of the extraction);
  // no worker touches the queue afterwards.
  ~RestoreQueue();
  RestoreQueue(const RestoreQueue&) = delete;
  RestoreQueue& operator=(const RestoreQueue&) = delete;

  // Whether a record of |recordBytes| (its head included) is one for a worker:
  // a stream of one block, restored on one thread.
  static bool Takes(std::int64_t recordBytes);
  bool full() const { return count_ == slots_.size(); }
  bool empty() const { return count_ == 0; }
  // Hands in |job|; only when the queue is not full. What the pool throws leaves
  // the queue as it was.
  void Submit(const RecordJob& job);
  // Waits for the oldest record handed in, hands its file (when one was made) to
  // the commit and gives its outcome; only when not empty. What its worker threw
  // (a failed allocation) is thrown again here, on the caller's thread.
  RecordOutcome TakeOldest();
  // The records not started yet are skipped.
  void Stop() { stopping_ = true; }

 private:
  struct Slot {
    RecordJob job;
    RecordOutcome outcome;
    std::optional<FolderCommit::NewFile> file;
    std::exception_ptr thrown;
    bool done = false;
  };
  void Run(Slot& slot);
  void Restore(Slot& slot, RecordOutcome& outcome, std::optional<FolderCommit::NewFile>& file);
  // The oldest slot's outcome, its file given to the commit; |thrown| what its worker threw.
  RecordOutcome Settle(std::exception_ptr& thrown);

  const ArchiveInput& in_;
  const CBlowfish* cipher_;
  FolderCommit& commit_;
  FreeSpaceBudget& budget_;
  std::vector<Slot> slots_;  // a ring: count_ of them from oldest_ are in flight
  std::size_t oldest_ = 0;
  std::size_t count_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::condition_variable finished_;
  WorkerPool& pool_;
};

}  // namespace ltc
