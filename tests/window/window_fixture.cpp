#include "window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdlib>

#include "app/window/item_list_view.h"
#include "app/window/qt_text.h"
#include "platform/folders.h"

namespace ltpk::test {

QApplication& TestApplication() {
  // No display: the offscreen platform, unless the caller chose one.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "test_window";
  static char* argv[] = {name, nullptr};
  // Never destroyed: Qt's own globals may go first at exit.
  static QApplication* const application = new QApplication(argc, argv);
  return *application;
}

void FakeWindowUi::ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
  static const char* const kIcons[] = {"stop", "exclamation", "question"};
  log.push_back("M " + caption + " " + kIcons[static_cast<int>(icon)] + ": " + text);
}

bool FakeWindowUi::AskOkCancel(const std::string& text, const std::string& caption) {
  log.push_back("Q " + caption + ": " + text);
  if (questionAnswers.empty()) {
    ADD_FAILURE() << "unscripted question: " << text;
    return false;
  }
  const bool answer = questionAnswers.front();
  questionAnswers.pop_front();
  return answer;
}

bool FakeWindowUi::EditSaveName(SaveNameFields& fields) {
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

std::string FakeWindowUi::ChooseSaveFile(const SaveFileRequest& request) {
  log.push_back("C " + request.filterName + " ." + request.extension + " [" + request.proposedName + "]");
  if (chooserAnswers.empty()) {
    ADD_FAILURE() << "unscripted file chooser";
    return {};
  }
  std::string answer = chooserAnswers.front();
  chooserAnswers.pop_front();
  return answer;
}

bool FakeWindowUi::SendMail(const std::string& attachmentPath) {
  log.push_back("S " + attachmentPath);
  mailedBytes.push_back(ltc::test::ReadFileBytes(attachmentPath).value_or("<missing>"));
  return mailResult;
}

bool FakeWindowUi::OpenPage(const std::string& path) {
  log.push_back("H " + path);
  return pageShown;
}

std::vector<std::string> FakeWindowUi::Messages() const {
  std::vector<std::string> messages;
  std::copy_if(log.begin(), log.end(), std::back_inserter(messages),
               [](const std::string& line) { return line.starts_with("M "); });
  return messages;
}

void WindowTest::SetUp() {
  TestApplication();
  std::string failure;
  session = LibrarySession::Open(&failure);
  ASSERT_NE(session, nullptr) << failure;
  document = std::make_unique<CLTDoc>();
  helpPath = ltc::ProgramDataFolder() + "/Help/LTpkPro/index.htm";
}

void WindowTest::TearDown() {
  dialog.reset();
  document.reset();
  session.reset();
  EXPECT_TRUE(ui.questionAnswers.empty()) << "questions scripted but not asked";
  EXPECT_TRUE(ui.dialogAnswers.empty()) << "save-name answers scripted but not used";
  EXPECT_TRUE(ui.chooserAnswers.empty()) << "file chooser answers scripted but not used";
}

void WindowTest::StartDialog(std::vector<std::string> parameters) {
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
  if (button) QTest::mouseClick(button, Qt::LeftButton);
}

void WindowTest::SelectRows(std::initializer_list<int> rows) const {
  QItemSelectionModel* selection = dialog->listView()->selectionModel();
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

// The desktop's font library keeps its caches for the whole process; LeakSanitizer
// reads them as leaks of every test that draws text.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
