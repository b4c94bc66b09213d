#pragma once
// A restore that stops before the disk it writes to runs out of room.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>

#include "archive/byte_sink.h"

namespace ltc {

// The room the files of one extraction may still take, shared by all of them
// and by the threads that write them: the file system's free space is looked at
// before the first write and once every kFreeSpaceStepBytes written in all, and
// a write that would leave less than kFreeSpaceReserveBytes free until the next
// look is refused, and so is every write after it.
class FreeSpaceBudget {
 public:
  // True when |size| more bytes may go to the file system of |fd|.
  bool Take(int fd, std::size_t size);

 private:
  std::mutex mutex_;
  std::uint64_t room_ = 0;  // bytes that may be written before the next look
  bool low_ = false;
};

// Passes bytes on to the file |fd| writes through |next| while |budget| has
// room for them; refused writes give kFreeSpaceLow as their reason.
class FreeSpaceWatch : public ByteSink {
 public:
  FreeSpaceWatch(ByteSink& next, int fd, FreeSpaceBudget& budget) : next_(next), fd_(fd), budget_(budget) {}
  bool Write(const std::uint8_t* data, std::size_t size) override;
  std::string_view Refusal() const override;

 private:
  ByteSink& next_;
  int fd_;
  FreeSpaceBudget& budget_;
  bool low_ = false;
};

}  // namespace ltc
