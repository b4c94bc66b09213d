#pragma once
// Stages of a byte stream: each takes bytes and passes its output on to the next.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "platform/early_writeback.h"
#include "platform/failure_detail.h"

namespace ltc {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // False when the bytes could not be taken (the stream is then unusable).
  virtual bool Write(const std::uint8_t* data, std::size_t size) = 0;
  // A stage that gathers bytes into buffers of its own may lend the free part
  // of the one it fills, for the stage before it to write into directly and
  // pass on with Wrote instead of copying through Write; empty when it lends none.
  virtual std::span<std::uint8_t> Room() { return {}; }
  // Takes the first |size| bytes of the last Room as written; false as Write.
  virtual bool Wrote(std::size_t) { return false; }
  // Why the stage refused bytes, when it knows better than "cannot be written".
  virtual std::string_view Refusal() const { return {}; }

 protected:
  // Write for a stage that lends its buffers: the bytes are copied into Room and
  // taken with Wrote; false once no room is lent or Wrote fails.
  bool WriteThroughRoom(const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
      const std::span<std::uint8_t> room = Room();
      if (room.empty()) return false;
      const std::size_t n = std::min(size, room.size());
      std::memcpy(room.data(), data, n);
      data += n;
      size -= n;
      if (!Wrote(n)) return false;
    }
    return true;
  }
};

// The end of a stream: a stdio file, with the count of bytes written to it. A
// failed write is noted with the system's reason (the file's owner names it).
class FileSink : public ByteSink {
 public:
  explicit FileSink(std::FILE* file) : file_(file) {}
  bool Write(const std::uint8_t* data, std::size_t size) override {
    if (std::fwrite(data, 1, size, file_) != size) {
      NoteFileFailure({}, errno);
      return false;
    }
    written_ += size;
    return true;
  }
  std::uint64_t written() const { return written_; }

 protected:
  std::FILE* file() const { return file_; }

 private:
  std::FILE* file_;
  std::uint64_t written_ = 0;
};

// A FileSink for a file that is synced once it is complete (a ReplacingFile):
// its disk writes start while it is written.
class SyncedFileSink : public FileSink {
 public:
  using FileSink::FileSink;
  bool Write(const std::uint8_t* data, std::size_t size) override {
    if (!FileSink::Write(data, size)) return false;
    writeback_.Written(file(), written());
    return true;
  }

 private:
  EarlyWriteback writeback_;
};

// The end of a stream: a file descriptor, written through a buffer of
// kDescriptorSinkBytes, for a file that is synced once it is complete: its disk
// writes start while it is written. A failed write is noted with the system's
// reason (the file's owner names it).
class DescriptorSink : public ByteSink {
 public:
  explicit DescriptorSink(int fd) : fd_(fd) {}
  bool Write(const std::uint8_t* data, std::size_t size) override;
  // Writes what the buffer holds; true when every byte reached the file.
  bool Flush();
  std::uint64_t written() const { return written_ + buffer_.size(); }

 private:
  bool WriteOut(const std::uint8_t* data, std::size_t size);
  int fd_;
  std::vector<std::uint8_t> buffer_;
  std::uint64_t written_ = 0;  // bytes that reached the file
  EarlyWriteback writeback_;
  bool failed_ = false;
};

// The end of a stream that keeps nothing: it only counts what it is given.
class CountingSink : public ByteSink {
 public:
  bool Write(const std::uint8_t*, std::size_t size) override {
    written_ += size;
    return true;
  }
  std::uint64_t written() const { return written_; }

 private:
  std::uint64_t written_ = 0;
};

// Passes bytes on while their total stays within |limit|; the first write that
// would pass it is refused, and nothing of it is passed on.
class LimitedSink : public ByteSink {
 public:
  LimitedSink(ByteSink& next, std::uint64_t limit) : next_(next), limit_(limit) {}
  bool Write(const std::uint8_t* data, std::size_t size) override {
    if (size > limit_ - passed_) {
      exceeded_ = true;
      return false;
    }
    passed_ += size;
    if (next_.Write(data, size)) return true;
    refused_ = true;
    return false;
  }
  bool exceeded() const { return exceeded_; }
  // True once the next stage refused bytes (the file could not take them).
  bool refused() const { return refused_; }
  std::uint64_t passed() const { return passed_; }

 private:
  ByteSink& next_;
  std::uint64_t limit_;
  std::uint64_t passed_ = 0;
  bool exceeded_ = false;
  bool refused_ = false;
};

}  // namespace ltc
