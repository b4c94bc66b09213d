#pragma once
// An advisory lock that several processes take in turn around a
// read-modify-write of one file (flock on a lock file of its own).
#include <optional>
#include <string>

namespace ltc {

class FileLock {
 public:
  // Waits for the exclusive lock on |lockPath| (a UTF-8 path), creating the
  // file owner-only when missing. Nothing, with the failure noted, when the file
  // cannot be opened or locked.
  static std::optional<FileLock> Acquire(const std::string& lockPath);
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&&) = delete;
  // Releases the lock; the lock file stays for the next taker.
  ~FileLock();

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace ltc
