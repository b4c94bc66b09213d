/*
 * Gives each window test a real library session and main dialog, with a scripted user in place of
 * message boxes, mail and the help page. SetUp makes the shared application if needed, opens the
 * session and creates the document. StartDialog builds the dialog on these and must run before the
 * helpers that click, select rows or read the list. What the dialog shows goes into the ui's log,
 * and its questions are answered from queues the test fills beforehand. TearDown also fails a test
 * whose queued answers were not used up.
 */
#include "window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdlib>

#include "app/window/application_setup.h"
#include "app/window/item_list_view.h"
#include "app/window/qt_text.h"
#include "platform/folders.h"

namespace ltpk::test {

QApplication& TestApplication() {
  // No display: the offscreen platform, unless the caller chose one.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // QApplication keeps a reference to argc and uses argv for as long as it lives, so these are
  // static and writable, not locals of the first call.
  static int argc = 1;
  static char name[] = "test_window";
  static char* argv[] = {name, nullptr};
  // Never destroyed: Qt's own globals may go first at exit. Set up as the program's.
  static QApplication* const application = [] {
    auto* made = new QApplication(argc, argv);
    // Runs once per process, so a test that switches the language has to switch it back itself.
    SetUpApplication(Language::kJapanese);
    return made;
  }();
  return *application;
}

bool FakeWindowUi::SendMail(const std::string& attachmentPath) {
  if (whileShown) whileShown();
  log.push_back("S " + attachmentPath);
  // An unreadable file still adds an entry, which keeps mailedBytes in step with the calls.
  mailedBytes.push_back(ltc::test::ReadFileBytes(attachmentPath).value_or("<missing>"));
  return mailResult;
}

std::size_t FakeWindowUi::AskChoice(const std::string& text, const std::string& caption,
                                    const std::vector<std::string>& buttons, std::size_t defaultButton) {
  std::string shown;
  // The default button is starred: Yes, No, Cancel with default 1 is logged as [Yes|*No|Cancel].
  for (std::size_t i = 0; i < buttons.size(); ++i)
    shown += (i ? "|" : "") + (i == defaultButton ? "*" : std::string()) + buttons[i];
  log.push_back("A " + caption + ": " + text + " [" + shown + "]");
  if (choiceAnswers.empty()) {
    // The test has failed by now, but the dialog still needs an answer to go on. With no buttons
    // it gets 0, as size() - 1 would wrap around.
    ADD_FAILURE() << "unscripted choice: " << text;
    return buttons.empty() ? 0 : buttons.size() - 1;
  }
  const std::size_t answer = choiceAnswers.front();
  choiceAnswers.pop_front();
  return answer;
}

bool FakeWindowUi::OpenPage(const std::string& path) {
  log.push_back("H " + path);
  return pageShown;
}

void WindowTest::SetUp() {
  TestApplication();
  std::string failure;
  session = LibrarySession::Open(&failure);
  ASSERT_NE(session, nullptr) << failure;
  document = std::make_unique<CLTDoc>();
  helpPath = ltc::ProgramDataFolder() + "/Help/LTpkPro/index.htm";
}

// The dialog was given the document by reference and the session's link, so it goes first and the
// session last. The resets also hold when SetUp failed early and the pointers are null.
void WindowTest::TearDown() {
  dialog.reset();
  document.reset();
  session.reset();
  EXPECT_TRUE(ui.questionAnswers.empty()) << "questions scripted but not asked";
  EXPECT_TRUE(ui.dialogAnswers.empty()) << "save-name answers scripted but not used";
  EXPECT_TRUE(ui.chooserAnswers.empty()) << "file chooser answers scripted but not used";
  EXPECT_TRUE(ui.choiceAnswers.empty()) << "choices scripted but not asked";
}

void WindowTest::StartDialog(std::vector<std::string> parameters) {
  // On a second call the new dialog is built before the assignment destroys the old one, so both
  // exist briefly on the same document.
  dialog = std::make_unique<CLTpkDlg>(
      MainDialogContext{ui, session->link(), *document, std::move(parameters), helpPath});
  dialog->SetName(QStringLiteral("名前"));
  dialog->InitDialog();
}

std::string WindowTest::MakeFile(const std::string& name, const std::string& bytes) {
  const std::string path = files / name;
  EXPECT_TRUE(ltc::test::WriteFileBytes(path, bytes));
  return path;
}

QLineEdit* WindowTest::Edit(const char* objectName) const { return Find<QLineEdit>(objectName); }

void WindowTest::Click(const char* objectName) const {
  QAbstractButton* button = Find<QAbstractButton>(objectName);
  // Find has already recorded the failure for a missing button; the check only prevents a click on
  // null.
  if (button) QTest::mouseClick(button, Qt::LeftButton);
}

void WindowTest::SelectRows(const std::vector<int>& rows) const {
  QItemSelectionModel* selection = dialog->listView()->selectionModel();
  // Select adds to what is selected, so the old selection must be cleared for exactly the given
  // rows to remain.
  selection->clearSelection();
  for (const int row : rows)
    selection->select(dialog->listView()->model()->index(row, 0),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

std::vector<std::string> WindowTest::SaveNames() const {
  std::vector<std::string> names;
  for (const ItemEntry& entry : dialog->list().entries()) names.push_back(entry.SaveNameUtf8());
  return names;
}

std::vector<std::string> WindowTest::Sources() const {
  std::vector<std::string> sources;
  for (const ItemEntry& entry : dialog->list().entries()) sources.push_back(entry.SourceUtf8());
  return sources;
}

}  // namespace ltpk::test

// The desktop's font library keeps its caches for the whole process, and on an X
// display Qt's D-Bus connection keeps its buffers; LeakSanitizer reads them as leaks
// of every test that draws text or runs on a real display.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
