#pragma once
// A fixed number of worker threads that run jobs in the order they were handed in.
// One pool may serve several job rings (job_ring.h) at once: no job waits for
// another, so they cannot block each other; every ring on a pool is stopped
// before the pool goes.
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
  explicit WorkerPool(unsigned threads);
  // Drops the jobs not yet started and waits for the running ones.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Jobs start in submission order: a job never waits on one handed in after it.
  // When the system refuses a thread, the pool goes on with the workers it has
  // and starts no more; with none at all, Submit runs the job itself, on the
  // caller's thread, before it returns.
  void Submit(std::function<void()> job);
  // Workers running now.
  unsigned workers();

 private:
  void Run();
  const unsigned limit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;  // room for |limit_| made up front: a started thread is always kept
  unsigned idle_ = 0;
  bool refused_ = false;  // the system refused a thread: no more are tried
  bool stopping_ = false;
};

}  // namespace ltc
