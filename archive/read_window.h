#pragma once
// An archive read ahead a window at a time: neighbouring small records come out
// of one read instead of a seek and a few reads each.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "archive/archive_file.h"

namespace ltc {

class ReadWindow {
 public:
  // Windows of |capacity| bytes of |in| (read by position: |in|'s own position stays).
  ReadWindow(const ArchiveInput& in, std::size_t capacity) : in_(in), capacity_(capacity) {}

  std::size_t capacity() const { return capacity_; }
  // The |size| bytes (at most the capacity) from |offset|: out of the window
  // when it holds them, else out of a new one read from |offset|. Nothing when
  // they lie beyond the file's end or cannot be read. Valid until the next call.
  std::optional<std::span<const std::uint8_t>> Bytes(std::uint64_t offset, std::size_t size);

 private:
  const ArchiveInput& in_;
  const std::size_t capacity_;
  std::vector<std::uint8_t> bytes_;
  std::uint64_t start_ = 0;
  std::size_t held_ = 0;
};

}  // namespace ltc
