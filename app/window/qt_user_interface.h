#pragma once
// The user interface on Qt widgets: message boxes, the save-name dialog, the file
// chooser, the local file system, the mail program and the help viewer.
#include <QPointer>
#include <QWidget>

#include "app/window/mail_hand_off.h"
#include "app/window/window_interface.h"

namespace ltpk {

class QtUserInterface : public WindowUserInterface {
 public:
  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;
  // The detail is the box's informative text, under the message.
  void ShowDetailedMessage(const std::string& text, const std::string& detail, const std::string& caption,
                           MessageIcon icon) override;
  bool AskOkCancel(const std::string& text, const std::string& caption) override;
  // The item is the box's informative text, under the question.
  bool AskItemOkCancel(const std::string& text, const std::string& item, const std::string& caption) override;
  std::size_t AskChoice(const std::string& text, const std::string& caption, const std::vector<std::string>& buttons,
                        std::size_t defaultButton) override;
  bool EditSaveName(SaveNameFields& fields) override;
  std::string ChooseSaveFile(const SaveFileRequest& request) override;
  std::string ChooseOpenFile(const std::string& filterName) override;
  // The code dialog, the typed characters masked.
  std::optional<ltclib::SecretText> AskCode(const std::string& text) override;
  FileStatus StatusOf(const std::string& path) override;
  std::vector<FolderEntry> ListFolder(const std::string& path) override;
  bool SendMail(const std::string& attachmentPath) override;
  bool OpenPage(const std::string& path) override;
  void SetOwner(QWidget* owner) override { owner_ = owner; }

 private:
  QPointer<QWidget> owner_;
  MailHandOff mail_;
};

}  // namespace ltpk
