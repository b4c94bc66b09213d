/*
 * Writes filled buffers to a file descriptor at given offsets, from a thread started at the first
 * hand-off. A fixed set of buffers circulates: Take lends one from free_, Hand queues it in
 * pending_, and Run writes it and puts it back. The mutex guards both lists and the flags, and is
 * released during writes. The first error is kept and stops later writes; Wait reports it.
 */
#include "archive/background_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "archive/thread_start.h"

namespace ltc {

BackgroundWriter::BackgroundWriter(int fd, std::size_t buffers, std::size_t bufferBytes)
    : fd_(fd), bufferBytes_(bufferBytes) {
  for (std::size_t i = 0; i < std::max<std::size_t>(buffers, 2); ++i) {
    storage_.push_back(std::make_unique<std::uint8_t[]>(bufferBytes));
    free_.push_back(storage_.back().get());
  }
}

BackgroundWriter::~BackgroundWriter() {
  {
    // Run leaves at once on this flag, so buffers still queued are dropped; Wait must come first
    // if they are to reach the file.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_) thread_->join();
}

std::span<std::uint8_t> BackgroundWriter::Take() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !free_.empty(); });
  std::uint8_t* buffer = free_.back();
  free_.pop_back();
  return {buffer, bufferBytes_};
}

int WriteAllAt(int fd, const std::uint8_t* data, std::size_t size, std::uint64_t offset) {
  while (size > 0) {
    const ssize_t n = pwrite(fd, data, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    // A pwrite of 0 bytes sets no errno, so it is reported as ENOSPC rather than retried forever.
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += static_cast<std::uint64_t>(n);
  }
  return 0;
}

int BackgroundWriter::WriteNow(const Pending& p) {
  if (const int error = WriteAllAt(fd_, p.data, p.size, p.offset)) return error;
  writeback_.Written(fd_, p.offset + p.size);
  return 0;
}

bool BackgroundWriter::Hand(std::span<std::uint8_t> buffer, std::size_t size, std::uint64_t offset) {
  const Pending p{buffer.data(), std::min(size, buffer.size()), offset};
  {
    std::unique_lock lock(mutex_);
    if (error_ != 0) {
      free_.push_back(p.data);
      return false;
    }
    if (!refused_) {
      // Queued before the thread starts, so its first check finds work; if the start is refused,
      // the entry is taken back below.
      pending_.push_back(p);
      if (!thread_) {
        int error = 0;
        lock.unlock();
        std::optional<std::thread> started = StartThread([this] { Run(); }, error);
        lock.lock();
        thread_ = std::move(started);
        refused_ = !thread_;
      }
      if (!refused_) {
        changed_.notify_all();
        return true;
      }
      pending_.pop_back();
    }
  }
  // No thread: written now, by the caller.
  const int error = WriteNow(p);
  const std::lock_guard lock(mutex_);
  free_.push_back(p.data);
  if (error != 0) error_ = error;
  return error == 0;
}

int BackgroundWriter::Wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return pending_.empty() && !writing_; });
  return error_;
}

void BackgroundWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
    if (stopping_) return;
    const Pending p = pending_.front();
    pending_.pop_front();
    int error = error_;
    if (error == 0) {
      // p has left pending_ but is not yet written; without this flag Wait could return too early.
      writing_ = true;
      lock.unlock();
      error = WriteNow(p);
      lock.lock();
      writing_ = false;
      if (error_ == 0) error_ = error;
    }
    free_.push_back(p.data);
    changed_.notify_all();
  }
}

}  // namespace ltc
