#include "archive/carried_check.h"

#include <algorithm>

#include "archive/archive_layout.h"
#include "archive/archive_threads.h"
#include "archive/byte_sink.h"
#include "archive/read_window.h"
#include "archive/record_restore.h"
#include "archive/cipher_stream.h"
#include "archive/gzip_stream.h"
#include "platform/limits.h"

namespace ltc {

namespace reason = archive_reason;

bool CodeOpensRecord(const RecordHead& head, std::span<const std::uint8_t> first, const CBlowfish* cipher,
                     std::int64_t dataAt, int record, ArchiveFailure* failure) {
  if (!head.encrypted) return true;
  if (!cipher) return Fail(failure, reason::kCodeNeeded, dataAt, record);
  if (!head.compressed) return true;  // nothing to recognise the plain bytes by
  if (first.size() < kBlowfishBlockBytes || !BlockOpensToGzip(first.data(), *cipher))
    return Fail(failure, reason::kCodeWrong, dataAt, record);
  return true;
}

ArchiveFailure CheckStoredData(const RecordHead& head, std::span<const std::uint8_t> data, const CBlowfish* cipher,
                               std::int64_t dataAt, int record, std::int64_t* restored) {
  const std::int64_t end = dataAt + static_cast<std::int64_t>(data.size());
  if (head.encrypted) {
    if (!cipher) return {reason::kCodeNeeded, dataAt, record};
    if (head.compressed && (data.size() < kBlowfishBlockBytes || !BlockOpensToGzip(data.data(), *cipher)))
      return {reason::kCodeWrong, dataAt, record};
  }
  // The stages of a restore on this thread: decryption, then inflation, into
  // nothing (zlib's inflater: the fast one costs more to set up than a small record takes).
  CountingSink nothing;
  ByteSink* first = &nothing;
  std::optional<GunzipSink> inflate;
  if (head.compressed) {
    first = &inflate.emplace(nothing);
    if (!inflate->ok()) return {reason::kBadGzip, end, record};
  }
  std::optional<DecryptingSink> decrypting;
  if (head.encrypted) first = &decrypting.emplace(*cipher, *first, head.plainLength);
  bool complete = first->Write(data.data(), data.size());
  if (decrypting) complete = decrypting->Finish() && complete;
  if (inflate && !(complete && inflate->ok() && inflate->Finish())) return {reason::kBadGzip, end, record};
  if (restored) *restored = static_cast<std::int64_t>(nothing.written());
  return {};
}

CarriedCheck::CarriedCheck(WorkerPool& pool, unsigned threads)
    : batches_(std::max(1u, threads) * kBlocksPerThread + 1), pool_(pool) {
  for (Batch& batch : batches_) free_.push_back(&batch);
}

CarriedCheck::~CarriedCheck() {
  stopping_ = true;
  std::unique_lock lock(mutex_);
  ended_.wait(lock, [this] { return free_.size() + (filling_ ? 1 : 0) == batches_.size(); });
}

CarriedCheck::Batch& CarriedCheck::Filling() {
  if (!filling_) {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [this] { return !free_.empty(); });
    filling_ = free_.back();
    free_.pop_back();
    filling_->bytes.clear();
    filling_->records.clear();
  }
  return *filling_;
}

void CarriedCheck::Submit(const RecordHead& head, std::span<const std::uint8_t> data, const CBlowfish* cipher,
                          std::int64_t dataAt, int record, const std::string& name, std::int64_t* restored) {
  Batch& batch = Filling();
  batch.records.push_back(Record{head, batch.bytes.size(), cipher, dataAt, record, submitted_++, name, restored});
  batch.bytes.insert(batch.bytes.end(), data.begin(), data.end());
  if (batch.bytes.size() >= kCheckBatchBytes) Dispatch();
}

void CarriedCheck::Dispatch() {
  Batch* batch = filling_;
  filling_ = nullptr;
  try {
    pool_.Submit([this, batch] { Run(*batch); });
  } catch (...) {
    // No memory to queue it: the batch was never handed in.
    const std::lock_guard lock(mutex_);
    free_.push_back(batch);
    throw;
  }
}

// On a worker: the records of one batch checked; a failure kept when it is the earliest.
// Records after a failure found are not checked; those before it are, wherever it was
// found, so that the one told is the first in the archive's order.
void CarriedCheck::Run(Batch& batch) {
  for (std::size_t k = 0; k < batch.records.size(); ++k) {
    const Record& r = batch.records[k];
    if (r.order > failedOrder_.load() || stopping_.load()) break;
    const std::size_t end = k + 1 < batch.records.size() ? batch.records[k + 1].at : batch.bytes.size();
    ArchiveFailure found;
    try {
      found = CheckStoredData(r.head, std::span(batch.bytes).subspan(r.at, end - r.at), r.cipher, r.dataAt, r.record,
                              r.restored);
    } catch (...) {
      found = {reason::kBadGzip, r.dataAt, r.record};  // no memory to check it with
    }
    if (!found) continue;
    const std::lock_guard lock(mutex_);
    if (r.order < failedOrder_.load()) {
      failure_ = found;
      failedOrder_ = r.order;
      failedName_ = r.name;
    }
  }
  // Told under the lock: once the place is free, the check may go (its destructor waits for this lock).
  const std::lock_guard lock(mutex_);
  free_.push_back(&batch);
  ended_.notify_all();
}

bool CarriedCheck::Finish(ArchiveFailure* failure, std::string& name) {
  if (filling_) Dispatch();
  std::unique_lock lock(mutex_);
  ended_.wait(lock, [this] { return free_.size() == batches_.size(); });
  if (sound()) return true;
  name = failedName_;
  return Fail(failure, failure_.reason, failure_.offset, failure_.record);
}

bool CheckPlannedRecords(ArchiveInput& in, const std::vector<ArchiveEntry>& entries,
                         std::vector<PlannedRecord>& plan, const CBlowfish* cipher, ProgressMeter* meter,
                         ArchiveFailure* failure) {
  const unsigned threads = ArchiveThreads();
  WorkerPool pool(threads);
  CarriedCheck check(pool, threads);
  ReadWindow window(in, kCarryWindowBytes);
  std::string failedName;
  // A failure found here stands behind one of a record before it that a worker found.
  const auto failed = [&](ArchiveFailure found) {
    ArchiveFailure earlier;
    if (!check.Finish(&earlier, failedName)) return Fail(failure, earlier.reason, earlier.offset, earlier.record);
    return Fail(failure, found.reason, found.offset, found.record);
  };
  for (PlannedRecord& p : plan) {
    const int record = static_cast<int>(p.entry);
    const std::int64_t offset = entries[p.entry].offset;
    ArchiveFailure found;
    const std::optional<RecordHead> head = SoundHeadAt(in, offset, record, &found);
    if (!head) return failed(found);
    const std::int64_t dataAt = offset + kRecordHeaderBytes;
    if (head->storedLength <= window.capacity()) {
      const auto data = window.Bytes(static_cast<std::uint64_t>(dataAt), head->storedLength);
      if (!data) return failed({reason::kEndsEarly, dataAt, record});
      check.Submit(*head, *data, cipher, dataAt, record, entries[p.entry].name, &p.restoredSize);
      if (meter && !meter->Advance(head->storedLength)) return failed({reason::kCancelled, dataAt, record});
    } else {
      CountingSink nothing;
      // Its decryption on the same workers as the batches: one pool for the run.
      if (!RestoreRecord(in, offset, record, cipher, nothing, meter, &found, nullptr, 0, &pool)) return failed(found);
      p.restoredSize = static_cast<std::int64_t>(nothing.written());
    }
    if (!check.sound()) return failed({});
  }
  ArchiveFailure earlier;
  return check.Finish(&earlier, failedName) || Fail(failure, earlier.reason, earlier.offset, earlier.record);
}

}  // namespace ltc
