#include "archive/threaded_sink.h"

#include <algorithm>
#include <optional>

#include "archive/thread_start.h"
#include "platform/limits.h"

namespace ltc {
namespace {

// Allocated by the thread that makes the stage, so that the stage's own thread
// never allocates (and never meets an allocation failure).
std::vector<std::unique_ptr<std::uint8_t[]>> MakeBuffers() {
  std::vector<std::unique_ptr<std::uint8_t[]>> buffers;
  buffers.reserve(kStageBuffers);
  for (std::size_t i = 0; i < kStageBuffers; ++i)
    buffers.push_back(std::unique_ptr<std::uint8_t[]>(new std::uint8_t[kStageBufferBytes]));
  return buffers;
}

// Every buffer but the first, which Write fills first.
std::deque<std::size_t> FreeBuffers() {
  std::deque<std::size_t> free;
  for (std::size_t i = 1; i < kStageBuffers; ++i) free.push_back(i);
  return free;
}

}  // namespace

ThreadedSink::ThreadedSink(ByteSink& next)
    : next_(next), buffers_(MakeBuffers()), used_(kStageBuffers, 0), filling_(0), free_(FreeBuffers()) {
  int error = 0;
  if (std::optional<std::thread> thread = StartThread([this] { Run(); }, error)) thread_ = std::move(*thread);
}

ThreadedSink::~ThreadedSink() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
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
    bool written = skip;
    try {
      written = written || next_.Write(buffers_[k].get(), used_[k]);
    } catch (...) {
      written = false;  // a later stage without memory is a refused write
    }
    lock.lock();
    passing_ = false;
    if (!written) failed_ = true;
    free_.push_back(k);
    changed_.notify_all();
  }
}

// Queues the buffer being filled and takes a free one; without a thread, passes it on now.
bool ThreadedSink::HandOff() {
  if (!thread_.joinable()) {
    if (!failed_ && used_[filling_] > 0 && !next_.Write(buffers_[filling_].get(), used_[filling_])) failed_ = true;
    used_[filling_] = 0;
    return !failed_;
  }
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

bool ThreadedSink::Write(const std::uint8_t* data, std::size_t size) { return WriteThroughRoom(data, size); }

std::span<std::uint8_t> ThreadedSink::Room() {
  return {buffers_[filling_].get() + used_[filling_], kStageBufferBytes - used_[filling_]};
}

bool ThreadedSink::Wrote(std::size_t size) {
  used_[filling_] += size;
  return used_[filling_] < kStageBufferBytes || HandOff();
}

bool ThreadedSink::Finish() {
  if (!HandOff()) return false;
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return full_.empty() && !passing_; });
  return !failed_;
}

}  // namespace ltc
