#include "archive/pack_file.h"

#include <optional>

#include "archive/cipher_stream.h"
#include "archive/gzip_stream.h"
#include "archive/parallel_deflate.h"
#include "archive/stream_pump.h"
#include "platform/limits.h"

namespace ltc {

bool PackFile(std::FILE* file, ByteSink& out, const CBlowfish* cipher, unsigned threads, ProgressMeter* meter,
              std::uint64_t& streamBytes) {
  if (threads > 1) {
    ParallelGzipEncoder gzip(out, threads, cipher);
    if (!PumpFile(file, gzip, kArchiveCopyBytes, meter) || !gzip.Finish()) return false;
    streamBytes = gzip.streamBytes();
    return true;
  }
  std::optional<EncryptingSink> encrypting;
  if (cipher) encrypting.emplace(*cipher, out);
  GzipEncoder gzip(encrypting ? static_cast<ByteSink&>(*encrypting) : out);
  if (!gzip.ok() || !PumpFile(file, gzip, kGzipChunkBytes, meter) || !gzip.Finish()) return false;
  if (encrypting && !encrypting->Finish()) return false;
  streamBytes = gzip.streamBytes();
  return true;
}

}  // namespace ltc
