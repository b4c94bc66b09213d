#include "archive/stream_pump.h"

#include <algorithm>

#include "platform/limits.h"

namespace ltc {

bool PumpFile(std::FILE* file, ByteSink& sink, std::size_t chunkBytes, ProgressMeter* meter) {
  std::uint8_t buffer[kArchiveCopyBytes];
  chunkBytes = std::min(chunkBytes, sizeof buffer);
  for (;;) {
    const std::size_t k = std::fread(buffer, 1, chunkBytes, file);
    if (k > 0 && !sink.Write(buffer, k)) return false;
    if (meter && !meter->Advance(k)) return false;
    if (k < chunkBytes) return !std::ferror(file);
  }
}

bool PumpArchive(ArchiveInput& in, std::uint64_t count, ByteSink& sink, ProgressMeter* meter) {
  if (count > in.remaining()) return false;
  std::uint8_t buffer[kArchiveCopyBytes];
  while (count > 0) {
    const std::size_t k = static_cast<std::size_t>(std::min<std::uint64_t>(count, sizeof buffer));
    if (!in.Read(buffer, k) || !sink.Write(buffer, k)) return false;
    if (meter && !meter->Advance(k)) return false;
    count -= k;
  }
  return true;
}

bool CopyArchiveRange(ArchiveInput& in, std::uint64_t count, ArchiveOutput& out, ProgressMeter* meter) {
  // Steps of a few progress reports each, so that a cancel is heard.
  constexpr std::uint64_t kStep = 8 * kProgressStepBytes;
  while (count > 0) {
    const std::uint64_t n = std::min(count, kStep);
    bool unsupported = false;
    if (!out.CopyInKernel(in, n, &unsupported)) return unsupported && PumpArchive(in, count, out, meter);
    if (meter && !meter->Advance(n)) return false;
    count -= n;
  }
  return true;
}

}  // namespace ltc
