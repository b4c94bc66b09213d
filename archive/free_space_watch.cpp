#include "archive/free_space_watch.h"

#include <algorithm>

#include "archive/archive_failure.h"
#include "platform/file_system_probe.h"
#include "platform/limits.h"

namespace ltc {

bool FreeSpaceBudget::Take(int fd, std::size_t size) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (low_) return false;
  if (size > room_) {
    const std::uint64_t step = std::max<std::uint64_t>(kFreeSpaceStepBytes, size);
    // A file system that does not say how much room it has is written as it comes.
    const std::optional<std::uint64_t> free = FreeBytes(fd);
    if (free && *free < kFreeSpaceReserveBytes + step) {
      low_ = true;
      return false;
    }
    room_ = step;
  }
  room_ -= size;
  return true;
}

bool FreeSpaceWatch::Write(const std::uint8_t* data, std::size_t size) {
  if (low_) return false;
  if (!budget_.Take(fd_, size)) {
    low_ = true;
    return false;
  }
  return next_.Write(data, size);
}

std::string_view FreeSpaceWatch::Refusal() const {
  return low_ ? archive_reason::kFreeSpaceLow : std::string_view();
}

}  // namespace ltc
