#pragma once
// Restoring the data of one record into a stream stage: decrypted, inflated and
// verified.
#include <cstdint>
#include <optional>

#include "archive/archive_failure.h"
#include "archive/archive_file.h"
#include "archive/blowfish.h"
#include "archive/byte_sink.h"
#include "archive/progress_meter.h"
#include "archive/record_head.h"
#include "archive/worker_pool.h"

namespace ltc {

// The head of record |record| at |offset|, its flags 0 or 1 and its data within
// the file; |in| then stands at the data. Nothing, with the reason in |failure|.
std::optional<RecordHead> SoundHeadAt(ArchiveInput& in, std::int64_t offset, int record, ArchiveFailure* failure);

// Tests |cipher| against record |record| at |offset|: true for a record that is
// not encrypted, and for an encrypted one that |cipher| opens (the first block
// of an encrypted gzip record gives the gzip signature; a wrong code passes
// once in 2^24). False, with the reason, when no cipher is given for an
// encrypted record or it does not open it.
bool CodeFitsRecord(ArchiveInput& in, std::int64_t offset, int record, const CBlowfish* cipher,
                    ArchiveFailure* failure);

// Passes the data of record |record| at |offset| into |out|: decrypted under
// |cipher| when its encrypted flag is set, inflated when its compressed flag is
// set, with the gzip check value and length verified; |restored| (when given)
// counts the bytes |out| took; on |threads| threads (0: as many as the archive's
// count gives a record of its length), its decryption on |pool| when given.
// False, with the reason in |failure|, for a damaged head, a code that is
// missing or does not open the record, damaged data, a refused write (with the
// reason |out| gives, when it gives one) or a cancel through |meter| (when given).
bool RestoreRecord(ArchiveInput& in, std::int64_t offset, int record, const CBlowfish* cipher, ByteSink& out,
                   ProgressMeter* meter, ArchiveFailure* failure, std::uint64_t* restored = nullptr,
                   unsigned threads = 0, WorkerPool* pool = nullptr);

}  // namespace ltc
