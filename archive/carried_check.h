#pragma once
// The check of the records a save carries from its source archive: each one
// restored into nothing as it is copied, as a check walks it (gzip stream,
// check value and length), so that a save never carries damage on into a new
// file. Small records are checked on worker threads while the copy goes on.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "archive/archive_failure.h"
#include "archive/archive_file.h"
#include "archive/blowfish.h"
#include "archive/extraction.h"
#include "archive/progress_meter.h"
#include "archive/record_head.h"
#include "archive/worker_pool.h"

namespace ltc {

// Checks the stored data of one record held in memory, with |head| its head and
// |cipher| the key of an encrypted one: a code that opens it, then the whole
// stream restored into nothing. The reason, at |dataAt| (where the data stands
// in the archive) and for |record|, in the result; empty when it is sound.
// |restored| (when given) gets the number of bytes it restores to.
ArchiveFailure CheckStoredData(const RecordHead& head, std::span<const std::uint8_t> data, const CBlowfish* cipher,
                               std::int64_t dataAt, int record, std::int64_t* restored = nullptr);

// True, or false with the reason in |failure|, when an encrypted record's first
// block |first| (at |dataAt|) does not open to a gzip stream under |cipher|.
bool CodeOpensRecord(const RecordHead& head, std::span<const std::uint8_t> first, const CBlowfish* cipher,
                     std::int64_t dataAt, int record, ArchiveFailure* failure);

// Checks records handed in on the workers of a pool it shares (it never owns
// one): gathered into batches of about kCheckBatchBytes, as many batches in
// flight as |threads| workers take.
class CarriedCheck {
 public:
  CarriedCheck(WorkerPool& pool, unsigned threads);
  // Skips the records not yet checked and waits for the batches in flight.
  ~CarriedCheck();
  CarriedCheck(const CarriedCheck&) = delete;
  CarriedCheck& operator=(const CarriedCheck&) = delete;

  // Checks a copy of |data| (the record |name|) as CheckStoredData does; when
  // its batch is full, hands it to a worker, waiting first while as many
  // batches as the threads can take are in flight.
  // |restored| (when given) gets the number of bytes it restores to, once Finish returns.
  void Submit(const RecordHead& head, std::span<const std::uint8_t> data, const CBlowfish* cipher,
              std::int64_t dataAt, int record, const std::string& name, std::int64_t* restored = nullptr);
  // True while no check has failed (a failure seen now or earlier).
  bool sound() const { return failedOrder_.load() == kNoFailure; }
  // Checks the batch begun and waits for every check. True when all were
  // sound; otherwise false, with the failure of the first record handed in
  // that failed noted through Fail() in |failure| and its name in |name|.
  bool Finish(ArchiveFailure* failure, std::string& name);

 private:
  struct Record {
    RecordHead head;
    std::size_t at = 0;  // where its data stands in the batch
    const CBlowfish* cipher = nullptr;
    std::int64_t dataAt = 0;
    int record = -1;
    std::uint64_t order = 0;  // handed in as the order-th
    std::string name;
    std::int64_t* restored = nullptr;
  };
  struct Batch {
    std::vector<std::uint8_t> bytes;  // kept for the next batch checked in this place
    std::vector<Record> records;
  };
  Batch& Filling();
  void Dispatch();
  void Run(Batch& batch);

  std::vector<Batch> batches_;  // one place per batch in flight, and the one filled
  std::vector<Batch*> free_;    // the places not in use
  Batch* filling_ = nullptr;
  std::mutex mutex_;            // guards free_ and the failure
  std::condition_variable ended_;  // a batch ended
  std::uint64_t submitted_ = 0;
  ArchiveFailure failure_;      // of the earliest record that failed
  static constexpr std::uint64_t kNoFailure = UINT64_MAX;
  std::atomic<std::uint64_t> failedOrder_ = kNoFailure;  // of the earliest failure found
  std::string failedName_;
  std::atomic<bool> stopping_ = false;  // the destructor runs: batches end unchecked
  WorkerPool& pool_;
};

// Restores the records of |plan| (their entries in |entries|, codes already
// tested) into nothing as a check walks them, each read once: neighbouring small
// records a window at a time and restored on worker threads, a larger one on its
// own as it streams; each planned record gets the size it restored to. False,
// with the reason of the first record that fails in |failure|, or on a cancel
// through |meter| (when given).
bool CheckPlannedRecords(ArchiveInput& in, const std::vector<ArchiveEntry>& entries,
                         std::vector<PlannedRecord>& plan, const CBlowfish* cipher, ProgressMeter* meter,
                         ArchiveFailure* failure);

}  // namespace ltc
