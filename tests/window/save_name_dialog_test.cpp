// The save-name dialog: its texts, its two fields in and out, its limits.
#include <gmock/gmock.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/window/qt_text.h"
#include "app/window/save_name_dialog.h"
#include "window_fixture.h"

namespace ltpk::test {
namespace {

class SaveNameDialogTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the application must stay above the dialog: Qt
  // allows no widget before a QApplication exists.
  QApplication& application = TestApplication();
  CSaveNameDlg dialog{nullptr};
};

TEST_F(SaveNameDialogTest, ShowsBothFieldsWithTheSaveNameSelected) {
  dialog.SetFields({"file.zip", "http://a.example/file.zip"});
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("保存名の変更"));
  EXPECT_EQ(dialog.findChild<QPushButton*>("cancel")->text(), QStringLiteral("ｷｬﾝｾﾙ"));
  EXPECT_TRUE(dialog.findChild<QPushButton*>("ok")->isDefault());
  EXPECT_EQ(dialog.saveNameEdit()->selectedText(), QStringLiteral("file.zip"));
  EXPECT_EQ(dialog.sourceEdit()->text(), QStringLiteral("http://a.example/file.zip"));
  // Only the Tab bit is tested, so the field may still take focus by a click.
  EXPECT_FALSE(dialog.sourceEdit()->focusPolicy() & Qt::TabFocus);
}

TEST_F(SaveNameDialogTest, GivesBackWhatTheUserLeftInBothFields) {
  dialog.SetFields({"a", "b"});
  dialog.saveNameEdit()->setText("新しい名前");
  dialog.sourceEdit()->setText("http://a.example/x");
  const SaveNameFields fields = dialog.Fields();
  EXPECT_EQ(fields.saveName, "新しい名前");
  EXPECT_EQ(fields.source, "http://a.example/x");
}

TEST_F(SaveNameDialogTest, ALongerTextGivenToAFieldCanBeShortenedButNotLengthened) {
  // One slash and 299 letters make 300 characters.
  const std::string longPath = "/" + std::string(299, 'p');
  dialog.SetFields({"name", longPath});
  QLineEdit* source = dialog.sourceEdit();
  // The cursor goes to the end without selecting, so the next insert would append and not replace
  // anything.
  source->end(false);
  source->insert("q");
  EXPECT_EQ(source->text().size(), 300);
  source->backspace();
  EXPECT_EQ(source->text().size(), 299);
  source->insert("qq");
  // The limit has followed the text down. Had it stayed at 300, QLineEdit would have cut "qq" to
  // the one letter that fits and the size would be 300.
  EXPECT_EQ(source->text().size(), 299);
}

}  // namespace
}  // namespace ltpk::test
