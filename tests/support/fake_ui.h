#pragma once
// The authoring tests' user: scripted answers, local files and mail.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/authoring/user_interface.h"
#include "scripted_user.h"

namespace ltpk::test {

// The scripted user of the authoring tests, with a scripted file system and mail.
class FakeUi : public ScriptedUser<UserInterface> {
 public:
  bool mailResult = true;
  std::vector<std::string> mailed;  // "S <path>" in the log

  // Scripted local files; a path not listed here is looked up on the real file system.
  std::map<std::string, FileStatus> files;

  void AddFile(const std::string& path) { files[path] = FileStatus::kFile; }
  void AddFolder(const std::string& path) { files[path] = FileStatus::kFolder; }

  // Scripted paths are written without a trailing "/".
  static std::string Normal(std::string path) {
    while (path.size() > 1 && path.ends_with('/')) path.pop_back();
    return path;
  }

  FileStatus StatusOf(const std::string& path) override {
    const auto it = files.find(Normal(path));
    return it != files.end() ? it->second : LocalFileStatus(path);
  }

  std::vector<FolderEntry> ListFolder(const std::string& path) override {
    std::vector<FolderEntry> entries;
    const std::string prefix = Normal(path) + "/";
    bool scripted = false;
    for (const auto& [name, status] : files) {
      if (name == Normal(path)) scripted = true;
      if (!name.starts_with(prefix) || name.size() == prefix.size()) continue;
      const std::string rest = name.substr(prefix.size());
      if (rest.find('/') == std::string::npos) entries.push_back({rest, status});
    }
    // Handed out in reverse name order: the caller must sort.
    std::reverse(entries.begin(), entries.end());
    return scripted ? entries : LocalFolderEntries(path);
  }

  bool SendMail(const std::string& attachmentPath) override {
    log.push_back("S " + attachmentPath);
    mailed.push_back(attachmentPath);
    return mailResult;
  }
};

}  // namespace ltpk::test
