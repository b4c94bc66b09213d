/*
 * Serves small reads from a buffered window, refilled from the requested offset whenever a request
 * is not wholly inside it.
 */
#include "archive/read_window.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace ltc {

std::optional<std::span<const std::uint8_t>> ReadWindow::Bytes(std::uint64_t offset, std::size_t size) {
  // Subtracting only after |offset| is checked keeps a huge offset or size from wrapping round.
  if (size > capacity_ || offset > in_.size() || size > in_.size() - offset) return std::nullopt;
  if (offset < start_ || offset + size > start_ + held_) {
    bytes_.resize(capacity_);
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(capacity_, in_.size() - offset));
    std::size_t got = 0;
    while (got < want) {
      const ssize_t n = pread(in_.descriptor(), bytes_.data() + got, want - got, static_cast<off_t>(offset + got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    start_ = offset;
    held_ = got;
    // A short read fails only if it misses the requested bytes; the rest was read ahead.
    if (got < size) return std::nullopt;
  }
  return std::span<const std::uint8_t>(bytes_.data() + (offset - start_), size);
}

}  // namespace ltc
