/*
 * Opens or creates the lock file, waits in flock, and ties the lock to a descriptor that one
 * FileLock owns until its destructor closes it.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/failure_detail.h"

namespace ltc {
namespace {
constexpr mode_t kLockFileMode = 0600;
}  // namespace

std::optional<FileLock> FileLock::Acquire(const std::string& lockPath) {
  const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kLockFileMode);
  if (fd < 0) {
    NoteFileFailure(lockPath, errno);
    return std::nullopt;
  }
  int locked;
  // A signal handler can interrupt the wait, which then starts again; another error ends it.
  do {
    locked = flock(fd, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    NoteFileFailure(lockPath, errno);
    close(fd);
    return std::nullopt;
  }
  return FileLock(fd);
}

// The -1 keeps the source's destructor from closing the descriptor now held here.
FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

FileLock::~FileLock() {
  if (fd_ >= 0) close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace ltc
