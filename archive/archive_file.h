#pragma once
// The archive's byte level: little-endian words, and the running position check
// that stands between the sections. A check adds the offset at which it stands
// to the running value, modulo 2^32, and stores the sum.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "archive/background_writer.h"
#include "archive/byte_sink.h"
#include "platform/early_writeback.h"
#include "platform/temp_file.h"

namespace ltc {

// Writes an archive front to back; counts its own position. Writes are gathered
// into buffers of kArchiveWriteBytes and made by position (pwrite) on the
// stream's descriptor, which is never written through the stream itself; Flush
// before the file is closed. Every write reports failure (a write made in the
// background, at the next hand-over or Flush); a patch of bytes still gathered
// costs no system call.
class ArchiveOutput : public ByteSink {
 public:
  // |fileSystemPath| names the file in the failure detail of a failed write.
  // |background|: full buffers are written by a thread of their own
  // (kArchiveWriteBuffers of them in flight) while the caller goes on.
  explicit ArchiveOutput(std::FILE* file, std::string fileSystemPath = {}, bool background = false);

  bool Write(const std::uint8_t* data, std::size_t size) override;
  std::span<std::uint8_t> Room() override;
  bool Wrote(std::size_t size) override;
  bool U8(std::uint8_t value) { return Write(&value, 1); }
  bool U32(std::uint32_t value);
  bool Bytes(const std::string& bytes) {
    return Write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  // Starts the running check at |seed| (no bytes written).
  void Seed(std::uint32_t seed) { check_ = seed; }
  bool Check();
  // Overwrites bytes already written at |offset|.
  bool Patch(std::uint64_t offset, const std::uint8_t* data, std::size_t size);
  bool PatchU32(std::uint64_t offset, std::uint32_t value);
  // Writes what is gathered to the file.
  bool Flush();

  std::uint64_t position() const { return position_; }

  // Copies |count| bytes of |in| from its position to the end of this file in the
  // kernel (no copy through this process), then stands after them in both; false
  // when the kernel cannot copy between the two (nothing is written then) or a
  // copy fails part way (the output is unusable).
  bool CopyInKernel(class ArchiveInput& in, std::uint64_t count, bool* unsupported);

 private:
  // Writes |size| bytes at the file's |offset|; false, noted, when it cannot.
  bool WriteAt(const std::uint8_t* data, std::size_t size, std::uint64_t offset);
  // Passes on what is gathered (to the background writer, or written now) and
  // begins a new buffer at the position.
  bool HandOver();
  // False, noted with the background writer's reason, when |ok| is.
  bool Noted(bool ok);

  const int fd_;
  std::string path_;
  std::uint64_t position_ = 0;
  std::uint32_t check_ = 0;
  std::unique_ptr<std::uint8_t[]> own_;  // the buffer, without a background writer
  std::optional<BackgroundWriter> writer_;
  std::span<std::uint8_t> buffer_;       // kArchiveWriteBytes, being filled
  std::uint64_t bufferStart_ = 0;        // the file offset of buffer_[0]
  std::size_t buffered_ = 0;
  EarlyWriteback writeback_;  // the archive is synced before it replaces anything
};

// Reads an archive with the size of the file known, so that no count or length
// is believed beyond what the file can hold. Reads are positioned (pread) through
// a buffer of its own (a read shorter than kArchiveReadBytes is made whole pages):
// a seek costs no system call, and Reader() gives another reader of the same open
// file for another thread.
class ArchiveInput {
 public:
  // Nothing when |fileSystemPath| cannot be opened or is not a regular file.
  static std::optional<ArchiveInput> Open(const std::string& fileSystemPath);
  // The same for the library's CP932 |path|; nothing also for a null or empty one.
  static std::optional<ArchiveInput> OpenPath(const char* path);
  // Another reader of the same open file, at its start, with a position and
  // buffer of its own (no file is opened).
  ArchiveInput Reader() const { return ArchiveInput(file_, size_); }
  // The archive |kept| holds open (see Keep) while |fileSystemPath| still names
  // that very file (the same device and inode); otherwise Open of the path, as
  // if nothing were kept.
  static std::optional<ArchiveInput> OpenKept(const UniqueFile& kept, const std::string& fileSystemPath);
  // A handle of its own on this archive's file, for OpenKept (null when the system refuses one).
  UniqueFile Keep() const;

  bool Read(void* data, std::size_t size);
  bool U8(std::uint8_t& value) { return Read(&value, 1); }
  bool U32(std::uint32_t& value);
  bool Text(std::string& text, std::size_t size);
  bool Skip(std::uint64_t size);
  bool Seek(std::uint64_t offset);
  void Seed(std::uint32_t seed) { check_ = seed; }
  // Reads a position check and compares it with the running value.
  bool Check();

  std::uint64_t position() const { return position_; }
  std::uint64_t size() const { return size_; }
  int descriptor() const { return file_->fd; }
  std::uint64_t remaining() const { return position_ <= size_ ? size_ - position_ : 0; }

 private:
  struct OpenFile {
    explicit OpenFile(int descriptor) : fd(descriptor) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile();
    const int fd;
  };
  ArchiveInput(std::shared_ptr<const OpenFile> file, std::uint64_t size) : file_(std::move(file)), size_(size) {}
  // The reader of the open descriptor |fd|, which it then owns; nothing (|fd| closed) for no regular file.
  static std::optional<ArchiveInput> FromDescriptor(int fd);
  // Reads |size| bytes at |offset| straight from the file.
  bool ReadAt(std::uint8_t* data, std::size_t size, std::uint64_t offset) const;

  std::shared_ptr<const OpenFile> file_;
  std::uint64_t size_;
  std::uint64_t position_ = 0;
  std::uint32_t check_ = 0;
  std::unique_ptr<std::uint8_t[]> buffer_;  // kArchiveReadBytes, made at the first buffered read
  std::uint64_t bufferStart_ = 0;           // the file offset of buffer_[0]
  std::size_t buffered_ = 0;                // bytes of buffer_ that hold the file's
};

}  // namespace ltc
