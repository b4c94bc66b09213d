/*
 * Opens a path without blocking, checks the open descriptor rather than the path, and hands it
 * over as a stdio stream only when it is a regular file within the limit. Every other outcome
 * leaves the stream null, and SmallFileReason words the ones worth telling.
 */
#include "platform/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ltc {

SmallFile OpenSmallFile(const std::string& path, std::uint64_t maxBytes) {
  SmallFile opened;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // No file can be there when a folder on the way is a file.
    opened.result = errno == ENOENT || errno == ENOTDIR ? SmallFileOpen::kMissing : SmallFileOpen::kUnreadable;
    opened.error = errno;
    return opened;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    opened.error = errno;
  } else if (!S_ISREG(status.st_mode)) {
    opened.result = SmallFileOpen::kNotRegular;
  } else if (static_cast<std::uint64_t>(status.st_size) > maxBytes) {
    opened.result = SmallFileOpen::kTooLarge;
  } else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) {
    // Non-blocking mode is off again by now. Once fdopen succeeds the stream owns fd, so success
    // returns before the close below.
    opened.file.reset(fdopen(fd, "rb"));
    if (opened.file) {
      opened.result = SmallFileOpen::kOpened;
      return opened;
    }
    opened.error = errno;
  } else {
    opened.error = errno;
  }
  close(fd);
  return opened;
}

std::string SmallFileReason(SmallFileOpen result, int error, std::uint64_t maxBytes) {
  switch (result) {
    case SmallFileOpen::kNotRegular: return "not a regular file";
    // The shift rounds down: 1048576 gives 1 MiB.
    case SmallFileOpen::kTooLarge: return "larger than " + std::to_string(maxBytes >> 20) + " MiB";
    case SmallFileOpen::kUnreadable: return std::strerror(error);
    case SmallFileOpen::kOpened:
    case SmallFileOpen::kMissing: break;
  }
  return {};
}

}  // namespace ltc
