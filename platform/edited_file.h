#pragma once
// A file edited in place: read, changed and saved over itself. An exclusive
// advisory lock (flock) on it from before the read until after the save keeps
// two edits of it from running at once; its identity, noted once locked, lets
// the save refuse when something else replaced or changed it meanwhile.
#include <sys/stat.h>

#include <memory>
#include <string>

namespace ltc {

// What tells one state of a file from another: device, inode, size, modification time.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  bool operator==(const FileIdentity& other) const;
};
FileIdentity IdentityOf(const struct stat& status);

class EditedFile {
 public:
  // Opens |path| (UTF-8) without blocking on it, waits for the exclusive lock,
  // and notes its identity; when the name was given to another file meanwhile
  // (an edit before it replaced it), locks that one instead. Nothing, with errno
  // set, when it cannot be opened or locked.
  static std::unique_ptr<EditedFile> Lock(const std::string& path);
  EditedFile(const EditedFile&) = delete;
  EditedFile& operator=(const EditedFile&) = delete;
  // Unlocks: the next edit may go on.
  ~EditedFile();

  const std::string& path() const { return path_; }
  // True while the file at the path is still the one noted when it was locked.
  bool Unchanged() const;

 private:
  EditedFile(int fd, std::string path, FileIdentity identity);
  int fd_;
  std::string path_;
  FileIdentity identity_;
};

// For a save about to rename over |target|: false, with the reason noted, when a
// live EditedFile names |target| and the file there is no longer the one it noted.
bool ReplaceKeepsEdit(const std::string& target);

}  // namespace ltc
