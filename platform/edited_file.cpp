/*
 * Locks a file for editing and can tell later whether its path still leads to the same, unaltered
 * file. Lock() takes the flock first and notes the identity second, and the object holds both
 * until it is destroyed. Live objects are also listed in a process-wide registry, so
 * ReplaceKeepsEdit() can find an edit by its path alone.
 */
#include "platform/edited_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <vector>

#include "platform/failure_detail.h"

namespace ltc {
namespace {

constexpr std::string_view kChangedReason = "changed while it was being edited";

std::mutex g_editedLock;
std::vector<const EditedFile*> g_edited;  // the live ones; not owned

// A failed stat, as when the file was deleted, counts as a change.
bool StillNames(const std::string& path, const FileIdentity& identity) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && IdentityOf(status) == identity;
}

}  // namespace

bool FileIdentity::operator==(const FileIdentity& other) const {
  return device == other.device && inode == other.inode && size == other.size &&
         modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

FileIdentity IdentityOf(const struct stat& status) {
  return FileIdentity{status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

std::unique_ptr<EditedFile> EditedFile::Lock(const std::string& path) {
  for (;;) {
    // O_NONBLOCK: a FIFO at the path must not hang the open.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return nullptr;
    int locked;
    do locked = flock(fd, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    struct stat status {};
    if (locked != 0 || fstat(fd, &status) != 0) {
      // close() may overwrite errno, which tells the caller the cause.
      const int reason = errno;
      close(fd);
      errno = reason;
      return nullptr;
    }
    const FileIdentity identity = IdentityOf(status);
    // flock holds the opened inode, not the name. If inode 5 was opened and a rename put inode 7
    // at the path during the wait, the lock is on the replaced 5, so the loop opens the path
    // again.
    if (StillNames(path, identity)) return std::unique_ptr<EditedFile>(new EditedFile(fd, path, identity));
    close(fd);  // replaced while this waited: the new file is the one to edit
  }
}

EditedFile::EditedFile(int fd, std::string path, FileIdentity identity)
    : fd_(fd), path_(std::move(path)), identity_(identity) {
  const std::lock_guard<std::mutex> lock(g_editedLock);
  g_edited.push_back(this);
}

EditedFile::~EditedFile() {
  {
    const std::lock_guard<std::mutex> lock(g_editedLock);
    g_edited.erase(std::remove(g_edited.begin(), g_edited.end(), this), g_edited.end());
  }
  close(fd_);
}

bool EditedFile::Unchanged() const { return StillNames(path_, identity_); }

bool ReplaceKeepsEdit(const std::string& target) {
  const std::lock_guard<std::mutex> lock(g_editedLock);
  for (const EditedFile* edited : g_edited) {
    // Paths are compared as text, so |target| must be spelled as it was given to Lock().
    if (edited->path() != target || edited->Unchanged()) continue;
    NoteFileReason(target, kChangedReason);
    return false;
  }
  return true;
}

}  // namespace ltc
