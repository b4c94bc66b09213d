#pragma once
// An ordered job ring: a fixed ring of jobs that one thread, the caller, fills in
// turn and hands to the workers of a pool, which run the ring's work on them in
// any order; the caller passes the finished jobs on strictly in the order it
// handed them in. Memory is the ring's jobs, reused in turn, never the stream.
//
//   Next()    the job to fill; with every job in flight, the oldest is first
//             waited for and passed on (the caller's only wait while filling)
//   Submit()  hands the job being filled to the workers
//   Drain()   passes on every job in flight
//   Stop()    no worker touches a job after it
//
// Failure: a work that fails (or throws) fails its job, and a pass that answers
// false fails the ring; from then on Next answers null and Submit and Drain false,
// and no later job is passed on. The caller's owner ends the ring with Stop,
// which makes the workers skip the jobs not yet started and waits for the running
// ones, so that what the work uses may go after it; the destructor stops too.
//
// The ring never owns its pool: several rings may share one, since no job waits
// for another (a caller must not be one of the pool's workers).
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "archive/worker_pool.h"

namespace ltc {

template <class Job>
class JobRing {
 public:
  using Work = std::function<bool(Job&)>;  // on a worker; false fails the job
  using Pass = std::function<bool(Job&)>;  // on the caller, in order; false fails the ring

  JobRing(WorkerPool& pool, std::size_t jobs, Work work, Pass pass)
      : pool_(pool), work_(std::move(work)), pass_(std::move(pass)), jobs_(std::max<std::size_t>(jobs, 1)),
        state_(jobs_.size(), State::kFree) {}
  ~JobRing() { Stop(); }
  JobRing(const JobRing&) = delete;
  JobRing& operator=(const JobRing&) = delete;

  bool ok() const { return ok_; }
  // Jobs handed in and not yet passed on.
  std::size_t inFlight() const { return inFlight_; }
  std::size_t size() const { return jobs_.size(); }

  Job* Next() {
    if (ok_ && inFlight_ == jobs_.size()) ok_ = PassOldest();
    return ok_ ? &jobs_[filling_] : nullptr;
  }

  // The job handed in last (valid until Next wraps round to it); null before the first.
  Job* Last() { return submitted_ ? &jobs_[(filling_ + jobs_.size() - 1) % jobs_.size()] : nullptr; }

  bool Submit() {
    if (!ok_) return false;
    const std::size_t k = filling_;
    {
      const std::lock_guard lock(mutex_);
      state_[k] = State::kBusy;
    }
    try {
      pool_.Submit([this, k] { Run(k); });
    } catch (...) {
      // No memory to queue it: the job was never handed in.
      const std::lock_guard lock(mutex_);
      state_[k] = State::kFree;
      throw;
    }
    filling_ = (filling_ + 1) % jobs_.size();
    ++inFlight_;
    ++submitted_;
    return ok_;
  }

  bool Drain() {
    while (ok_ && inFlight_ > 0) ok_ = PassOldest();
    return ok_;
  }

  void Stop() {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    finished_.wait(lock, [this] { return std::find(state_.begin(), state_.end(), State::kBusy) == state_.end(); });
    std::fill(state_.begin(), state_.end(), State::kFree);
    inFlight_ = 0;
  }

 private:
  enum class State { kFree, kBusy, kDone, kFailed };

  // On a worker.
  void Run(std::size_t k) {
    bool skip;
    {
      const std::lock_guard lock(mutex_);
      skip = stopping_;
    }
    bool done = false;
    if (!skip) {
      try {
        done = work_(jobs_[k]);
      } catch (...) {
        done = false;  // no memory: the job fails
      }
    }
    // Told under the lock: once the caller sees the job finished, the ring may go.
    const std::lock_guard lock(mutex_);
    state_[k] = done ? State::kDone : State::kFailed;
    finished_.notify_all();
  }

  bool PassOldest() {
    const std::size_t k = (filling_ + jobs_.size() - inFlight_) % jobs_.size();
    bool done;
    {
      std::unique_lock lock(mutex_);
      finished_.wait(lock, [&] { return state_[k] != State::kBusy; });
      done = state_[k] == State::kDone;
      state_[k] = State::kFree;
    }
    --inFlight_;
    return done && pass_(jobs_[k]);
  }

  WorkerPool& pool_;
  const Work work_;
  const Pass pass_;
  std::vector<Job> jobs_;
  std::size_t filling_ = 0;   // the job Next gives
  std::size_t inFlight_ = 0;  // handed in, not yet passed on: the ones before |filling_|
  std::size_t submitted_ = 0;
  bool ok_ = true;

  std::mutex mutex_;  // guards |state_| and |stopping_|
  std::condition_variable finished_;
  std::vector<State> state_;
  bool stopping_ = false;
};

}  // namespace ltc
