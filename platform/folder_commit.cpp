#include "platform/folder_commit.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/failure_detail.h"
#include "platform/limits.h"

namespace ltc {
namespace {

constexpr int kSpareDescriptors = 64;  // left to everything else the process opens
constexpr int kNameAttempts = 100;

std::string SelfLink(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Raises the soft limit of open files to the hard one when |wanted| more are
// needed; the descriptors unnamed files may take up to.
int DescriptorBudget(std::size_t wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  const rlim_t needed = static_cast<rlim_t>(wanted) + 2 * kSpareDescriptors;
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < needed && limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max == RLIM_INFINITY || limit.rlim_max > needed ? needed : limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  const rlim_t soft = limit.rlim_cur == RLIM_INFINITY ? rlim_t{1} << 20 : limit.rlim_cur;
  return soft > static_cast<rlim_t>(kSpareDescriptors) ? static_cast<int>(soft) - kSpareDescriptors : 0;
}

}  // namespace

std::optional<FolderCommit> FolderCommit::Open(const std::string& folder, Existing existing, std::size_t files) {
  const int dirfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirfd < 0) {
    NoteFileFailure(folder, errno);
    return std::nullopt;
  }
  const bool unnamed = access("/proc/self/fd", X_OK) == 0;
  const int budget = unnamed ? DescriptorBudget(files) : 0;
  FolderCommit commit(folder, dirfd, existing, budget, NewFileMode(0777));
  commit.pending_.reserve(files);  // Adopt never allocates for the files it was opened for
  if (files > static_cast<std::size_t>(budget)) commit.MakeStaging();
  return commit;
}

FolderCommit::FolderCommit(FolderCommit&& other) noexcept
    : folder_(std::move(other.folder_)),
      dirfd_(other.dirfd_),
      existing_(other.existing_),
      descriptorBudget_(other.descriptorBudget_),
      allowedMode_(other.allowedMode_),
      emptyPathLinks_(other.emptyPathLinks_),
      pending_(std::move(other.pending_)),
      staging_(std::move(other.staging_)),
      stagingCleanup_(std::move(other.stagingCleanup_)),
      hiddenMade_(other.hiddenMade_.load()),
      descriptorsSpent_(other.descriptorsSpent_.load()),
      step_(other.step_) {
  other.dirfd_ = -1;
  other.pending_.clear();
  other.staging_.clear();
  other.stagingCleanup_.clear();
}

FolderCommit::~FolderCommit() {
  Discard();
  if (dirfd_ >= 0) close(dirfd_);
}

void FolderCommit::Drop(NewFile& p) const {
  if (p.writing_ >= 0) close(p.writing_);
  p.writing_ = -1;
  if (p.fd_ >= 0) close(p.fd_);
  p.fd_ = -1;
  if (!p.hidden_.empty()) unlinkat(dirfd_, p.hidden_.c_str(), 0);
  p.hidden_.clear();
}

void FolderCommit::Discard() {
  for (NewFile& p : pending_) Drop(p);
  pending_.clear();
  RemoveStaging();
}

void FolderCommit::MakeStaging() {
  staging_.reserve(kStagingFolders);
  stagingCleanup_.reserve(kStagingFolders);
  for (int attempt = 0; attempt < kNameAttempts && staging_.size() < kStagingFolders; ++attempt) {
    std::string name = HiddenFileName();
    const SignalBlock block;  // the folder exists only with its registration
    if (mkdirat(dirfd_, name.c_str(), 0700) != 0) {
      if (errno == EEXIST) continue;
      return;  // the files wait beside the others
    }
    stagingCleanup_.emplace_back(PathOf(name), CleanupOnSignal::Kind::kFolder);
    staging_.push_back(std::move(name));
  }
}

void FolderCommit::RemoveStaging() {
  // Only an empty one goes: a replaced file that could not be put back stays in it.
  for (const std::string& name : staging_) unlinkat(dirfd_, name.c_str(), AT_REMOVEDIR);
  staging_.clear();
  stagingCleanup_.clear();
}

int FolderCommit::MakeHidden(NewFile& p) const {
  if (staging_.empty()) {
    std::string temp = PathOf(".LTXXXXXX");
    const SignalBlock block;  // the file exists only with its registration
    const int fd = mkostemp(temp.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0) return -1;
    p.moded_ = false;
    p.cleanup_ = CleanupOnSignal(temp, CleanupOnSignal::Kind::kFile);
    p.hidden_ = temp.substr(folder_.size() + 1);
    return fd;
  }
  // The files in turn to each private folder: a file system locks a folder while it adds a name.
  const std::size_t n = hiddenMade_.fetch_add(1, std::memory_order_relaxed);
  std::string name = staging_[n % staging_.size()] + "/" + std::to_string(n);
  const SignalBlock block;
  // Only its owner reaches it through the private folder: it is made with its final mode where it can be.
  const mode_t made = p.moded_ ? static_cast<mode_t>(p.mode_) : 0600;
  const int fd = openat(dirfd_, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, made);
  if (fd < 0) return -1;
  p.cleanup_ = CleanupOnSignal(PathOf(name), CleanupOnSignal::Kind::kFile);
  p.hidden_ = std::move(name);
  return fd;
}

std::optional<FolderCommit::NewFile> FolderCommit::MakeFile(const std::string& name, unsigned mode) const {
  struct stat st {};
  const bool exists = fstatat(dirfd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (exists && S_ISREG(st.st_mode)) {
    mode = st.st_mode & 0777;  // never carry set-id bits over to the new file
  } else if (exists && !S_ISLNK(st.st_mode)) {
    NoteFileFailure(PathOf(name), S_ISDIR(st.st_mode) ? EISDIR : EINVAL);  // never a folder or device
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return std::nullopt;
  } else {
    mode &= allowedMode_;
  }
  NewFile p;
  p.name_ = name;
  p.mode_ = mode;
  p.replaces_ = exists;
  // An unnamed file is made with its final mode where the umask leaves it whole.
  p.moded_ = (mode & allowedMode_) == mode;
  const mode_t made = p.moded_ ? static_cast<mode_t>(mode) : 0600;
  int fd = descriptorBudget_ > 0 && !descriptorsSpent_.load(std::memory_order_relaxed)
               ? openat(dirfd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, made)
               : -1;
  if (fd >= descriptorBudget_) {  // the rest wait under hidden names: the unnamed ones stay open to the commit
    close(fd);
    fd = -1;
    descriptorsSpent_.store(true, std::memory_order_relaxed);
  }
  if (fd >= 0) {
    p.fd_ = fd;
    return p;
  }
  fd = MakeHidden(p);
  if (fd < 0) {
    const int reason = errno;
    NoteFileFailure(PathOf(name), reason);
    errno = reason;
    return std::nullopt;
  }
  p.writing_ = fd;
  return p;
}

bool FolderCommit::FinishFile(NewFile& p) const {
  if (p.finished_ || p.failed_) return false;
  if (p.writing_ >= 0) {
    const int fd = std::exchange(p.writing_, -1);
    if (close(fd) != 0) {
      const int reason = errno;
      NoteFileFailure(PathOf(p.name_), reason);
      Drop(p);
      p.failed_ = true;
      errno = reason;
      return false;
    }
  }
  // Synced with every other file of the commit, by one syncfs before any is placed.
  p.finished_ = true;
  return true;
}

void FolderCommit::Adopt(NewFile file) { pending_.push_back(std::move(file)); }

int FolderCommit::Add(const std::string& name, unsigned mode) {
  std::optional<NewFile> file = MakeFile(name, mode);
  if (!file) return -1;
  Adopt(std::move(*file));
  return pending_.back().descriptor();
}

bool FolderCommit::Ready(std::size_t file) { return file < pending_.size() && FinishFile(pending_[file]); }

int FolderCommit::Call(CommitCall call, const std::string& from, const std::string& to, int fd) {
  if (const int injected = ProbeCommitStep(step_++, call); injected != 0) {
    errno = injected;
    return -1;
  }
  switch (call) {
    case CommitCall::kLink:
      // An unnamed file is named through its descriptor where the kernel lets its
      // opener do so (no walk through /proc), else through its /proc link.
      if (fd >= 0 && emptyPathLinks_) {
        if (linkat(fd, "", dirfd_, to.c_str(), AT_EMPTY_PATH) == 0) return 0;
        if (errno != ENOENT && errno != EPERM) return -1;
        emptyPathLinks_ = false;
      }
      return from.starts_with('/') ? linkat(AT_FDCWD, from.c_str(), dirfd_, to.c_str(), AT_SYMLINK_FOLLOW)
                                   : linkat(dirfd_, from.c_str(), dirfd_, to.c_str(), 0);
    case CommitCall::kRenameNoReplace:
      return renameat2(dirfd_, from.c_str(), dirfd_, to.c_str(), RENAME_NOREPLACE);
    case CommitCall::kRenameExchange:
      return renameat2(dirfd_, from.c_str(), dirfd_, to.c_str(), RENAME_EXCHANGE);
    case CommitCall::kRename: return renameat(dirfd_, from.c_str(), dirfd_, to.c_str());
  }
  errno = EINVAL;
  return -1;
}

bool FolderCommit::PutNew(NewFile& p) {
  if (p.fd_ >= 0) {
    if (Call(CommitCall::kLink, SelfLink(p.fd_), p.name_, p.fd_) != 0) return false;
  } else if (Call(CommitCall::kRenameNoReplace, p.hidden_, p.name_) != 0) {
    // A file system without the flag: a second name never replaces either.
    if ((errno != EINVAL && errno != ENOSYS) || Call(CommitCall::kLink, p.hidden_, p.name_) != 0) return false;
    unlinkat(dirfd_, p.hidden_.c_str(), 0);
  }
  p.hidden_.clear();
  return true;
}

bool FolderCommit::NameHidden(NewFile& p) {
  if (!p.hidden_.empty()) return true;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = HiddenFileName();
    if (Call(CommitCall::kLink, SelfLink(p.fd_), name, p.fd_) == 0) {
      p.hidden_ = std::move(name);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// A second name for the file in the way, for a file system without the exchange.
std::string FolderCommit::KeepOld(const std::string& name) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string backup = HiddenFileName();
    if (Call(CommitCall::kLink, name, backup) == 0) return backup;
    if (errno != EEXIST) break;
  }
  return {};
}

bool FolderCommit::Swap(NewFile& p, std::vector<Placed>& placed) {
  if (!NameHidden(p)) return false;
  if (Call(CommitCall::kRenameExchange, p.hidden_, p.name_) != 0) {
    if (errno != EINVAL && errno != ENOSYS) return false;
    // The old file keeps a second name, then the new one replaces it.
    std::string backup = KeepOld(p.name_);
    if (backup.empty()) return false;
    if (Call(CommitCall::kRename, p.hidden_, p.name_) != 0) {
      const int reason = errno;
      unlinkat(dirfd_, backup.c_str(), 0);
      errno = reason;
      return false;
    }
    p.hidden_ = std::move(backup);
  }
  placed.push_back(Placed{p.name_, std::move(p.hidden_)});
  p.hidden_.clear();
  // What was swapped out must be a file or a link: a folder goes back.
  struct stat st {};
  if (fstatat(dirfd_, placed.back().old.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return false;
  }
  return true;
}

bool FolderCommit::Place(NewFile& p, std::vector<Placed>& placed) {
  const bool moded = p.moded_ ||
                     (p.fd_ >= 0 ? fchmod(p.fd_, static_cast<mode_t>(p.mode_)) == 0
                                 : fchmodat(dirfd_, p.hidden_.c_str(), static_cast<mode_t>(p.mode_), 0) == 0);
  if (!moded) return false;
  if (!p.replaces_ || existing_ == Existing::kRefuse) {
    if (PutNew(p)) {
      placed.push_back(Placed{p.name_, {}});
      return true;
    }
    if (errno != EEXIST || existing_ == Existing::kRefuse) return false;
  }
  if (Swap(p, placed)) return true;
  if (errno != ENOENT || (!placed.empty() && placed.back().name == p.name_)) return false;
  // The file in the way went meanwhile.
  if (!PutNew(p)) return false;
  placed.push_back(Placed{p.name_, {}});
  return true;
}

void FolderCommit::Undo(const std::vector<Placed>& placed) {
  for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
    if (it->old.empty()) unlinkat(dirfd_, it->name.c_str(), 0);
    else renameat(dirfd_, it->old.c_str(), dirfd_, it->name.c_str());
  }
}

bool FolderCommit::Commit(std::string* failed) {
  // Every new file on the disk before any takes a name: one sync of the file
  // system for all of them, not one per file (it reports a failed write-back of any).
  if (!pending_.empty() && syncfs(dirfd_) != 0) {
    const int reason = errno;
    Discard();
    NoteFileFailure(folder_, reason);
    errno = reason;
    return false;
  }
  const ProcessSignalHold hold;
  std::vector<Placed> placed;
  placed.reserve(pending_.size());
  for (NewFile& p : pending_) {
    const bool unready = !p.finished_ || p.failed_;
    if (!unready && Place(p, placed)) continue;
    const int reason = unready ? EINVAL : errno;
    Undo(placed);
    Discard();
    if (failed) *failed = p.name_;
    NoteFileFailure(PathOf(p.name_), reason);
    errno = reason;
    return false;
  }
  for (const Placed& done : placed)
    if (!done.old.empty()) unlinkat(dirfd_, done.old.c_str(), 0);
  for (NewFile& p : pending_) {
    if (p.fd_ >= 0) close(p.fd_);
    p.fd_ = -1;
  }
  pending_.clear();
  RemoveStaging();
  fsync(dirfd_);
  return true;
}

}  // namespace ltc
