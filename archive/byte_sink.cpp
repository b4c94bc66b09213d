/*
 * Gathers small writes in a buffer and sends large ones straight to the descriptor. The owner must
 * call Flush at the end, as destruction writes nothing; after a failed write, everything further
 * is refused.
 */
#include "archive/byte_sink.h"

#include <unistd.h>

#include "platform/limits.h"

namespace ltc {

bool DescriptorSink::WriteOut(const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      NoteFileFailure({}, n < 0 ? errno : EIO);
      failed_ = true;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
    written_ += static_cast<std::uint64_t>(n);
  }
  writeback_.Written(fd_, written_);
  return true;
}

bool DescriptorSink::Write(const std::uint8_t* data, std::size_t size) {
  if (failed_) return false;
  if (buffer_.size() + size > kDescriptorSinkBytes && !Flush()) return false;
  // The buffer is empty here, flushed above if it held anything, so going around it keeps the
  // bytes in order.
  if (size >= kDescriptorSinkBytes) return WriteOut(data, size);
  if (buffer_.capacity() == 0) buffer_.reserve(kDescriptorSinkBytes);
  buffer_.insert(buffer_.end(), data, data + size);
  return true;
}

bool DescriptorSink::Flush() {
  if (failed_) return false;
  const bool ok = WriteOut(buffer_.data(), buffer_.size());
  buffer_.clear();
  return ok;
}

}  // namespace ltc
