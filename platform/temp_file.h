#pragma once
// Files that live only while an operation runs, and files replaced whole.
// Both are removed when the process ends on an interrupting signal
// (platform/signal_cleanup.h).
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/signal_cleanup.h"

namespace ltc {

struct FileCloser {
  void operator()(std::FILE* f) const noexcept { if (f) std::fclose(f); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// A file of its own in the temporary folder ($TMPDIR, else /tmp), named LTxxxxxx,
// mode 0600. Removed when the object goes, whatever happened.
class TempFile {
 public:
  // Nothing when no file could be created (errno says why).
  static std::optional<TempFile> Create();
  TempFile(TempFile&& other) noexcept;
  TempFile& operator=(TempFile&& other) noexcept;
  ~TempFile();

  const std::string& path() const { return path_; }

 private:
  TempFile(std::string path, CleanupOnSignal cleanup) : path_(std::move(path)), cleanup_(std::move(cleanup)) {}
  std::string path_;
  CleanupOnSignal cleanup_;
};

// The temporary folder: $TMPDIR when set and not empty, else /tmp.
std::string TempFolder();

// A name for a file that waits beside others until it is complete: .LT and six
// random letters (the name may be taken: try another).
std::string HiddenFileName();

// The access mode a new file gets from |mode|: |mode| less the umask.
unsigned NewFileMode(unsigned mode = 0666);

// Writes a file whole or not at all. Where the file system allows, the bytes go
// to a file without a name in the target's folder (O_TMPFILE), which is named
// only when it is complete, so that not even a killed process leaves anything;
// elsewhere to a hidden .LTxxxxxx file beside the target. Commit renames it over
// the target. Without a Commit, or when it fails, the new file is removed and
// the target is as it was.
class ReplacingFile {
 public:
  // Nothing when no new file can be made beside |target| (a UTF-8 path), or when
  // |target| is a folder or some other file that is not a regular one; errno says
  // why (EISDIR for a folder, EINVAL for other kinds). An existing regular target
  // keeps its access mode; a missing target, or a symbolic link (which is replaced
  // by the file, its own target untouched), gives |mode| less the umask.
  static std::optional<ReplacingFile> Open(const std::string& target, unsigned mode = 0666);
  ReplacingFile(ReplacingFile&& other) noexcept;
  ReplacingFile& operator=(ReplacingFile&&) = delete;
  ~ReplacingFile();

  // The stream to write; null once staged.
  std::FILE* file() const { return file_.get(); }
  // Flushes, syncs and closes the new file and gives it a hidden name beside the
  // target, where it waits for Commit (so that many files can be made ready
  // before any replaces its target). False on any failure: it is then removed.
  bool Stage();
  // Stages when not yet staged and renames over the target; false (and nothing
  // replaced) on any failure.
  bool Commit();

 private:
  ReplacingFile(std::string target, std::string temp, UniqueFile file, CleanupOnSignal cleanup)
      : target_(std::move(target)), tempPath_(std::move(temp)), file_(std::move(file)), cleanup_(std::move(cleanup)) {}
  void Discard();

  std::string target_;
  std::string tempPath_;  // the hidden name; empty while the file has none
  UniqueFile file_;
  CleanupOnSignal cleanup_;
  bool staged_ = false;
};

}  // namespace ltc
