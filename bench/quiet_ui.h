#pragma once
// The user of the benchmarks' lists: tells nothing, answers every question with
// |agree| and never changes a save name.
#include <string>
#include <vector>

#include "app/authoring/user_interface.h"

namespace ltpk::bench {

class QuietUi : public UserInterface {
 public:
  explicit QuietUi(bool agree = false) : agree_(agree) {}
  void ShowMessage(const std::string&, const std::string&, MessageIcon) override {}
  bool AskOkCancel(const std::string&, const std::string&) override { return agree_; }
  bool EditSaveName(SaveNameFields&) override { return false; }
  std::string ChooseSaveFile(const SaveFileRequest&) override { return {}; }
  FileStatus StatusOf(const std::string& path) override { return LocalFileStatus(path); }
  std::vector<FolderEntry> ListFolder(const std::string& path) override { return LocalFolderEntries(path); }
  bool SendMail(const std::string&) override { return true; }

 private:
  const bool agree_;
};

}  // namespace ltpk::bench
