/*
 * Moves bytes from a file or an archive into a sink, reading straight into the sink's own buffer
 * when it lends one and through a stack buffer otherwise. NextTarget picks the place for each read
 * and Pass completes it with the matching call, so the two must be used as a pair. The meter
 * advances after the sink has accepted a chunk.
 */
#include "archive/stream_pump.h"

#include <algorithm>
#include <span>

#include "platform/limits.h"

namespace ltc {
namespace {

// Where the next read goes: the room |sink| lends, else |buffer| (|size| bytes).
struct ReadTarget {
  std::uint8_t* data;
  std::size_t size;
  bool lent;
};

ReadTarget NextTarget(ByteSink& sink, std::uint8_t* buffer, std::size_t size) {
  const std::span<std::uint8_t> room = sink.Room();
  return room.empty() ? ReadTarget{buffer, size, false} : ReadTarget{room.data(), room.size(), true};
}

// Passes the first |size| bytes read into |target| on.
bool Pass(ByteSink& sink, const ReadTarget& target, std::size_t size) {
  return target.lent ? sink.Wrote(size) : sink.Write(target.data, size);
}

}  // namespace

bool PumpFile(std::FILE* file, ByteSink& sink, std::size_t chunkBytes, ProgressMeter* meter) {
  std::uint8_t buffer[kArchiveCopyBytes];
  chunkBytes = std::min(chunkBytes, sizeof buffer);
  for (;;) {
    const ReadTarget target = NextTarget(sink, buffer, chunkBytes);
    const std::size_t k = std::fread(target.data, 1, target.size, file);
    if (k > 0 && !Pass(sink, target, k)) return false;
    if (meter && !meter->Advance(k)) return false;
    // A short read means the end or an error, and ferror tells which. A file that exactly fills
    // its last target takes one more read, of 0 bytes, to end.
    if (k < target.size) return !std::ferror(file);
  }
}

bool PumpArchive(ArchiveInput& in, std::uint64_t count, ByteSink& sink, ProgressMeter* meter) {
  if (count > in.remaining()) return false;
  std::uint8_t buffer[kArchiveCopyBytes];
  while (count > 0) {
    const ReadTarget target = NextTarget(sink, buffer, sizeof buffer);
    // Lent room may be larger than what is left, so the read is capped to stay out of the bytes
    // after the range.
    const std::size_t k = static_cast<std::size_t>(std::min<std::uint64_t>(count, target.size));
    if (!in.Read(target.data, k) || !Pass(sink, target, k)) return false;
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
    // The fallback takes the whole remaining count, not just this step's n, and its result ends
    // the copy.
    if (!out.CopyInKernel(in, n, &unsupported)) return unsupported && PumpArchive(in, count, out, meter);
    if (meter && !meter->Advance(n)) return false;
    count -= n;
  }
  return true;
}

}  // namespace ltc
