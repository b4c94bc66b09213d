#pragma once
// Packing a file into a gzip stream, optionally encrypted: on one thread through
// the single-thread stages, or on several through ParallelGzipSink.
#include <cstdint>
#include <cstdio>

#include "archive/blowfish.h"
#include "archive/byte_sink.h"
#include "archive/progress_meter.h"

namespace ltc {

// Passes |file| from its current position to its end, as one gzip member
// (enciphered under |cipher| when given), into |out|, on |threads| threads.
// |streamBytes| is the length of the gzip stream before encryption. False on a
// read error, a failed write or a cancel reported through |meter| (when given).
bool PackFile(std::FILE* file, ByteSink& out, const CBlowfish* cipher, unsigned threads, ProgressMeter* meter,
              std::uint64_t& streamBytes);

}  // namespace ltc
