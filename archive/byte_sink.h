#pragma once
// Stages of a byte stream: each takes bytes and passes its output on to the next.
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace ltc {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // False when the bytes could not be taken (the stream is then unusable).
  virtual bool Write(const std::uint8_t* data, std::size_t size) = 0;
};

// The end of a stream: a stdio file, with the count of bytes written to it.
class FileSink : public ByteSink {
 public:
  explicit FileSink(std::FILE* file) : file_(file) {}
  bool Write(const std::uint8_t* data, std::size_t size) override {
    if (std::fwrite(data, 1, size, file_) != size) return false;
    written_ += size;
    return true;
  }
  std::uint64_t written() const { return written_; }

 private:
  std::FILE* file_;
  std::uint64_t written_ = 0;
};

}  // namespace ltc
