#pragma once
// A fixed number of worker threads that run jobs in the order they were handed in.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ltc {

class WorkerPool {
 public:
  // Threads are started as jobs arrive, at most |threads| of them.
  explicit WorkerPool(unsigned threads) : limit_(threads) {}
  // Drops the jobs not yet started and waits for the running ones.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Jobs start in submission order: a job never waits on one handed in after it.
  void Submit(std::function<void()> job);

 private:
  void Run();
  const unsigned limit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  unsigned idle_ = 0;
  bool stopping_ = false;
};

}  // namespace ltc
