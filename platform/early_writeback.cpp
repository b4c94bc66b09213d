#include "platform/early_writeback.h"

#include <fcntl.h>

#include <cerrno>

namespace ltc {

void EarlyWriteback::Start(int fd, std::uint64_t written) {
  const int reason = errno;
  // To the end of the file: what the stream still buffers is taken by the next request,
  // which starts where this one's bytes had all reached the kernel (a step back).
  sync_file_range(fd, static_cast<off_t>(from_), 0, SYNC_FILE_RANGE_WRITE);
  from_ = last_;
  last_ = written;
  next_ = written + kWritebackStepBytes;
  errno = reason;
}

}  // namespace ltc
