#include "archive/carried_record.h"

#include <cstring>
#include <optional>

#include "archive/archive_layout.h"
#include "archive/archive_threads.h"
#include "archive/little_endian.h"
#include "archive/record_head.h"
#include "archive/rekeying_sink.h"
#include "archive/restoring_sink.h"
#include "archive/stream_pump.h"
#include "platform/failure_detail.h"
#include "platform/limits.h"

namespace ltc {
namespace {

namespace reason = archive_reason;

// Passes every write to two stages: the output, and the check beside it, whose
// room it lends (the bytes are read straight into the check's buffer and
// written to the output from there before the check takes them).
class BothSinks : public ByteSink {
 public:
  BothSinks(ByteSink& output, ByteSink& check) : output_(output), check_(check) {}
  bool Write(const std::uint8_t* data, std::size_t size) override {
    return output_.Write(data, size) && check_.Write(data, size);
  }
  std::span<std::uint8_t> Room() override { return room_ = check_.Room(); }
  bool Wrote(std::size_t size) override { return output_.Write(room_.data(), size) && check_.Wrote(size); }

 private:
  ByteSink& output_;
  ByteSink& check_;
  std::span<std::uint8_t> room_;  // the check's last room
};

// Why copying the data failed: a cancel, the output's refusal (noted by the file
// that failed), or else the source, which ended early: it changed meanwhile.
bool DataFailed(const ProgressMeter& meter, std::int64_t offset, int record, ArchiveFailure* failure) {
  if (meter.cancelled()) return Fail(failure, reason::kCancelled, offset, record);
  if (LastFailureDetail().systemError != 0) return false;
  return Fail(failure, reason::kSourceChanged, offset, record);
}

// The head a re-keyed record gets: the plain length stays, the stored length
// follows the new cipher (cipher blocks beyond the plain length, which a check
// passes, are left behind). Nothing, with the reason, when it cannot be.
std::optional<RecordHead> RekeyedHead(const RecordHead& head, bool enciphered, std::int64_t at, int record,
                                      ArchiveFailure* failure) {
  const std::uint32_t plain = head.plainLength, length = head.storedLength;
  if (head.encrypted ? length < WholeBlowfishBlocks(plain) : length != plain) {
    Fail(failure, reason::kLengthsDisagree, at, record);
    return std::nullopt;
  }
  const std::uint64_t newLength = enciphered ? WholeBlowfishBlocks(plain) : plain;
  if (newLength > 0xFFFFFFFFu) {
    Fail(failure, reason::kRecordTooLarge, at, record);
    return std::nullopt;
  }
  return RecordHead{head.compressed, static_cast<std::uint8_t>(enciphered ? 1 : 0), plain,
                    static_cast<std::uint32_t>(newLength)};
}

}  // namespace

RecordCarrier::RecordCarrier(ArchiveInput source, const std::vector<ArchiveEntry>& entries, const CarryKeys& keys,
                             ProgressMeter& meter, WorkerPool& pool, unsigned threads)
    : source_(std::move(source)), keys_(keys), meter_(meter), threads_(threads),
      window_(source_, kCarryWindowBytes), check_(pool, threads) {
  recordAt_.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) recordAt_.emplace(entries[i].offset, static_cast<int>(i));
}

bool RecordCarrier::Carry(ArchiveOutput& out, const ArchiveEntry& entry, std::uint64_t& stored,
                          ArchiveFailure* failure) {
  // A record checked earlier is damaged: nothing more is copied.
  if (!check_.sound()) return Finish(failure);
  failedName_ = entry.name;
  const std::int64_t at = entry.offset;
  const auto found = recordAt_.find(at);
  const int record = found == recordAt_.end() ? -1 : found->second;

  // The name just before the offset, as every record writes it, then the head.
  const std::size_t nameBytes = entry.name.size();
  if (at < 0 || static_cast<std::uint64_t>(at) < nameBytes + 4) return Fail(failure, reason::kSourceChanged, at, record);
  const std::uint64_t start = static_cast<std::uint64_t>(at) - nameBytes - 4;
  const auto front = window_.Bytes(start, 4 + nameBytes + kRecordHeaderBytes);
  if (!front || LoadLe32(front->data()) != nameBytes || std::memcmp(front->data() + 4, entry.name.data(), nameBytes) != 0)
    return Fail(failure, reason::kSourceChanged, at, record);
  const RecordHead head = ParseRecordHead(front->data() + 4 + nameBytes);
  if (head.compressed > 1 || head.encrypted > 1) return Fail(failure, reason::kBadFlag, at, record);
  const std::uint64_t dataAt = static_cast<std::uint64_t>(at) + kRecordHeaderBytes;
  if (head.storedLength > source_.size() - std::min(source_.size(), dataAt))
    return Fail(failure, reason::kStoredExceedsFile, at, record);
  if (entry.recordSize != static_cast<std::int64_t>(kRecordHeaderBytes + head.storedLength))
    return Fail(failure, reason::kSourceChanged, at, record);
  if (head.encrypted && !keys_.source) return Fail(failure, reason::kCodeNeeded, at, record);

  const std::size_t whole = 4 + nameBytes + kRecordHeaderBytes + head.storedLength;
  return whole <= window_.capacity() ? CarryHeld(out, head, entry, record, stored, failure)
                                     : CarryStreamed(out, head, entry, record, stored, failure);
}

// A record the window holds whole: copied or re-keyed from it, checked on a worker.
bool RecordCarrier::CarryHeld(ArchiveOutput& out, const RecordHead& head, const ArchiveEntry& entry, int record,
                              std::uint64_t& stored, ArchiveFailure* failure) {
  const std::int64_t at = entry.offset, dataAt = at + kRecordHeaderBytes;
  const std::size_t front = 4 + entry.name.size() + kRecordHeaderBytes;
  const auto bytes = window_.Bytes(static_cast<std::uint64_t>(at) - 4 - entry.name.size(), front + head.storedLength);
  if (!bytes) return Fail(failure, reason::kSourceChanged, at, record);
  const std::span<const std::uint8_t> data = bytes->subspan(front);
  if (!CodeOpensRecord(head, data, KeyOf(head), dataAt, record, failure)) return false;

  if (AsItIs(head)) {
    if (!WriteRecordHead(out, head) || !out.Write(data.data(), data.size())) return false;
    stored = head.storedLength;
  } else {
    const std::optional<RecordHead> rekeyed = RekeyedHead(head, keys_.target != nullptr, at, record, failure);
    if (!rekeyed || !WriteRecordHead(out, *rekeyed)) return false;
    const std::uint64_t dataStart = out.position();
    RekeyingSink rekey(KeyOf(head), keys_.target, head.plainLength, out, nullptr, 1);
    if (!rekey.Write(data.data(), data.size()) || !rekey.Finish()) return false;
    stored = out.position() - dataStart;
    if (stored != rekeyed->storedLength) return Fail(failure, reason::kSourceChanged, at, record);
  }
  if (!meter_.Advance(head.storedLength)) return Fail(failure, reason::kCancelled, at, record);
  check_.Submit(head, data, KeyOf(head), dataAt, record, entry.name);
  return true;
}

// A record larger than the window: streamed from the source, checked as it passes.
bool RecordCarrier::CarryStreamed(ArchiveOutput& out, const RecordHead& head, const ArchiveEntry& entry, int record,
                                  std::uint64_t& stored, ArchiveFailure* failure) {
  const std::int64_t at = entry.offset, dataAt = at + kRecordHeaderBytes;
  const auto first = window_.Bytes(static_cast<std::uint64_t>(dataAt), kBlowfishBlockBytes);
  if (!CodeOpensRecord(head, first.value_or(std::span<const std::uint8_t>()), KeyOf(head), dataAt, record, failure))
    return false;
  if (!source_.Seek(static_cast<std::uint64_t>(dataAt))) return Fail(failure, reason::kSourceChanged, at, record);
  const unsigned threads = ThreadsForBytes(threads_, head.storedLength);
  CountingSink nothing;
  std::optional<RecordHead> written = head;
  bool pumped = false, passed = false;
  std::optional<RestoringSink> check;
  const std::uint64_t dataStart = out.position() + kRecordHeaderBytes;
  if (AsItIs(head)) {
    check.emplace(nothing, head.compressed != 0, KeyOf(head), head.plainLength, threads);
    BothSinks both(out, *check);
    passed = WriteRecordHead(out, head);
    pumped = passed && PumpArchive(source_, head.storedLength, both, &meter_);
  } else {
    written = RekeyedHead(head, keys_.target != nullptr, at, record, failure);
    if (!written) return false;
    // The plain bytes, deciphered once, go to the check as they are enciphered again.
    check.emplace(nothing, head.compressed != 0, nullptr, 0, threads);
    RekeyingSink rekey(KeyOf(head), keys_.target, head.plainLength, out, &*check, threads);
    passed = WriteRecordHead(out, *written);
    pumped = passed && PumpArchive(source_, head.storedLength, rekey, &meter_);
    pumped = rekey.Finish() && pumped;
  }
  const bool complete = check->Finish();
  const std::int64_t end = dataAt + static_cast<std::int64_t>(head.storedLength);
  if (!passed) return false;
  if (meter_.cancelled()) return Fail(failure, reason::kCancelled, end, record);
  if (head.compressed && !check->inflaterOk()) return Fail(failure, reason::kBadGzip, end, record);
  if (!pumped) return DataFailed(meter_, at, record, failure);
  if (!complete) return Fail(failure, reason::kBadGzip, end, record);
  stored = out.position() - dataStart;
  return stored == written->storedLength || Fail(failure, reason::kSourceChanged, at, record);
}

bool RecordCarrier::Finish(ArchiveFailure* failure) { return check_.Finish(failure, failedName_); }

bool RefuseCarried(const std::string& fileSystemPath, const std::string& recordName) {
  NoteFileReason(fileSystemPath, {});
  if (!recordName.empty()) NoteItemFailure(recordName, ItemProblem::kRecordNotSound, {});
  return false;
}

}  // namespace ltc
