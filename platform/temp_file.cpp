#include "platform/temp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/failure_detail.h"
#include "platform/file_paths.h"

namespace ltc {

std::string TempFolder() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? dir : "/tmp";
}

std::optional<TempFile> TempFile::Create() {
  std::string pattern = TempFolder() + "/LTXXXXXX";
  const int fd = mkstemp(pattern.data());  // mode 0600
  if (fd < 0) {
    NoteFileFailure(TempFolder(), errno);
    return std::nullopt;
  }
  close(fd);
  return TempFile(std::move(pattern));
}

TempFile::TempFile(TempFile&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }

TempFile& TempFile::operator=(TempFile&& other) noexcept {
  if (this != &other) {
    if (!path_.empty()) unlink(path_.c_str());
    path_ = std::move(other.path_);
    other.path_.clear();
  }
  return *this;
}

TempFile::~TempFile() {
  if (!path_.empty()) unlink(path_.c_str());
}

std::optional<ReplacingFile> ReplacingFile::Open(const std::string& target, unsigned mode) {
  struct stat st {};
  if (stat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {  // never replace a folder or device
      NoteFileFailure(target, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
      return std::nullopt;
    }
    mode = st.st_mode & 0777;  // never carry set-id bits over to the new file
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode &= ~mask;
  }
  std::string temp = ParentFolder(target) + "/.LTXXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    // The folder is what could not take the file; name the target the user gave.
    NoteFileFailure(target, errno);
    return std::nullopt;
  }
  fchmod(fd, mode);
  std::FILE* f = fdopen(fd, "w+b");
  if (!f) {
    NoteFileFailure(target, errno);
    close(fd);
    unlink(temp.c_str());
    return std::nullopt;
  }
  return ReplacingFile(target, std::move(temp), UniqueFile(f));
}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : target_(std::move(other.target_)), tempPath_(std::move(other.tempPath_)), file_(std::move(other.file_)) {
  other.tempPath_.clear();
}

ReplacingFile::~ReplacingFile() {
  if (tempPath_.empty()) return;
  file_.reset();
  unlink(tempPath_.c_str());
}

bool ReplacingFile::Commit() {
  if (!file_) return false;
  bool ok = std::fflush(file_.get()) == 0 && !std::ferror(file_.get()) && fsync(fileno(file_.get())) == 0;
  if (!ok) NoteFileFailure(target_, errno);
  if (std::fclose(file_.release()) != 0 && ok) {
    NoteFileFailure(target_, errno);
    ok = false;
  }
  if (ok && std::rename(tempPath_.c_str(), target_.c_str()) != 0) {
    NoteFileFailure(target_, errno);
    ok = false;
  }
  if (!ok) {
    unlink(tempPath_.c_str());
    tempPath_.clear();
    return false;
  }
  tempPath_.clear();
  return true;
}

}  // namespace ltc
