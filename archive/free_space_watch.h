#pragma once
// A restore that stops before the disk it writes to runs out of room.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "archive/byte_sink.h"

namespace ltc {

// Passes bytes on to the file |fd| writes through |next| while its file system
// keeps room: before the first write and once every kFreeSpaceStepBytes, a write
// that would leave less than kFreeSpaceReserveBytes free until the next look is
// refused, with kFreeSpaceLow as its reason.
class FreeSpaceWatch : public ByteSink {
 public:
  FreeSpaceWatch(ByteSink& next, int fd) : next_(next), fd_(fd) {}
  bool Write(const std::uint8_t* data, std::size_t size) override;
  std::string_view Refusal() const override;

 private:
  ByteSink& next_;
  int fd_;
  std::uint64_t room_ = 0;  // bytes that may be written before the next look
  bool low_ = false;
};

}  // namespace ltc
