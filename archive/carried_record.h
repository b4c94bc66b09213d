#pragma once
// Carrying one record of a loaded archive into a new archive without unpacking
// it: the gzip stream is never touched, only the cipher stage may change.
#include <cstdint>
#include <string>

#include "archive/archive_failure.h"
#include "archive/archive_file.h"
#include "archive/blowfish.h"
#include "archive/progress_meter.h"
#include "model/uadata.h"

namespace ltc {

// The keys of one copy: what the source records are under, what the new archive uses.
struct CarryKeys {
  const CBlowfish* source = nullptr;  // the source archive's code; null when not known
  const CBlowfish* target = nullptr;  // the new archive's code; null when it stores in clear
  bool sameCode = false;              // both given and the same code: encrypted records go as they are
};

// Writes the record of |entry| (its name already written) from |source| to |out|:
// the head with a new position check, then the data. A record whose encryption
// matches the target is copied byte for byte; any other is deciphered with the
// source key and/or enciphered with the target key as it passes, so the new
// archive holds one code only. |stored| gets the new stored length.
//
// False when the bytes before the entry's offset do not hold its name or the
// source ends early (the file changed since it was read), when the head is not
// sound, when the source key is needed and not given, on a refused write or on a
// cancel. Each but the refused write is noted through Fail() in |failure| with
// |record|, the record's position in the source archive's index; a refused write
// is noted by the output, naming the file written.
bool CarryRecord(ArchiveOutput& out, ArchiveInput& source, const ArchiveEntry& entry, int record,
                 const CarryKeys& keys, ProgressMeter& meter, std::uint64_t& stored, ArchiveFailure* failure);

// Names, in the failure detail, the source archive |fileSystemPath| that a save
// carries records from and the record |recordName| (empty: none) as the item
// that does not carry; returns false.
bool RefuseCarried(const std::string& fileSystemPath, const std::string& recordName);

}  // namespace ltc
