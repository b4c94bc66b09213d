#pragma once
// New files made ready in one folder and put in place together: all of them,
// or none and the folder as it was.
#include <atomic>
#include <cstddef>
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
  // of open files is raised to the hard one when they need it, and when they
  // still need more, private hidden folders are made in it for the files beyond
  // (several, so that files made on several threads do not wait for each other).
  // Nothing, noted, when the folder cannot be opened.
  static std::optional<FolderCommit> Open(const std::string& folder, Existing existing, std::size_t files);
  FolderCommit(FolderCommit&& other) noexcept;
  FolderCommit& operator=(FolderCommit&&) = delete;
  // Every file not committed is removed.
  ~FolderCommit();

  // A new file that is not yet one of the commit's: made, written and finished
  // on any thread (MakeFile and FinishFile change nothing the commit holds),
  // then handed to the commit (Adopt) on the commit's thread.
  class NewFile {
   public:
    // Where its bytes are written.
    int descriptor() const { return fd_ >= 0 ? fd_ : writing_; }

   private:
    friend class FolderCommit;
    std::string name_;
    std::string hidden_;  // the name it has until the commit, when any (from the folder)
    int fd_ = -1;         // an unnamed file's descriptor, kept until the commit
    int writing_ = -1;    // a hidden file's descriptor while it is written
    CleanupOnSignal cleanup_;
    unsigned mode_ = 0;
    bool moded_ = false;     // made with mode_ already
    bool replaces_ = false;  // a file of its name was there when it was made
    bool finished_ = false;
    bool failed_ = false;    // not finished: removed
  };

  // A new file for the plain name |name|. It has no name until the commit where
  // the file system allows (O_TMPFILE, while descriptors last), elsewhere one in
  // a private hidden folder of mode 0700 (or a hidden .LTxxxxxx one of mode 0600
  // beside the others where no such folder could be made); at the commit it gets the mode of the
  // regular file it replaces, else |mode| less the umask. Nothing, noted, when no
  // file can be made or |name| is a folder or another file that is neither a
  // regular file nor a link.
  std::optional<NewFile> MakeFile(const std::string& name, unsigned mode = 0666) const;
  // |file| written whole (the commit syncs it; a hidden file's descriptor is
  // closed); false, noted and the file removed, on failure (the commit is then
  // refused).
  bool FinishFile(NewFile& file) const;
  // |file| becomes the next of the commit's files (the first is 0).
  void Adopt(NewFile file);

  // MakeFile and Adopt: the descriptor to write the new file through, or -1, noted.
  int Add(const std::string& name, unsigned mode = 0666);
  // FinishFile for the commit's file |file|.
  bool Ready(std::size_t file);
  // The files the commit holds.
  std::size_t files() const { return pending_.size(); }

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
  struct Placed {
    std::string name;
    std::string old;  // the hidden name that holds the file it replaced; empty: none
  };

  FolderCommit(std::string folder, int dirfd, Existing existing, int descriptorBudget, unsigned allowedMode)
      : folder_(std::move(folder)),
        dirfd_(dirfd),
        existing_(existing),
        descriptorBudget_(descriptorBudget),
        allowedMode_(allowedMode) {}
  // One system call of the commit (linkat's |from| is a /proc link when absolute,
  // that of the unnamed file |fd| when given).
  int Call(CommitCall call, const std::string& from, const std::string& to, int fd = -1);
  void MakeStaging();
  // A new file for |p| in one of the private folders, or one of mode 0600 beside
  // the others where there are none; its descriptor, or -1.
  int MakeHidden(NewFile& p) const;
  // Removes the private folders (only the empty ones).
  void RemoveStaging();
  bool Place(NewFile& p, std::vector<Placed>& placed);
  bool PutNew(NewFile& p);
  bool Swap(NewFile& p, std::vector<Placed>& placed);
  bool NameHidden(NewFile& p);
  std::string KeepOld(const std::string& name);
  void Undo(const std::vector<Placed>& placed);
  void Drop(NewFile& p) const;
  void Discard();
  std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }

  std::string folder_;
  int dirfd_ = -1;
  Existing existing_;
  int descriptorBudget_;  // descriptors below which unnamed files may be kept open
  unsigned allowedMode_;  // the mode bits the umask leaves to a new file
  bool emptyPathLinks_ = true;  // linkat(AT_EMPTY_PATH) names an unnamed file here
  std::vector<NewFile> pending_;
  std::vector<std::string> staging_;  // the private folders, with their registrations
  std::vector<CleanupOnSignal> stagingCleanup_;
  mutable std::atomic<std::size_t> hiddenMade_{0};  // files made in the private folders
  mutable std::atomic<bool> descriptorsSpent_{false};  // unnamed files have taken the budget
  std::size_t step_ = 0;
};

}  // namespace ltc
