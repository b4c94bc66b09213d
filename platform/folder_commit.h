#pragma once
// New files made ready in one folder and put in place together: all of them,
// or none and the folder as it was.
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system_probe.h"
#include "platform/signal_cleanup.h"
#include "platform/temp_file.h"

namespace ltc {

class FolderCommit {
 public:
  // What a file of the same name that is in the folder at the commit meets.
  enum class Existing { kReplace, kRefuse };

  // |folder| (a file-system path) opened for |files| new files: the soft limit
  // of open files is raised to the hard one when they need it. Nothing, noted,
  // when the folder cannot be opened.
  static std::optional<FolderCommit> Open(const std::string& folder, Existing existing, std::size_t files);
  FolderCommit(FolderCommit&& other) noexcept;
  FolderCommit& operator=(FolderCommit&&) = delete;
  // Every file not committed is removed.
  ~FolderCommit();

  // A new file for the plain name |name|. It has no name until the commit where
  // the file system allows (O_TMPFILE, while descriptors last), elsewhere a
  // hidden .LTxxxxxx one of mode 0600; at the commit it gets the mode of the
  // regular file it replaces, else |mode| less the umask. The stream to write,
  // or null, noted, when no file can be made or |name| is a folder or another
  // file that is neither a regular file nor a link.
  std::FILE* Add(const std::string& name, unsigned mode = 0666);
  // The latest added file flushed and closed (the commit syncs it); false, noted
  // and the file removed, on failure.
  bool Ready();

  // Syncs the folder's file system once (syncfs: every ready file is on the disk,
  // or nothing is placed), then puts every ready file in place, with the signals
  // held over the whole commit:
  // a new name is made without replacing (linkat, RENAME_NOREPLACE); a file in
  // the way is swapped with the new one (RENAME_EXCHANGE) and removed only when
  // every file is in place, or the commit is refused with EEXIST (kRefuse). When
  // any step fails, the steps done are undone, newest first, and then false: the
  // name of the file that failed in |failed|, errno and the note say why. A
  // commit consumes the object; a file left is removed.
  bool Commit(std::string* failed);

 private:
  struct Pending {
    std::string name;
    std::string hidden;  // the name it has until the commit, when any
    int fd = -1;         // an unnamed file's descriptor
    UniqueFile stream;   // while it is written
    CleanupOnSignal cleanup;
    unsigned mode = 0;
    bool replaces = false;  // a file of its name was there when it was added
  };
  struct Placed {
    std::string name;
    std::string old;  // the hidden name that holds the file it replaced; empty: none
  };

  FolderCommit(std::string folder, int dirfd, Existing existing, int descriptorBudget)
      : folder_(std::move(folder)), dirfd_(dirfd), existing_(existing), descriptorBudget_(descriptorBudget) {}
  // One system call of the commit (linkat's |from| is a /proc link when absolute).
  int Call(CommitCall call, const std::string& from, const std::string& to);
  bool Place(Pending& p, std::vector<Placed>& placed);
  bool PutNew(Pending& p);
  bool Swap(Pending& p, std::vector<Placed>& placed);
  bool NameHidden(Pending& p);
  std::string KeepOld(const std::string& name);
  void Undo(const std::vector<Placed>& placed);
  void Drop(Pending& p);
  void Discard();
  std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }

  std::string folder_;
  int dirfd_ = -1;
  Existing existing_;
  int descriptorBudget_;  // descriptors below which unnamed files may be kept open
  std::vector<Pending> pending_;
  std::size_t step_ = 0;
};

}  // namespace ltc
