/*
 * Works out the thread count afresh on each call: a non-zero count in the process-wide atomic
 * wins, then a stored setting that parses, then the online cores.
 */
#include "archive/archive_threads.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>

#include "platform/limits.h"
#include "platform/settings.h"

namespace ltc {
namespace {

constexpr char kGroup[] = "archive";
constexpr char kKey[] = "Threads";

std::atomic<unsigned> chosen{0};

unsigned OnlineCores() {
  const long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n < 1 ? 1u : static_cast<unsigned>(std::min<long>(n, kMaxArchiveThreads));
}

}  // namespace

unsigned ParseArchiveThreads(const char* text) {
  if (!text) return 0;
  const char* end = text + std::strlen(text);
  unsigned n = 0;
  // from_chars skips no spaces and takes no plus sign, and ptr must reach the end: "4" gives 4,
  // while " 4", "4x" and an overflowing number give 0.
  const auto [ptr, ec] = std::from_chars(text, end, n);
  return ec == std::errc() && ptr == end && n >= 1 && n <= kMaxArchiveThreads ? n : 0;
}

unsigned ArchiveThreads() {
  if (const unsigned n = chosen.load()) return n;
  if (const std::optional<std::string> stored = ReadSetting(kGroup, kKey))
    if (const unsigned n = ParseArchiveThreads(stored->c_str())) return n;
  return OnlineCores();
}

unsigned ThreadsForBytes(unsigned threads, std::uint64_t bytes) {
  // Rounded up by the remainder, since adding to bytes first could overflow: one block plus a byte
  // makes 2.
  const std::uint64_t blocks = std::max<std::uint64_t>(1, bytes / kDeflateBlockBytes + (bytes % kDeflateBlockBytes != 0));
  return static_cast<unsigned>(std::min<std::uint64_t>(std::max(threads, 1u), blocks));
}

void SetArchiveThreadCount(unsigned threads) { chosen.store(std::min(threads, kMaxArchiveThreads)); }

}  // namespace ltc
