#pragma once
// The disk writes of a file that is written front to back and synced once
// complete, started a step at a time as it is written, so that the closing sync
// waits for the last step rather than for the whole file.
#include <cstdint>
#include <cstdio>

#include "platform/limits.h"

namespace ltc {

class EarlyWriteback {
 public:
  // Tells that |written| bytes of |file| have been handed to its stream; every
  // kWritebackStepBytes it asks the kernel to start writing them to the disk.
  // Advisory: nothing fails, and errno stays as it was.
  void Written(std::FILE* file, std::uint64_t written) {
    if (written >= next_) Start(fileno(file), written);
  }
  // The same for bytes written to the descriptor |fd|.
  void Written(int fd, std::uint64_t written) {
    if (written >= next_) Start(fd, written);
  }

 private:
  void Start(int fd, std::uint64_t written);
  std::uint64_t from_ = 0;  // where the next request starts
  std::uint64_t last_ = 0;  // |written| at the last request
  std::uint64_t next_ = kWritebackStepBytes;  // |written| that makes the next request
};

}  // namespace ltc
