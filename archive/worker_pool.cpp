/*
 * Submit queues a job and may grow the pool when queued jobs already occupy the idle workers.
 * Workers share the queue under one mutex, released while a job runs. The destructor joins them
 * all.
 */
#include "archive/worker_pool.h"

#include "archive/thread_start.h"

namespace ltc {

WorkerPool::WorkerPool(unsigned threads) : limit_(threads) { threads_.reserve(limit_); }

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkerPool::Submit(std::function<void()> job) {
  {
    const std::lock_guard lock(mutex_);
    // A notified worker counts as idle until it wakes, so with 1 idle and 1 already queued,
    // another thread is tried.
    if (idle_ <= jobs_.size() && threads_.size() < limit_ && !refused_) {
      int error = 0;
      if (std::optional<std::thread> t = StartThread([this] { Run(); }, error))
        threads_.push_back(std::move(*t));
      else
        refused_ = true;
    }
    if (!threads_.empty()) {
      jobs_.push_back(std::move(job));
      // A moved-from function is left in an unspecified state; emptying it makes the test below
      // reliable.
      job = nullptr;
    }
  }
  if (job) return job();  // no worker could be started: the caller's thread is the one
  wake_.notify_one();
}

unsigned WorkerPool::workers() {
  const std::lock_guard lock(mutex_);
  return static_cast<unsigned>(threads_.size());
}

void WorkerPool::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    --idle_;
    if (stopping_) return;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job();
    lock.lock();
  }
}

}  // namespace ltc
