#pragma once
// Files that live only while an operation runs, and files replaced whole.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace ltc {

struct FileCloser {
  void operator()(std::FILE* f) const noexcept { if (f) std::fclose(f); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// A file of its own in the temporary folder ($TMPDIR, else /tmp), named LTxxxxxx,
// mode 0600. Removed when the object goes, whatever happened.
class TempFile {
 public:
  // Nothing when no file could be created.
  static std::optional<TempFile> Create();
  TempFile(TempFile&& other) noexcept;
  TempFile& operator=(TempFile&& other) noexcept;
  ~TempFile();

  const std::string& path() const { return path_; }

 private:
  explicit TempFile(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

// The temporary folder: $TMPDIR when set and not empty, else /tmp.
std::string TempFolder();

// Writes a file whole or not at all: the bytes go to a temporary file in the
// target's folder, and Commit renames it over the target. Without a Commit,
// or when Commit fails, the temporary file is removed and the target is as it was.
class ReplacingFile {
 public:
  // Nothing when no temporary file can be made beside |target| (a UTF-8 path).
  // |mode| is the new file's access mode; an existing target keeps its own.
  static std::optional<ReplacingFile> Open(const std::string& target, unsigned mode = 0666);
  ReplacingFile(ReplacingFile&& other) noexcept;
  ReplacingFile& operator=(ReplacingFile&&) = delete;
  ~ReplacingFile();

  std::FILE* file() const { return file_.get(); }
  const std::string& tempPath() const { return tempPath_; }
  // Flushes, syncs and renames over the target; false (and nothing replaced) on any failure.
  bool Commit();

 private:
  ReplacingFile(std::string target, std::string temp, UniqueFile file)
      : target_(std::move(target)), tempPath_(std::move(temp)), file_(std::move(file)) {}
  std::string target_;
  std::string tempPath_;
  UniqueFile file_;
};

}  // namespace ltc
