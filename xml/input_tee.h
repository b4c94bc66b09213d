#pragma once
// The bytes one reader takes from a stream, handed on in the same order to a
// second reader on another thread: two parses of one input, the input read once.
// The first reader waits while the second is more than a bound behind it, so
// that what is held stays small however long the input is.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

namespace ltc {

// How far the second reader may fall behind the first.
inline constexpr std::size_t kTeeLagBytes = 4u << 20;

class InputTee {
 public:
  explicit InputTee(std::size_t maxLag = kTeeLagBytes) : maxLag_(maxLag) {}
  InputTee(const InputTee&) = delete;
  InputTee& operator=(const InputTee&) = delete;

  // The first reader's next |size| bytes; waits while the second reader is
  // |maxLag| or more behind. Dropped once the second reader has stopped.
  void Put(const char* data, std::size_t size);
  // No more bytes will come: |complete| when the first reader took the whole
  // input, false when it stopped before its end. Only the first call counts.
  void Close(bool complete);
  bool closed() const;

  // The second reader's read: up to |size| bytes into |data|, waiting for them;
  // 0 at the end of a complete input, -1 when the first reader stopped early.
  long Take(char* data, std::size_t size);
  // The second reader takes no more: the first one no longer waits for it.
  void StopTaking();

 private:
  const std::size_t maxLag_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> chunks_;
  std::size_t taken_ = 0;   // of the front chunk
  std::size_t queued_ = 0;  // bytes put and not yet taken
  int waiting_ = 0;         // readers waiting on |changed_|
  bool closed_ = false, complete_ = false, stopped_ = false;
};

}  // namespace ltc
