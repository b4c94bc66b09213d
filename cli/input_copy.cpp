#include "cli/input_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "app/authoring/item_text.h"
#include "cli/cli_text.h"
#include "cli/standard_input.h"
#include "cli/terminal.h"
#include "library/ltclib_tools.h"

namespace ltpk::cli {
namespace {

// One copy step.
constexpr std::size_t kCopyBytes = 65536;

// write may take fewer bytes than offered, so the loop goes on with the rest: if 4096 of 65536 are
// taken, 61440 remain. A call interrupted by a signal is repeated.
bool WriteAll(int descriptor, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(descriptor, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// The descriptor to read |path| from: standard input for "-", else |path| opened.
class Source {
 public:
  explicit Source(const std::string& path)
      : descriptor_(path == kStandardInputName ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC)), owned_(path != kStandardInputName) {}
  // Standard input is not owned and stays open.
  ~Source() {
    if (owned_ && descriptor_ >= 0) close(descriptor_);
  }
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;
  int get() const { return descriptor_; }

 private:
  int descriptor_;
  bool owned_;
};

}  // namespace

bool NeedsCopy(const std::string& path) {
  struct stat status {};
  // stat follows links, so a link to a regular file needs no copy. A path that stat cannot examine
  // gives false as well.
  return path == kStandardInputName || (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode));
}

bool RefusedAsUncarried(const std::string& text, const std::string& given) {
  if (HasUrlScheme(text) || !NeedsCopy(text)) return false;
  PrintError(msg::Format(msg::kNotRegularFile, given));
  return true;
}

std::optional<InputCopy> InputCopy::Make(const std::string& path) {
  const std::string shown = InputName(path);
  if (path == kStandardInputName && StandardInputClosed()) {
    PrintError(msg::kStandardInputClosed);
    return std::nullopt;
  }
  const Source source(path);
  if (source.get() < 0) {
    PrintError(msg::Format(msg::kCannotRead, shown, std::strerror(errno)));
    return std::nullopt;
  }
  std::string name = ltclib::TempFolder() + "/LTXXXXXX";
  const int descriptor = mkstemp(name.data());
  if (descriptor < 0) {
    PrintError(msg::Format(msg::kCannotWriteCopy, name, std::strerror(errno)));
    return std::nullopt;
  }
  unlink(name.c_str());
  InputCopy copy(descriptor);
  char buffer[kCopyBytes];
  for (;;) {
    const ssize_t got = read(source.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      PrintError(msg::Format(msg::kCannotRead, shown, std::strerror(errno)));
      return std::nullopt;
    }
    if (got == 0) break;
    if (!WriteAll(descriptor, buffer, static_cast<std::size_t>(got))) {
      PrintError(msg::Format(msg::kCannotWriteCopy, name, std::strerror(errno)));
      return std::nullopt;
    }
  }
  return copy;
}

InputCopy::InputCopy(int descriptor)
    : descriptor_(descriptor), path_("/proc/self/fd/" + std::to_string(descriptor)) {}

// The -1 left behind keeps the other object's destructor from closing the descriptor.
InputCopy::InputCopy(InputCopy&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), path_(std::move(other.path_)) {}

InputCopy::~InputCopy() {
  if (descriptor_ >= 0) close(descriptor_);
}

}  // namespace ltpk::cli
