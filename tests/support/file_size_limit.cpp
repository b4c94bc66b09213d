#include "file_size_limit.h"

#include <stdexcept>

namespace ltc::test {

ScopedFileSizeLimit::ScopedFileSizeLimit(std::size_t bytes) {
  // Past the limit the kernel sends SIGXFSZ; ignored, the write fails with EFBIG instead.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  if (sigaction(SIGXFSZ, &ignore, &oldAction_) != 0 || getrlimit(RLIMIT_FSIZE, &old_) != 0)
    throw std::runtime_error("cannot limit the file size");
  rlimit limit = old_;
  limit.rlim_cur = bytes;
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("cannot limit the file size");
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &old_);
  sigaction(SIGXFSZ, &oldAction_, nullptr);
}

}  // namespace ltc::test
