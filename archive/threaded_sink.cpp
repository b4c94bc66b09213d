#include "archive/threaded_sink.h"

#include <algorithm>
#include <cstring>

#include "platform/limits.h"

namespace ltc {

ThreadedSink::ThreadedSink(ByteSink& next)
    : next_(next), buffers_(kStageBuffers), used_(kStageBuffers, 0), filling_(0), thread_([this] { Run(); }) {
  for (std::size_t i = 1; i < kStageBuffers; ++i) free_.push_back(i);
}

ThreadedSink::~ThreadedSink() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void ThreadedSink::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !full_.empty(); });
    if (stopping_) return;
    const std::size_t k = full_.front();
    full_.pop_front();
    passing_ = true;
    const bool skip = failed_;
    lock.unlock();
    const bool written = skip || next_.Write(buffers_[k].data(), used_[k]);
    lock.lock();
    passing_ = false;
    if (!written) failed_ = true;
    free_.push_back(k);
    changed_.notify_all();
  }
}

// Queues the buffer being filled and takes a free one.
bool ThreadedSink::HandOff() {
  std::unique_lock lock(mutex_);
  if (used_[filling_] > 0) {
    full_.push_back(filling_);
    changed_.notify_all();
    changed_.wait(lock, [this] { return failed_ || !free_.empty(); });
    if (failed_) return false;
    filling_ = free_.front();
    free_.pop_front();
    used_[filling_] = 0;
  }
  return !failed_;
}

bool ThreadedSink::Write(const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    std::vector<std::uint8_t>& buffer = buffers_[filling_];
    if (buffer.empty()) buffer.resize(kStageBufferBytes);
    const std::size_t n = std::min(size, buffer.size() - used_[filling_]);
    std::memcpy(buffer.data() + used_[filling_], data, n);
    used_[filling_] += n;
    data += n;
    size -= n;
    if (used_[filling_] == buffer.size() && !HandOff()) return false;
  }
  return true;
}

bool ThreadedSink::Finish() {
  if (!HandOff()) return false;
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return full_.empty() && !passing_; });
  return !failed_;
}

}  // namespace ltc
