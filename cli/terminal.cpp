#include "cli/terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <memory>

#include "cli/cli_text.h"
#include "cli/printable.h"
#include "cli/progress_bar.h"
#include "cli/standard_input.h"

namespace ltpk::cli {
namespace {

constexpr const char* kTerminalPath = "/dev/tty";

// The terminal whose echo is off, for the signal handler to restore.
volatile std::sig_atomic_t g_echoFd = -1;
termios g_savedMode{};

void RestoreEchoAndRaise(int signal) {
  if (g_echoFd >= 0) tcsetattr(g_echoFd, TCSAFLUSH, &g_savedMode);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Echo off for the object's lifetime; the interrupting signals put it back first.
class EchoOff {
 public:
  explicit EchoOff(int fd) : fd_(fd) {
    if (tcgetattr(fd, &g_savedMode) != 0) return;
    termios quiet = g_savedMode;
    quiet.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHOE | ECHOK | ECHONL));
    g_echoFd = fd;
    for (int signal : kSignals) previous_[Slot(signal)] = std::signal(signal, RestoreEchoAndRaise);
    active_ = tcsetattr(fd, TCSAFLUSH, &quiet) == 0;
  }
  ~EchoOff() {
    if (active_) tcsetattr(fd_, TCSAFLUSH, &g_savedMode);
    g_echoFd = -1;
    for (int signal : kSignals) std::signal(signal, previous_[Slot(signal)]);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};
  static std::size_t Slot(int signal) {
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
      if (kSignals[i] == signal) return i;
    return 0;
  }
  int fd_;
  bool active_ = false;
  void (*previous_[std::size(kSignals)])(int) = {};
};

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

int TerminalColumns(std::FILE* stream) {
  winsize size {};
  return ioctl(fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : kDefaultColumns;
}

void PrintError(std::string_view utf8) {
  HideProgress();
  std::fflush(stdout);
  // A local path in the message may hold bytes of another encoding.
  const std::string shown = ValidUtf8(utf8);
  std::fprintf(stderr, "cairn: %s\n", shown.c_str());
}

LineRead ReadLine(std::FILE* stream, std::string* line) {
  line->clear();
  int c = 0;
  bool any = false;
  while ((c = std::fgetc(stream)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (line->size() >= kInputLineBytes) {
      // Skip the rest of the line so that a caller may go on with the next one.
      while ((c = std::fgetc(stream)) != EOF && c != '\n') {}
      return LineRead::kTooLong;
    }
    line->push_back(static_cast<char>(c));
  }
  if (!any) return LineRead::kEnd;
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return LineRead::kLine;
}

std::optional<ltclib::SecretText> ReadFirstLine(const std::string& path, std::string* error) {
  ltclib::HoldSecretsUntilExit();
  // "-" is standard input, read through a descriptor of its own: nothing of it is buffered in stdin.
  const bool standardInput = path == kStandardInputName;
  const std::string shown = InputName(path);
  std::FILE* opened = nullptr;
  if (!standardInput) {
    opened = std::fopen(path.c_str(), "rb");
  } else if (const int descriptor = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0); descriptor >= 0) {
    opened = fdopen(descriptor, "rb");
    if (!opened) close(descriptor);
  }
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(opened, std::fclose);
  if (!file) {
    *error = msg::Format(msg::kCannotRead, shown, std::strerror(errno));
    return std::nullopt;
  }
  // No stream buffer: the secret lies only in the text, which wipes itself.
  std::setvbuf(file.get(), nullptr, _IONBF, 0);
  ltclib::SecretText line;
  line.reserve(kInputLineBytes);  // one buffer, never given back unwiped by a growth
  switch (ReadLine(file.get(), &line)) {
    case LineRead::kTooLong:
      *error = msg::Format(msg::kLineTooLong, shown);
      return std::nullopt;
    case LineRead::kEnd:
    case LineRead::kLine:
      break;
  }
  if (std::ferror(file.get())) {
    *error = msg::Format(msg::kCannotRead, shown, std::strerror(errno));
    return std::nullopt;
  }
  return line;
}

std::optional<ltclib::SecretText> AskHidden(std::string_view prompt) {
  ltclib::HoldSecretsUntilExit();
  const FileDescriptor tty(open(kTerminalPath, O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (tty.get() < 0) return std::nullopt;

  ltclib::SecretText answer;
  answer.reserve(kInputLineBytes);  // one buffer, never given back unwiped by a growth
  bool ended = false;
  {
    // Echo goes off before the prompt shows, so that nothing typed after it is echoed.
    const EchoOff echoOff(tty.get());
    if (!WriteAll(tty.get(), prompt)) return std::nullopt;
    char c = 0;
    for (;;) {
      const ssize_t got = read(tty.get(), &c, 1);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        ended = true;
        break;
      }
      if (c == '\n') break;
      // An overlong answer is kept whole up to the limit; the caller's checks refuse it.
      if (answer.size() < kInputLineBytes) answer.push_back(c);
    }
  }
  WriteAll(tty.get(), "\n");
  if (ended && answer.empty()) return std::nullopt;
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  return answer;
}

}  // namespace ltpk::cli
