#pragma once
// A scripted user: records every box, dialog and chooser it is shown, one line each,
// and answers from queues. An unscripted question fails the test and answers Cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/authoring/user_interface.h"

namespace ltpk::test {

class FakeUi : public UserInterface {
 public:
  // Log lines: "M <caption> <icon>: <text>", "Q <caption>: <text>",
  // "D <saveName> | <source>" (the save-name dialog as opened),
  // "C <filter> .<extension> [<proposed>]", "S <path>" (mail).
  std::vector<std::string> log;

  std::deque<bool> questionAnswers;
  std::deque<std::optional<SaveNameFields>> dialogAnswers;  // nothing: Cancel
  std::deque<std::string> chooserAnswers;                   // empty: Cancel
  bool mailResult = true;
  std::vector<std::string> mailed;

  // Scripted local files; a path not listed here is looked up on the real file system.
  std::map<std::string, FileStatus> files;

  void AddFile(const std::string& path) { files[path] = FileStatus::kFile; }
  void AddFolder(const std::string& path) { files[path] = FileStatus::kFolder; }

  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override {
    static const char* const kIcons[] = {"stop", "exclamation", "question"};
    log.push_back("M " + caption + " " + kIcons[static_cast<int>(icon)] + ": " + text);
  }

  bool AskOkCancel(const std::string& text, const std::string& caption) override {
    log.push_back("Q " + caption + ": " + text);
    if (questionAnswers.empty()) {
      ADD_FAILURE() << "unscripted question: " << text;
      return false;
    }
    const bool answer = questionAnswers.front();
    questionAnswers.pop_front();
    return answer;
  }

  bool EditSaveName(SaveNameFields& fields) override {
    log.push_back("D " + fields.saveName + " | " + fields.source);
    if (dialogAnswers.empty()) {
      ADD_FAILURE() << "unscripted save-name dialog for " << fields.source;
      return false;
    }
    const std::optional<SaveNameFields> answer = dialogAnswers.front();
    dialogAnswers.pop_front();
    if (!answer) return false;
    fields = *answer;
    return true;
  }

  std::string ChooseSaveFile(const SaveFileRequest& request) override {
    log.push_back("C " + request.filterName + " ." + request.extension + " [" + request.proposedName + "]");
    if (chooserAnswers.empty()) {
      ADD_FAILURE() << "unscripted file chooser";
      return {};
    }
    std::string answer = chooserAnswers.front();
    chooserAnswers.pop_front();
    return answer;
  }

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
