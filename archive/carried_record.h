#pragma once
// Carrying records of a loaded archive into a new archive without unpacking
// them: the gzip stream is never touched, only the cipher stage may change.
// Each record is read once: copied, and on the way restored into nothing as a
// check walks it, so that damage is never carried on.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "archive/archive_failure.h"
#include "archive/archive_file.h"
#include "archive/blowfish.h"
#include "archive/carried_check.h"
#include "archive/progress_meter.h"
#include "archive/read_window.h"
#include "model/uadata.h"

namespace ltc {

// The keys of one copy: what the source records are under, what the new archive uses.
struct CarryKeys {
  const CBlowfish* source = nullptr;  // the source archive's code; null when not known
  const CBlowfish* target = nullptr;  // the new archive's code; null when it stores in clear
  bool sameCode = false;              // both given and the same code: encrypted records go as they are
};

// Carries records of the source archive |source|, whose records the loaded
// document lists as |entries|, into one new archive.
class RecordCarrier {
 public:
  // The checks run on |pool|'s workers, |threads| of them.
  RecordCarrier(ArchiveInput source, const std::vector<ArchiveEntry>& entries, const CarryKeys& keys,
                ProgressMeter& meter, WorkerPool& pool, unsigned threads);

  // Writes the record of |entry| (its name already written) to |out|: the head
  // with a new position check, then the data. A record whose encryption matches
  // the target is copied byte for byte; any other is deciphered with the source
  // key and/or enciphered with the target key as it passes (on |threads|), so
  // that the new archive holds one code only. |stored| gets the new stored length.
  // Neighbouring small records are read a window at a time and checked on
  // worker threads while the copy goes on (Finish waits for them); a larger one
  // is checked as it streams through.
  //
  // False when the bytes before the entry's offset do not hold its name, its
  // head or size is not the one the document was loaded with, or the source ends
  // early (the file changed since it was read); when the head is not sound, the
  // source key is needed and not given or does not open it, or a record checked
  // so far is damaged; on a refused write or on a cancel. Each but the refused
  // write is noted through Fail() in |failure| with the record's position in the
  // source archive's index; a refused write is noted by the output, naming the
  // file written. failedName() then names the record.
  bool Carry(ArchiveOutput& out, const ArchiveEntry& entry, std::uint64_t& stored, ArchiveFailure* failure);
  // Waits for the checks still running: false, as Carry, when a record is damaged.
  bool Finish(ArchiveFailure* failure);
  const std::string& failedName() const { return failedName_; }

 private:
  bool CarryHeld(ArchiveOutput& out, const RecordHead& head, const ArchiveEntry& entry, int record,
                 std::uint64_t& stored, ArchiveFailure* failure);
  bool CarryStreamed(ArchiveOutput& out, const RecordHead& head, const ArchiveEntry& entry, int record,
                     std::uint64_t& stored, ArchiveFailure* failure);
  const CBlowfish* KeyOf(const RecordHead& head) const { return head.encrypted ? keys_.source : nullptr; }
  bool AsItIs(const RecordHead& head) const { return head.encrypted ? keys_.target && keys_.sameCode : !keys_.target; }

  ArchiveInput source_;
  const CarryKeys keys_;
  ProgressMeter& meter_;
  const unsigned threads_;
  std::unordered_map<std::int64_t, int> recordAt_;  // offset -> position in the source's index
  ReadWindow window_;
  CarriedCheck check_;
  std::string failedName_;
};

// Names, in the failure detail, the source archive |fileSystemPath| that a save
// carries records from and the record |recordName| (empty: none) as the item
// that does not carry; returns false.
bool RefuseCarried(const std::string& fileSystemPath, const std::string& recordName);

}  // namespace ltc
