/*
 * Packs one file into gzip or restores it, with two ways in each direction. A plain zlib
 * read-and-write loop serves a single thread, while PackFile and RestoringSink serve more; the two
 * entry points at the end choose by the thread count. Each way converts both names and opens the
 * source before it creates the target, so a source that cannot be opened leaves an existing target
 * as it was. A failed close of the target counts as a failure of the whole, because buffered bytes
 * may reach the file only then.
 */
#include "archive/compression.h"

#include <sys/stat.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "archive/archive_threads.h"
#include "archive/byte_sink.h"
#include "archive/gzip_format.h"
#include "archive/pack_file.h"
#include "archive/restoring_sink.h"
#include "archive/stream_pump.h"
#include "platform/file_paths.h"
#include "platform/limits.h"
#include "platform/temp_file.h"

namespace ltc {
namespace {

// Closes the stream on early returns. The main path releases the handle and calls gzclose itself,
// since a deleter has to drop the result.
struct GzCloser {
  void operator()(gzFile_s* f) const noexcept { if (f) gzclose(f); }
};
using UniqueGz = std::unique_ptr<gzFile_s, GzCloser>;

// Nothing for a null or empty path, so callers test that and a failed conversion in one go.
std::optional<std::string> FileSystemPath(const char* libraryPath) {
  if (!libraryPath || !*libraryPath) return std::nullopt;
  return ToFileSystemPath(libraryPath);
}

int Compress(const char* target, const char* source) {
  const auto sourcePath = FileSystemPath(source);
  const auto targetPath = FileSystemPath(target);
  if (!sourcePath || !targetPath) return 0;
  const UniqueFile in(std::fopen(sourcePath->c_str(), "rb"));
  if (!in) return 0;
  UniqueGz out(gzopen(targetPath->c_str(), "wb"));
  if (!out) return 0;

  char buffer[kGzipChunkBytes];
  bool written = true;
  for (;;) {
    const std::size_t k = std::fread(buffer, 1, sizeof buffer, in.get());
    if (k == 0) break;
    // At least one byte is passed here, so a result of 0 from gzwrite means an error, not an empty
    // write.
    if (gzwrite(out.get(), buffer, static_cast<unsigned>(k)) <= 0) {
      written = false;
      break;
    }
    // A short read is the end of the file or a read error; the return below tells them apart.
    if (k < sizeof buffer) break;
  }
  // The trailer is written by the close: its failure is a failed compression.
  const bool closed = gzclose(out.release()) == Z_OK;
  // A source of exactly two buffers needs a third fread, which returns 0 and sets the end-of-file
  // flag tested here.
  return written && closed && std::feof(in.get()) && !std::ferror(in.get()) ? 1 : 0;
}

int Uncompress(const char* target, const char* source) {
  const auto sourcePath = FileSystemPath(source);
  const auto targetPath = FileSystemPath(target);
  if (!sourcePath || !targetPath) return 0;
  UniqueGz in(gzopen(sourcePath->c_str(), "rb"));
  if (!in) return 0;
  UniqueFile out(std::fopen(targetPath->c_str(), "wb"));
  if (!out) return 0;

  char buffer[kGzipChunkBytes];
  bool written = true;
  for (;;) {
    const int k = gzread(in.get(), buffer, sizeof buffer);
    // Both the end (0) and an error (-1) leave the loop here; the error state is asked for
    // afterwards.
    if (k <= 0) break;
    if (std::fwrite(buffer, 1, static_cast<std::size_t>(k), out.get()) != static_cast<std::size_t>(k)) {
      written = false;
      break;
    }
    if (static_cast<std::size_t>(k) < sizeof buffer) break;
  }
  // The close stands first in the condition so that it runs even after a failed write.
  written = std::fclose(out.release()) == 0 && written;
  // zlib tells of a damaged stream or a bad check value through its error state,
  // and of a truncated stream only in the result of the close.
  int zerr = Z_OK;
  gzerror(in.get(), &zerr);
  // Has to be asked before gzclose frees the state. gzeof holds once a read wanted more than was
  // left, which a short read or a final read of 0 has done.
  const bool ended = gzeof(in.get()) != 0 && zerr == Z_OK;
  const bool closed = gzclose(in.release()) == Z_OK;
  return written && ended && closed ? 1 : 0;
}

// The gzip signature: what the parallel inflater takes; anything else is
// copied as zlib's gzip interface copies it.
bool StartsWithGzipMagic(std::FILE* file) {
  std::uint8_t magic[sizeof kGzipMagic] = {};
  const bool gzip = std::fread(magic, 1, sizeof magic, file) == sizeof magic &&
                    std::memcmp(magic, kGzipMagic, sizeof magic) == 0;
  // The caller reads the same handle from its first byte, signature included.
  std::rewind(file);
  return gzip;
}

// The parallel engines, for more than one thread.
int CompressParallel(const char* target, const char* source, unsigned threads) {
  const auto sourcePath = FileSystemPath(source);
  const auto targetPath = FileSystemPath(target);
  if (!sourcePath || !targetPath) return 0;
  const UniqueFile in(std::fopen(sourcePath->c_str(), "rb"));
  if (!in) return 0;
  UniqueFile out(std::fopen(targetPath->c_str(), "wb"));
  if (!out) return 0;
  FileSink sink(out.get());
  std::uint64_t streamBytes = 0;
  const bool packed = PackFile(in.get(), sink, nullptr, threads, nullptr, streamBytes);
  return std::fclose(out.release()) == 0 && packed ? 1 : 0;
}

int UncompressParallel(const char* target, const char* source, unsigned threads) {
  const auto sourcePath = FileSystemPath(source);
  const auto targetPath = FileSystemPath(target);
  if (!sourcePath || !targetPath) return 0;
  const UniqueFile in(std::fopen(sourcePath->c_str(), "rb"));
  if (!in) return 0;
  // Decided before the target is created; Uncompress opens both files anew by name.
  if (!StartsWithGzipMagic(in.get())) return Uncompress(target, source);
  UniqueFile out(std::fopen(targetPath->c_str(), "wb"));
  if (!out) return 0;
  bool restored;
  {
    // The inner block ends the restoring stage and its sink before the file they write to is
    // closed.
    FileSink sink(out.get());
    RestoringSink restore(sink, true, nullptr, 0, threads);
    const bool pumped = restore.ok() && PumpFile(in.get(), restore, kArchiveCopyBytes, nullptr);
    // Finish runs even when pumping failed; success needs both.
    restored = restore.Finish() && pumped;
  }
  return std::fclose(out.release()) == 0 && restored ? 1 : 0;
}

// The size of the file at the CP932 |source|; the largest size when it cannot be read.
std::uint64_t SourceBytes(const char* source) {
  const auto path = FileSystemPath(source);
  struct stat st {};
  if (!path || stat(path->c_str(), &st) != 0 || st.st_size < 0) return UINT64_MAX;
  return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace

int CompressFile(const char* target, const char* source) {
  // A source whose size cannot be read is no error yet: the chosen function fails when it cannot
  // open it.
  const unsigned threads = ThreadsForBytes(ArchiveThreads(), SourceBytes(source));
  return threads > 1 ? CompressParallel(target, source, threads) : Compress(target, source);
}

int UncompressFile(const char* target, const char* source) {
  const unsigned threads = ArchiveThreads();
  return threads > 1 ? UncompressParallel(target, source, threads) : Uncompress(target, source);
}

}  // namespace ltc
