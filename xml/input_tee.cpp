/*
 * Hands bytes from a producing thread to a consuming one through a queue of chunks. Put blocks
 * while the queue is full and Take while it is empty. One mutex guards the state, and both sides
 * wait on one condition variable.
 */
#include "xml/input_tee.h"

#include <algorithm>
#include <cstring>

namespace ltc {

void InputTee::Put(const char* data, std::size_t size) {
  // An empty chunk alone in the queue would make Take return 0, which means the end.
  if (size == 0) return;
  std::unique_lock<std::mutex> lock(mutex_);
  // The bound is tested before adding, so the queue can exceed it by up to one chunk.
  if (!stopped_ && queued_ >= maxLag_) {
    ++waiting_;
    changed_.wait(lock, [&] { return stopped_ || queued_ < maxLag_; });
    --waiting_;
  }
  if (stopped_ || closed_) return;
  chunks_.emplace_back(data, size);
  queued_ += size;
  // Only a reader that waits is woken: most puts find none.
  if (waiting_ > 0) changed_.notify_all();
}

void InputTee::Close(bool complete) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (closed_) return;
  closed_ = true;
  complete_ = complete;
  changed_.notify_all();
}

bool InputTee::closed() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return closed_;
}

long InputTee::Take(char* data, std::size_t size) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (chunks_.empty() && !closed_) {
    ++waiting_;
    changed_.wait(lock, [&] { return !chunks_.empty() || closed_; });
    --waiting_;
  }
  // Bytes queued before Close are still delivered before the 0 or -1.
  if (chunks_.empty()) return complete_ ? 0 : -1;
  std::size_t given = 0;
  while (given < size && !chunks_.empty()) {
    const std::string& front = chunks_.front();
    const std::size_t n = std::min(size - given, front.size() - taken_);
    std::memcpy(data + given, front.data() + taken_, n);
    given += n;
    taken_ += n;
    if (taken_ == front.size()) {
      chunks_.pop_front();
      taken_ = 0;
    }
  }
  // Put can be waiting for room only if the queue was full.
  const bool wasFull = queued_ >= maxLag_;
  queued_ -= given;
  if (wasFull && waiting_ > 0) changed_.notify_all();
  return static_cast<long>(given);
}

void InputTee::StopTaking() {
  const std::lock_guard<std::mutex> lock(mutex_);
  stopped_ = true;
  chunks_.clear();
  taken_ = queued_ = 0;
  changed_.notify_all();
}

}  // namespace ltc
