/*
 * Gathers bytes in one buffer, runs the cipher over it in place and writes the result to the next
 * stage. Write flushes full buffers and Finish flushes the rest, so without Finish the tail is
 * lost.
 */
#include "archive/cipher_stream.h"

#include <algorithm>
#include <cstring>

#include "platform/limits.h"

namespace ltc {

CipherSink::CipherSink(const CBlowfish& cipher, ByteSink& next)
    : cipher_(cipher), next_(next), buffer_(kCipherChunkBytes) {}

bool CipherSink::Write(const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const std::size_t n = std::min(size, buffer_.size() - used_);
    std::memcpy(buffer_.data() + used_, data, n);
    used_ += n;
    data += n;
    size -= n;
    if (used_ == buffer_.size() && !Flush()) return false;
  }
  return true;
}

bool CipherSink::Finish() { return used_ == 0 || Flush(); }

bool EncryptingSink::Flush() {
  const std::uint32_t n = cipher_.EncryptBuffer(buffer_.data(), buffer_.data(), static_cast<std::uint32_t>(used_));
  used_ = 0;
  return next_.Write(buffer_.data(), n);
}

bool DecryptingSink::Flush() {
  const std::size_t k = used_;
  // With 13 bytes gathered, bytes 13 to 15 are zeroed, since DecryptBuffer reads two whole blocks
  // and the buffer may still hold older data.
  std::fill(buffer_.begin() + static_cast<std::ptrdiff_t>(k),
            buffer_.begin() + static_cast<std::ptrdiff_t>(WholeBlowfishBlocks(k)), 0);
  cipher_.DecryptBuffer(buffer_.data(), buffer_.data(), static_cast<std::uint32_t>(k));
  used_ = 0;
  std::size_t pass = k;
  if (limited_) {
    // With 10 bytes remaining and 16 gathered, 10 pass; later chunks pass none and still succeed.
    pass = static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, k));
    remaining_ -= pass;
  }
  return pass == 0 || next_.Write(buffer_.data(), pass);
}

}  // namespace ltc
