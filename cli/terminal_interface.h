#pragma once
// The authoring logic's UserInterface on a terminal: messages go to standard
// error, the folder question is answered yes (naming a folder asks for its files),
// and the save-name dialog is answered from --save-as or cancelled, so that a
// conflict stays in the list for the caller to report.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/authoring/user_interface.h"
#include "library/ltclib_tools.h"

namespace ltpk::cli {

class TerminalInterface : public UserInterface {
 public:
  // |saveNames| maps an item's text (as AddItem sees it, UTF-8) to the save name
  // to give it.
  explicit TerminalInterface(std::map<std::string, std::string> saveNames = {})
      : saveNames_(std::move(saveNames)) {}

  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;
  // cairn prints a failure's detail itself, after the message, with how to fix it;
  // the detail is kept for PrintLastDetail.
  void ShowDetailedMessage(const std::string& text, const std::string& detail, const std::string& caption,
                           MessageIcon icon) override {
    ShowMessage(text, caption, icon);
    lastDetail_ = detail;
  }
  // Prints the detail of the last message shown with one (what was found wrong in a
  // file the open refused), where cairn has none of its own to print.
  void PrintLastDetail() const;
  bool AskOkCancel(const std::string& text, const std::string& caption) override;
  bool EditSaveName(SaveNameFields& fields) override;
  std::string ChooseSaveFile(const SaveFileRequest& request) override;
  FileStatus StatusOf(const std::string& path) override { return LocalFileStatus(path); }
  std::vector<FolderEntry> ListFolder(const std::string& path) override { return LocalFolderEntries(path); }
  bool SendMail(const std::string& attachmentPath) override;
  // The code from the --code-file set by SetCodeFile, else LTPK_CODE, else asked on
  // the terminal; a code from a file or the environment is given once only.
  std::optional<ltclib::SecretText> AskCode(const std::string& text) override;
  void SetCodeFile(std::optional<std::string> codeFile) { codeFile_ = std::move(codeFile); }
  // The code AskCode gave (UTF-8), if it gave one.
  const std::optional<ltclib::SecretText>& givenCode() const { return givenCode_; }
  // Called when the code AskCode gave is refused, before the refusal is printed:
  // true when it told the user more precisely itself (then the refusal is not printed).
  void SetCodeRefusalTeller(std::function<bool()> teller) { codeRefusalTeller_ = std::move(teller); }

  // The save name --save-as gives |source|, if any.
  const std::string* SaveNameFor(const std::string& source) const;
  // True once the save-name dialog has been answered for |source|.
  bool Answered(const std::string& source) const { return answered_.contains(source); }
  // The --save-as items that no item of the list matched.
  std::vector<std::string> UnusedSaveNames(const std::vector<std::string>& sources) const;

  // While set, a message that does not name |item| is printed after it.
  void SetCurrentItem(std::string item) { currentItem_ = std::move(item); }

 private:
  std::map<std::string, std::string> saveNames_;
  std::string currentItem_;
  std::string lastDetail_;
  std::set<std::string> answered_;
  std::optional<std::string> codeFile_;
  bool codeGiven_ = false;
  std::optional<ltclib::SecretText> givenCode_;
  std::function<bool()> codeRefusalTeller_;
};

}  // namespace ltpk::cli
