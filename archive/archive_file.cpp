/*
 * Moves archive bytes between memory and a file by position. The output gathers short writes in a
 * buffer and, after each successful call, keeps bufferStart_ + buffered_ equal to position_; Patch
 * and CopyInKernel rely on that. The input serves short reads from a buffer that outlives seeks
 * and tests lengths against the file size taken at opening. On both sides a position check depends
 * on the offset of its word and on the checks before it, so sections are read in the order they
 * were written.
 */
#include "archive/archive_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "archive/little_endian.h"
#include "platform/failure_detail.h"
#include "platform/file_paths.h"
#include "platform/limits.h"

namespace ltc {

ArchiveOutput::ArchiveOutput(std::FILE* file, std::string fileSystemPath, bool background)
    : fd_(fileno(file)), path_(std::move(fileSystemPath)) {
  // With a writer, buffer_ comes from Take and is exchanged at each hand-over; without one, own_
  // is filled again after it is written.
  if (background) {
    buffer_ = writer_.emplace(fd_, kArchiveWriteBuffers, kArchiveWriteBytes).Take();
  } else {
    own_ = std::make_unique<std::uint8_t[]>(kArchiveWriteBytes);
    buffer_ = {own_.get(), kArchiveWriteBytes};
  }
}

bool ArchiveOutput::WriteAt(const std::uint8_t* data, std::size_t size, std::uint64_t offset) {
  const int error = WriteAllAt(fd_, data, size, offset);
  if (error != 0) NoteFileFailure(path_, error);
  return error == 0;
}

// Takes the error from writer_, so it may be called only with a background writer; a failure
// without an error number is noted as EIO.
bool ArchiveOutput::Noted(bool ok) {
  if (ok) return true;
  const int error = writer_->Wait();
  NoteFileFailure(path_, error != 0 ? error : EIO);
  return false;
}

bool ArchiveOutput::HandOver() {
  if (buffered_ > 0) {
    if (writer_) {
      if (!Noted(writer_->Hand(buffer_, buffered_, bufferStart_))) return false;
      buffer_ = writer_->Take();
    } else {
      if (!WriteAt(buffer_.data(), buffered_, bufferStart_)) return false;
      writeback_.Written(fd_, position_);
    }
  }
  bufferStart_ = position_;
  buffered_ = 0;
  return true;
}

bool ArchiveOutput::Flush() {
  if (!HandOver()) return false;
  return !writer_ || Noted(writer_->Wait() == 0);
}

bool ArchiveOutput::Write(const std::uint8_t* data, std::size_t size) {
  // buffered_ stays within kArchiveWriteBytes, so the subtraction cannot wrap.
  if (size > kArchiveWriteBytes - buffered_ && !HandOver()) return false;
  if (size >= kArchiveWriteBytes) {  // a long write goes straight to the file
    if (!Flush() || !WriteAt(data, size, position_)) return false;
    position_ += size;
    bufferStart_ = position_;
    writeback_.Written(fd_, position_);
    return true;
  }
  // memcpy may not be given a null pointer even for zero bytes, and an empty caller may pass one.
  if (size > 0) std::memcpy(buffer_.data() + buffered_, data, size);
  buffered_ += size;
  position_ += size;
  return true;
}

// An empty span means the hand-over failed, since a full buffer is passed on first. The caller
// fills the front of the span, then tells Wrote how much, before any other write.
std::span<std::uint8_t> ArchiveOutput::Room() {
  if (buffered_ == kArchiveWriteBytes && !HandOver()) return {};
  return buffer_.subspan(buffered_);
}

bool ArchiveOutput::Wrote(std::size_t size) {
  if (size > kArchiveWriteBytes - buffered_) return false;
  buffered_ += size;
  position_ += size;
  return true;
}

bool ArchiveOutput::CopyInKernel(ArchiveInput& in, std::uint64_t count, bool* unsupported) {
  *unsupported = false;
  // The gathered bytes stand before the copied ones, so they go out first. Flush also leaves
  // buffered_ at 0, so the end of the copy can become bufferStart_ too.
  if (count > in.remaining() || !Flush()) return false;
  loff_t from = static_cast<loff_t>(in.position()), to = static_cast<loff_t>(position_);
  const std::uint64_t start = position_;
  while (count > 0) {
    // The kernel may copy less than asked and advances both offsets itself. A result of 0 means
    // the source ended before its known size; it is noted as EIO.
    const ssize_t n = copy_file_range(in.descriptor(), &from, fd_, &to, count, 0);
    if (n <= 0) {
      // Nothing copied yet and the kernel cannot do it here: the caller copies itself.
      *unsupported = n < 0 && to == static_cast<loff_t>(start) &&
                     (errno == ENOSYS || errno == EXDEV || errno == EINVAL || errno == EOPNOTSUPP);
      if (!*unsupported) NoteFileFailure(path_, n < 0 ? errno : EIO);
      return false;
    }
    count -= static_cast<std::uint64_t>(n);
  }
  position_ = bufferStart_ = static_cast<std::uint64_t>(to);
  // The copied pages go to the disk now, beside the next copy, not all at the closing sync.
  sync_file_range(fd_, static_cast<off_t>(start), static_cast<off_t>(position_ - start), SYNC_FILE_RANGE_WRITE);
  return in.Seek(static_cast<std::uint64_t>(from));
}

bool ArchiveOutput::U32(std::uint32_t value) {
  std::uint8_t b[4];
  StoreLe32(b, value);
  return Write(b, 4);
}

bool ArchiveOutput::Check() {
  // Added before U32 moves the position: with seed 7, a check at offset 16 stores 23, and the next
  // one at 40 stores 63.
  check_ += static_cast<std::uint32_t>(position_);
  return U32(check_);
}

bool ArchiveOutput::Patch(std::uint64_t offset, const std::uint8_t* data, std::size_t size) {
  // Only bytes already written can be patched; subtracting keeps a large size from overflowing a
  // sum.
  if (offset > position_ || size > position_ - offset) return false;
  if (offset >= bufferStart_) {  // still gathered
    std::memcpy(buffer_.data() + (offset - bufferStart_), data, size);
    return true;
  }
  // Written already, wholly or in part: the file first (once the writes before are made), then what is gathered.
  const std::size_t inFile = static_cast<std::size_t>(std::min<std::uint64_t>(size, bufferStart_ - offset));
  if (writer_ && !Noted(writer_->Wait() == 0)) return false;
  if (!WriteAt(data, inFile, offset)) return false;
  // With bufferStart_ at 1000, a patch of 4 bytes at 998 puts 2 in the file and 2 at the front of
  // the buffer.
  if (inFile < size) std::memcpy(buffer_.data(), data + inFile, size - inFile);
  return true;
}

bool ArchiveOutput::PatchU32(std::uint64_t offset, std::uint32_t value) {
  std::uint8_t b[4];
  StoreLe32(b, value);
  return Patch(offset, b, 4);
}

std::optional<ArchiveInput> ArchiveInput::OpenPath(const char* path) {
  const std::optional<std::string> fileSystemPath = ToFileSystemPath(path ? path : "");
  if (!fileSystemPath || fileSystemPath->empty()) return std::nullopt;
  return Open(*fileSystemPath);
}

ArchiveInput::OpenFile::~OpenFile() { close(fd); }

std::optional<ArchiveInput> ArchiveInput::FromDescriptor(int fd) {
  // Owned before the first test, so that a refusal below closes fd.
  auto file = std::make_shared<const OpenFile>(fd);
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return ArchiveInput(std::move(file), static_cast<std::uint64_t>(st.st_size));
}

std::optional<ArchiveInput> ArchiveInput::Open(const std::string& fileSystemPath) {
  const int fd = open(fileSystemPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  return FromDescriptor(fd);
}

// A file put in the other's place has another inode, so the path is then opened afresh. The
// duplicate shares its file offset with |kept|, which does not matter to reads by position.
std::optional<ArchiveInput> ArchiveInput::OpenKept(const UniqueFile& kept, const std::string& fileSystemPath) {
  struct stat named {}, held {};
  if (kept && stat(fileSystemPath.c_str(), &named) == 0 && fstat(fileno(kept.get()), &held) == 0 &&
      named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
    const int fd = fcntl(fileno(kept.get()), F_DUPFD_CLOEXEC, 0);
    if (fd >= 0) return FromDescriptor(fd);
  }
  return Open(fileSystemPath);
}

UniqueFile ArchiveInput::Keep() const {
  const int fd = fcntl(file_->fd, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  std::FILE* f = fdopen(fd, "rb");
  // fdopen takes over fd only when it succeeds.
  if (!f) close(fd);
  return UniqueFile(f);
}

// pread may give fewer bytes than asked, so the rest is asked for again; a file that ends first is
// a failure, with |data| perhaps partly filled.
bool ArchiveInput::ReadAt(std::uint8_t* data, std::size_t size, std::uint64_t offset) const {
  while (size > 0) {
    const ssize_t n = pread(file_->fd, data, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

// Refuses a read past the end before anything moves. Otherwise it takes what the buffer holds,
// then reads a long remainder directly or refills for a short one.
bool ArchiveInput::Read(void* data, std::size_t size) {
  if (size > remaining()) return false;
  auto* out = static_cast<std::uint8_t*>(data);
  while (size > 0) {
    if (position_ >= bufferStart_ && position_ < bufferStart_ + buffered_) {
      const std::size_t at = static_cast<std::size_t>(position_ - bufferStart_);
      const std::size_t n = std::min(size, buffered_ - at);
      std::memcpy(out, buffer_.get() + at, n);
      out += n;
      size -= n;
      position_ += n;
      continue;
    }
    if (size >= kArchiveReadBytes) {  // a long read goes straight to the caller
      if (!ReadAt(out, size, position_)) return false;
      position_ += size;
      return true;
    }
    if (!buffer_) buffer_ = std::make_unique<std::uint8_t[]>(kArchiveReadBytes);
    // Emptied first: a failed fill may have overwritten part of the buffer, so nothing in it may
    // count as valid.
    buffered_ = 0;
    // As much as asked, in whole pages: a walk over record heads reads a page a
    // head, and a small record no more than itself.
    const std::size_t asked = (size + kArchiveReadPageBytes - 1) / kArchiveReadPageBytes * kArchiveReadPageBytes;
    // With pages of P bytes, a read of 1 byte fills P and one of P + 1 fills 2P, cut at the end of
    // the file. The cut cannot go below |size|, which was tested on entry.
    const std::size_t fill = static_cast<std::size_t>(std::min<std::uint64_t>(asked, remaining()));
    if (!ReadAt(buffer_.get(), fill, position_)) return false;
    bufferStart_ = position_;
    buffered_ = fill;
  }
  return true;
}

bool ArchiveInput::U32(std::uint32_t& value) {
  std::uint8_t b[4];
  if (!Read(b, 4)) return false;
  value = LoadLe32(b);
  return true;
}

bool ArchiveInput::Text(std::string& text, std::size_t size) {
  // Tested before the resize, so that a damaged length word cannot cause a huge allocation.
  if (size > remaining()) return false;
  text.resize(size);
  return Read(text.data(), size);
}

bool ArchiveInput::Skip(std::uint64_t size) { return size <= remaining() && Seek(position_ + size); }

// The end itself is a valid position. The buffer is kept, since Read tests whether it covers the
// new position.
bool ArchiveInput::Seek(std::uint64_t offset) {
  if (offset > size_) return false;
  position_ = offset;
  return true;
}

bool ArchiveInput::Check() {
  // Computed before U32 moves the position. A mismatch leaves the running value unchanged, but the
  // position after the word.
  const std::uint32_t expected = check_ + static_cast<std::uint32_t>(position_);
  std::uint32_t stored;
  if (!U32(stored) || stored != expected) return false;
  check_ = expected;
  return true;
}

}  // namespace ltc
