#pragma once
// Writes that overlap the work that makes them: buffers written at their
// offsets of one descriptor by a thread of its own, in the order handed over.
// The thread starts with the first hand-over; when the system refuses one,
// the caller makes each write itself as it hands it over.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "platform/early_writeback.h"

namespace ltc {

// Writes all |size| bytes of |data| at |offset| of |fd|, again after a signal:
// 0, or the system's errno (ENOSPC when the file takes nothing more).
int WriteAllAt(int fd, const std::uint8_t* data, std::size_t size, std::uint64_t offset);

class BackgroundWriter {
 public:
  // |buffers| buffers (at least 2) of |bufferBytes| each, for the descriptor |fd|.
  BackgroundWriter(int fd, std::size_t buffers, std::size_t bufferBytes);
  // Waits for the write being made; buffers not yet written are dropped.
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // A free buffer, waiting while every other one is handed over.
  std::span<std::uint8_t> Take();
  // Hands over the first |size| bytes of |buffer| (from Take) to be written at
  // |offset|. False, the buffer taken back, once a write has failed.
  bool Hand(std::span<std::uint8_t> buffer, std::size_t size, std::uint64_t offset);
  // Waits for every buffer handed over: 0, or the errno of the first write that failed.
  int Wait();

 private:
  struct Pending {
    std::uint8_t* data;
    std::size_t size;
    std::uint64_t offset;
  };
  void Run();
  // Writes |p| on this thread: 0 or the system's reason.
  int WriteNow(const Pending& p);

  const int fd_;
  const std::size_t bufferBytes_;
  std::vector<std::unique_ptr<std::uint8_t[]>> storage_;
  std::mutex mutex_;
  std::condition_variable changed_;  // a buffer was handed over or written
  std::vector<std::uint8_t*> free_;
  std::deque<Pending> pending_;
  bool writing_ = false;
  bool stopping_ = false;
  int error_ = 0;
  bool refused_ = false;  // no thread: the caller writes
  EarlyWriteback writeback_;  // on the writing thread
  std::optional<std::thread> thread_;  // last: joined before the rest goes
};

}  // namespace ltc
