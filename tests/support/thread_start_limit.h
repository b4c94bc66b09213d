#pragma once
// Thread starts refused after |starts| more, for the life of the object.
#include "archive/thread_start.h"

namespace ltc::test {

class ThreadStartLimit {
 public:
  explicit ThreadStartLimit(int starts) { LimitThreadStarts(starts); }
  ~ThreadStartLimit() { LimitThreadStarts(-1); }
  ThreadStartLimit(const ThreadStartLimit&) = delete;
  ThreadStartLimit& operator=(const ThreadStartLimit&) = delete;
};

}  // namespace ltc::test
