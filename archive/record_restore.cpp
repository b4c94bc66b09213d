/*
 * Turns one record of an archive into plain bytes, after judging its head and the code it is
 * under. The checks build on each other: RestoreRecord runs CodeFitsRecord, which runs
 * SoundHeadAt, and each stops at the first reason to fail. The stored bytes are then pumped
 * through a RestoringSink into a counting sink and on to the caller's output. Once the stages have
 * ended, their states are read in a fixed order to pick the failure reported.
 */
#include "archive/record_restore.h"

#include <limits>

#include "archive/archive_threads.h"
#include "archive/restoring_sink.h"
#include "archive/stream_pump.h"
#include "platform/limits.h"

namespace ltc {
namespace {

namespace reason = archive_reason;

// The threads for a stream of |bytes|: a stream of one block takes one, without
// asking the setting and the cores.
unsigned StreamThreads(std::uint64_t bytes) {
  return bytes <= kDeflateBlockBytes ? 1 : ThreadsForBytes(ArchiveThreads(), bytes);
}

}  // namespace

std::optional<RecordHead> SoundHeadAt(ArchiveInput& in, std::int64_t offset, int record, ArchiveFailure* failure) {
  std::optional<RecordHead> head = ReadRecordHeadAt(in, offset);
  if (!head) {
    // An offset equal to the file's size is not outside it, so it is reported as an early end: no
    // head fits there.
    Fail(failure, offset < 0 || static_cast<std::uint64_t>(offset) > in.size() ? reason::kIndexOffset
                                                                               : reason::kEndsEarly,
         offset, record);
  } else if (head->compressed > 1 || head->encrypted > 1) {
    Fail(failure, reason::kBadFlag, offset, record);
    head.reset();
  } else if (!head->Sound(in)) {
    Fail(failure, reason::kStoredExceedsFile, offset + kRecordStoredLengthAt, record);
    head.reset();
  }
  return head;
}

bool CodeFitsRecord(ArchiveInput& in, std::int64_t offset, int record, const CBlowfish* cipher,
                    ArchiveFailure* failure) {
  const std::optional<RecordHead> head = SoundHeadAt(in, offset, record, failure);
  if (!head) return false;
  if (!head->encrypted) return true;
  const std::int64_t data = offset + kRecordHeaderBytes;
  if (!cipher) return Fail(failure, reason::kCodeNeeded, data, record);
  if (!head->compressed) return true;  // nothing to recognise the plain bytes by
  // A stored length below one cipher block leaves nothing to decipher for the test, so it counts
  // as a wrong code.
  if (head->storedLength < kBlowfishBlockBytes || !OpensToGzip(in, *cipher))
    return Fail(failure, reason::kCodeWrong, data, record);
  return true;
}

bool RestoreRecord(ArchiveInput& in, std::int64_t offset, int record, const CBlowfish* cipher, ByteSink& out,
                   ProgressMeter* meter, ArchiveFailure* failure, std::uint64_t* restored, unsigned threads,
                   WorkerPool* pool) {
  if (!CodeFitsRecord(in, offset, record, cipher, failure)) return false;
  // Testing the code may have read into the data; reading the head again puts the input back at
  // its first byte.
  const std::optional<RecordHead> head = SoundHeadAt(in, offset, record, failure);
  if (!head) return false;
  const auto at = [&] { return static_cast<std::int64_t>(in.position()); };

  // The limit is out of reach: this stage is here to count the bytes and to remember a refusal by
  // the output.
  LimitedSink counted(out, std::numeric_limits<std::uint64_t>::max());
  RestoringSink restore(counted, head->compressed != 0, head->encrypted ? cipher : nullptr, head->plainLength,
                        threads > 0 ? threads : StreamThreads(head->storedLength), pool);
  if (!restore.ok()) return Fail(failure, reason::kBadGzip, at(), record);

  const bool pumped = PumpArchive(in, head->storedLength, restore, meter);
  // Runs even when the pump failed, and before the count is read, because stages on other threads
  // may still be passing bytes on.
  const bool complete = restore.Finish();
  if (restored) *restored = counted.passed();
  // The output refused the restored bytes: the file's fault, not the record's.
  if (counted.refused())
    return Fail(failure, out.Refusal().empty() ? reason::kCannotWrite : out.Refusal(), at(), record);
  // A refusal or a cancel also cuts the stream short, so both are ruled out before the data is
  // called damaged.
  if (meter && meter->cancelled()) return Fail(failure, reason::kCancelled, at(), record);
  // A pump that stopped early does not prove bad gzip data unless the inflater itself failed; a
  // stream pumped whole that cannot finish does.
  if (head->compressed && (!restore.inflaterOk() || (pumped && !complete)))
    return Fail(failure, reason::kBadGzip, at(), record);
  if (!pumped || !complete) return Fail(failure, reason::kCannotWrite, at(), record);
  return true;
}

}  // namespace ltc
