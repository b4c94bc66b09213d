#pragma once
// A stream stage that hands what is written to the next stage on a thread of
// its own, through a fixed number of buffers.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "archive/byte_sink.h"

namespace ltc {

class ThreadedSink : public ByteSink {
 public:
  // When the system refuses the stage a thread, what is written goes on to
  // |next| at once, on the writer's thread.
  explicit ThreadedSink(ByteSink& next);
  // Stops the thread; what was not passed on yet is dropped.
  ~ThreadedSink() override;
  ThreadedSink(const ThreadedSink&) = delete;
  ThreadedSink& operator=(const ThreadedSink&) = delete;

  // False once the next stage has refused a write.
  bool Write(const std::uint8_t* data, std::size_t size) override;
  std::span<std::uint8_t> Room() override;
  bool Wrote(std::size_t size) override;
  // Passes on the rest and waits until the next stage has taken everything;
  // false when it refused any of it.
  bool Finish();

 private:
  bool HandOff();
  void Run();

  ByteSink& next_;
  std::vector<std::unique_ptr<std::uint8_t[]>> buffers_;  // kStageBufferBytes each, made up front
  std::vector<std::size_t> used_;
  std::size_t filling_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::size_t> free_, full_;
  bool passing_ = false;  // the thread is writing a buffer
  bool failed_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: started once everything else is there; none when refused
};

}  // namespace ltc
