// The local file system behind UserInterface::StatusOf and ListFolder.
#include <filesystem>
#include <system_error>

#include "app/authoring/user_interface.h"

namespace ltpk {
namespace fs = std::filesystem;

namespace {

FileStatus StatusFrom(const fs::file_status& status) {
  if (fs::is_regular_file(status)) return FileStatus::kFile;
  if (fs::is_directory(status)) return FileStatus::kFolder;
  if (!fs::exists(status)) return FileStatus::kMissing;
  return FileStatus::kOther;
}

}  // namespace

FileStatus LocalFileStatus(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error) return FileStatus::kMissing;
  return StatusFrom(status);
}

std::vector<FolderEntry> LocalFolderEntries(const std::string& path) {
  std::vector<FolderEntry> entries;
  std::error_code error;
  fs::directory_iterator it(path, error);
  for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
    std::error_code statusError;
    FileStatus status = FileStatus::kOther;
    if (it->is_symlink(statusError)) {
      // A link counts only when it names a regular file: linked folders are not followed.
      if (it->is_regular_file(statusError)) status = FileStatus::kFile;
    } else {
      status = StatusFrom(it->status(statusError));
    }
    entries.push_back({it->path().filename().string(), status});
  }
  return entries;
}

}  // namespace ltpk
