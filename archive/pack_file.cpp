/*
 * Packs one gzip member through one of two chains. With several threads the deflate workers also
 * encipher, so the parallel sink writes straight to the output; with one thread a gzip stage feeds
 * an optional enciphering stage. |streamBytes| is set only after every Finish has succeeded.
 */
#include "archive/pack_file.h"

#include <optional>

#include "archive/block_cipher.h"
#include "archive/cipher_stream.h"
#include "archive/deflate_padding.h"
#include "archive/gzip_stream.h"
#include "archive/parallel_deflate.h"
#include "archive/stream_pump.h"
#include "archive/worker_pool.h"
#include "platform/limits.h"

namespace ltc {

bool PackFile(std::FILE* file, ByteSink& out, const CBlowfish* cipher, unsigned threads, ProgressMeter* meter,
              std::uint64_t& streamBytes) {
  if (threads > 1) {
    // Declared before the sink, so it goes after it: the sink's destructor waits for jobs still
    // running on these workers.
    WorkerPool pool(threads);
    std::optional<BlockEncipherer> seal;
    if (cipher) seal.emplace(*cipher, DeflatePadding, kLongestDeflatePadding);
    ParallelGzipSink gzip(out, pool, threads, seal ? &*seal : nullptr);
    if (!PumpFile(file, gzip, kArchiveCopyBytes, meter) || !gzip.Finish()) return false;
    streamBytes = gzip.streamBytes();
    return true;
  }
  std::optional<EncryptingSink> encrypting;
  if (cipher) encrypting.emplace(*cipher, out);
  GzipSink gzip(encrypting ? static_cast<ByteSink&>(*encrypting) : out);
  if (!gzip.ok() || !PumpFile(file, gzip, kGzipChunkBytes, meter) || !gzip.Finish()) return false;
  if (encrypting && !encrypting->Finish()) return false;
  streamBytes = gzip.streamBytes();
  return true;
}

}  // namespace ltc
