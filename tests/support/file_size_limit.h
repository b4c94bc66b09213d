#pragma once
// A full disk for one scope: writes that would make any file larger than
// |bytes| fail with EFBIG (the process's file-size limit; works as root too).
#include <sys/resource.h>

#include <csignal>
#include <cstddef>

namespace ltc::test {

class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(std::size_t bytes);
  ~ScopedFileSizeLimit();
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  rlimit old_{};
  struct sigaction oldAction_{};
};

}  // namespace ltc::test
