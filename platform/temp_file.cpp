#include "platform/temp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>

#include "platform/edited_file.h"
#include "platform/failure_detail.h"
#include "platform/file_paths.h"

namespace ltc {
namespace {

constexpr const char* kHiddenPrefix = "/.LT";
constexpr const char* kHiddenStem = ".LT";
constexpr int kNameAttempts = 100;
constexpr std::string_view kNameLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kNameRandomLetters = 6;

using Kind = CleanupOnSignal::Kind;

// A hidden name beside a file of |folder|.
std::string CandidateName(const std::string& folder) { return folder + "/" + HiddenFileName(); }

// Gives the unnamed file |fd| a hidden name in |folder|; empty when it cannot.
std::string NameUnnamedFile(int fd, const std::string& folder) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = CandidateName(folder);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return name;
    if (errno != EEXIST) break;
  }
  return {};
}

// An unnamed file in |folder|, or -1 where the file system (or /proc) does not allow one.
int OpenUnnamed(const std::string& folder, unsigned mode) {
  if (access("/proc/self/fd", X_OK) != 0) return -1;
  return open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, static_cast<mode_t>(mode));
}

// A file just made and not yet handed to the object that keeps it: whatever
// fails or throws before Keep, its descriptor is closed and its name (|name|,
// empty for an unnamed file) removed. errno stays as the failure left it.
class NewFile {
 public:
  explicit NewFile(const std::string& name) noexcept : name_(name) {}
  ~NewFile() {
    if (!made_) return;
    const int reason = errno;
    if (fd_ >= 0) close(fd_);
    if (!name_.empty()) unlink(name_.c_str());
    errno = reason;
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  void Made(int fd) noexcept {
    fd_ = fd;
    made_ = true;
  }
  // A stream owns the descriptor now; the name is still this object's to remove.
  void DescriptorTaken() noexcept { fd_ = -1; }
  // The file is its keeper's now.
  void Keep() noexcept { made_ = false; }

 private:
  const std::string& name_;
  int fd_ = -1;
  bool made_ = false;
};

}  // namespace

std::string HiddenFileName() {
  static std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kNameLetters.size() - 1);
  std::string name = kHiddenStem;
  for (std::size_t i = 0; i < kNameRandomLetters; ++i) name += kNameLetters[pick(random)];
  return name;
}

std::string TempFolder() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? dir : "/tmp";
}

unsigned NewFileMode(unsigned mode) {
  const mode_t mask = umask(0);
  umask(mask);
  return mode & ~mask & 0777;
}

std::optional<TempFile> TempFile::Create() {
  std::string pattern = TempFolder() + "/LTXXXXXX";
  NewFile made(pattern);
  const SignalBlock block;  // the file exists only with its registration
  const int fd = mkstemp(pattern.data());  // mode 0600
  if (fd < 0) {
    NoteFileFailure(TempFolder(), errno);
    return std::nullopt;
  }
  made.Made(fd);
  CleanupOnSignal cleanup(pattern, Kind::kFile);
  made.Keep();
  close(fd);
  return TempFile(std::move(pattern), std::move(cleanup));
}

TempFile::TempFile(TempFile&& other) noexcept : path_(std::move(other.path_)), cleanup_(std::move(other.cleanup_)) {
  other.path_.clear();
}

TempFile& TempFile::operator=(TempFile&& other) noexcept {
  if (this != &other) {
    if (!path_.empty()) unlink(path_.c_str());
    path_ = std::move(other.path_);
    cleanup_ = std::move(other.cleanup_);
    other.path_.clear();
  }
  return *this;
}

TempFile::~TempFile() {
  if (!path_.empty()) unlink(path_.c_str());
}

std::optional<ReplacingFile> ReplacingFile::Open(const std::string& target, unsigned mode) {
  // lstat: a link is replaced, never followed, so its target's mode says nothing here.
  struct stat st {};
  const bool exists = lstat(target.c_str(), &st) == 0;
  if (exists && S_ISREG(st.st_mode)) {
    mode = st.st_mode & 0777;  // never carry set-id bits over to the new file
  } else if (exists && !S_ISLNK(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;  // never replace a folder or device
    NoteFileFailure(target, errno);
    return std::nullopt;
  } else {
    mode = NewFileMode(mode);
  }
  // Everything that allocates comes before the file exists or is owned by |made|.
  std::string targetPath = target;
  const std::string folder = ParentFolder(target);
  std::string temp;
  NewFile made(temp);
  CleanupOnSignal cleanup;
  int fd = OpenUnnamed(folder, mode);
  if (fd >= 0) made.Made(fd);
  if (fd < 0) {
    temp = folder + kHiddenPrefix + "XXXXXX";
    const SignalBlock block;  // the file exists only with its registration
    fd = mkstemp(temp.data());
    if (fd < 0) {
      // The folder is what could not take the file; name the target the user gave.
      temp.clear();
      NoteFileFailure(target, errno);
      return std::nullopt;
    }
    made.Made(fd);
    cleanup = CleanupOnSignal(temp, Kind::kFile);
  }
  UniqueFile f(fchmod(fd, mode) == 0 ? fdopen(fd, "w+b") : nullptr);
  if (!f) {
    NoteFileFailure(target, errno);
    return std::nullopt;
  }
  made.DescriptorTaken();
  made.Keep();
  return ReplacingFile(std::move(targetPath), std::move(temp), std::move(f), std::move(cleanup));
}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : target_(std::move(other.target_)),
      tempPath_(std::move(other.tempPath_)),
      file_(std::move(other.file_)),
      cleanup_(std::move(other.cleanup_)),
      staged_(other.staged_) {
  other.tempPath_.clear();
}

ReplacingFile::~ReplacingFile() { Discard(); }

void ReplacingFile::Discard() {
  file_.reset();
  if (!tempPath_.empty()) unlink(tempPath_.c_str());
  tempPath_.clear();
  cleanup_ = CleanupOnSignal();
  staged_ = false;
}

bool ReplacingFile::Stage() {
  if (staged_) return true;
  if (!file_) return false;
  std::FILE* f = file_.get();
  bool ok = std::fflush(f) == 0 && !std::ferror(f) && fsync(fileno(f)) == 0;
  int reason = errno;
  if (ok && tempPath_.empty()) {
    const SignalBlock block;  // the name exists only with its registration
    tempPath_ = NameUnnamedFile(fileno(f), ParentFolder(target_));
    reason = errno;
    ok = !tempPath_.empty();
    if (ok) cleanup_ = CleanupOnSignal(tempPath_, Kind::kFile);
  }
  if (std::fclose(file_.release()) != 0 && ok) {
    reason = errno;
    ok = false;
  }
  if (!ok) {
    NoteFileFailure(target_, reason);
    Discard();
    errno = reason;
    return false;
  }
  staged_ = true;
  return true;
}

bool ReplacingFile::Commit() {
  if (!Stage()) return false;
  const SignalBlock block;
  // A file edited in place that something else changed meanwhile is not replaced.
  if (!ReplaceKeepsEdit(target_)) {
    Discard();
    return false;
  }
  if (std::rename(tempPath_.c_str(), target_.c_str()) != 0) {
    const int reason = errno;
    NoteFileFailure(target_, reason);
    Discard();
    errno = reason;
    return false;
  }
  tempPath_.clear();
  Discard();
  return true;
}

}  // namespace ltc
