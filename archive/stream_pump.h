#pragma once
// Moving bytes from a file into a stream stage through one fixed buffer.
#include <cstdint>
#include <cstdio>

#include "archive/archive_file.h"
#include "archive/byte_sink.h"
#include "archive/progress_meter.h"

namespace ltc {

// Passes |file| from its current position to its end into |sink|, in chunks of
// |chunkBytes| (at most kArchiveCopyBytes), or straight into the room the sink
// lends. False on a read error, a refused write, or a cancel reported through
// |meter| (when given).
bool PumpFile(std::FILE* file, ByteSink& sink, std::size_t chunkBytes, ProgressMeter* meter);

// Passes the next |count| bytes of |in| into |sink| (straight into the room it
// lends, if it does); false when the archive ends first, a write is refused or
// |meter| reports a cancel.
bool PumpArchive(ArchiveInput& in, std::uint64_t count, ByteSink& sink, ProgressMeter* meter);

// Passes the next |count| bytes of |in| on to the end of |out| as they are: in the
// kernel where it can copy between the two files, else through PumpArchive. False
// as PumpArchive, and when a kernel copy fails.
bool CopyArchiveRange(ArchiveInput& in, std::uint64_t count, ArchiveOutput& out, ProgressMeter* meter);

}  // namespace ltc
