#pragma once
// Progress of one archive operation in bytes, reported through the installed hook
// at most once per kProgressStepBytes.
#include <cstdint>

#include "platform/limits.h"
#include "platform/notify.h"

namespace ltc {

class ProgressMeter {
 public:
  explicit ProgressMeter(std::uint64_t total) : total_(total) {}

  // Each returns false once the caller has asked to stop.
  bool Start() { return Report(); }
  bool Advance(std::uint64_t bytes) {
    done_ += bytes;
    return done_ - reported_ < kProgressStepBytes || Report();
  }
  bool Finish() {
    done_ = total_;
    return Report();
  }
  bool cancelled() const { return cancelled_; }

 private:
  bool Report() {
    reported_ = done_;
    if (!cancelled_ && !ReportProgress(static_cast<std::int64_t>(done_), static_cast<std::int64_t>(total_)))
      cancelled_ = true;
    return !cancelled_;
  }
  std::uint64_t total_;
  std::uint64_t done_ = 0;
  std::uint64_t reported_ = 0;
  bool cancelled_ = false;
};

}  // namespace ltc
