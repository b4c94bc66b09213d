#pragma once
// The window under test: a Qt application on the offscreen platform, a scripted user
// that records what it is shown, and a main dialog on a real library handle.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/authoring/library_session.h"
#include "app/window/main_dialog.h"
#include "app/window/mail_document.h"
#include "app/window/window_interface.h"
#include "scripted_user.h"
#include "test_env.h"

class QApplication;
class QLineEdit;

namespace ltpk::test {

// The one application of the test run, made on first use.
QApplication& TestApplication();

// The scripted user of the window tests; adds "S <path>" (mail) and "H <path>" (help page).
class FakeWindowUi : public ScriptedUser<WindowUserInterface> {
 public:
  std::deque<std::size_t> choiceAnswers;  // the button pressed; unscripted: the last
  bool mailResult = true;
  // Called as each message box or mail hand-off is shown, before it is logged.
  std::function<void()> whileShown;
  bool pageShown = true;
  // The bytes of each file SendMail was shown, read while it still existed.
  std::vector<std::string> mailedBytes;

  FileStatus StatusOf(const std::string& path) override { return LocalFileStatus(path); }
  std::vector<FolderEntry> ListFolder(const std::string& path) override { return LocalFolderEntries(path); }
  bool SendMail(const std::string& attachmentPath) override;
  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override {
    if (whileShown) whileShown();
    ScriptedUser<WindowUserInterface>::ShowMessage(text, caption, icon);
  }
  bool OpenPage(const std::string& path) override;
  void SetOwner(QWidget*) override {}
  // "A <caption>: <text> [<button>|<button>...]" in the log; answered from choiceAnswers.
  std::size_t AskChoice(const std::string& text, const std::string& caption, const std::vector<std::string>& buttons,
                        std::size_t defaultButton) override;
  // "O <filter>" in the log; answered from chooserAnswers.
  std::string ChooseOpenFile(const std::string& filterName) override {
    log.push_back("O " + filterName);
    if (chooserAnswers.empty()) {
      ADD_FAILURE() << "unscripted open chooser";
      return {};
    }
    std::string answer = chooserAnswers.front();
    chooserAnswers.pop_front();
    return answer;
  }
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new dialog on the session, started with |parameters|.
  void StartDialog(std::vector<std::string> parameters = {});
  // A regular file of |bytes| in the test's folder; its path.
  std::string MakeFile(const std::string& name, const std::string& bytes = "data");

  template <typename T>
  T* Find(const char* objectName) const {
    T* widget = dialog->findChild<T*>(QString::fromLatin1(objectName));
    EXPECT_NE(widget, nullptr) << objectName;
    return widget;
  }
  QLineEdit* Edit(const char* objectName) const;
  void Click(const char* objectName) const;
  void SelectRows(const std::vector<int>& rows) const;
  std::vector<std::string> SaveNames() const;
  std::vector<std::string> Sources() const;

  ltc::test::IsolatedUser user;
  ltc::test::ScopedTempDir files;
  FakeWindowUi ui;
  std::unique_ptr<LibrarySession> session;
  std::unique_ptr<CLTDoc> document;
  std::unique_ptr<CLTpkDlg> dialog;
  std::string helpPath;
};

}  // namespace ltpk::test
