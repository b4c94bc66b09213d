// Enter saves, Esc and the close box ask before the dialog ends, the version dialog.
#include <gmock/gmock.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "app/window/about_dialog.h"
#include "app/window/qt_text.h"
#include "window_fixture.h"

namespace ltpk::test {
namespace {

using ::testing::ElementsAre;

// Written in the form that ScriptedUser logs for AskOkCancel: Q, the caption, then the text.
const std::string kExitQuestion = "Q Lattice Packwright Pro: 終了してよろしいですか？";

class ExitAndKeysTest : public WindowTest {
 protected:
  // Returns once the window system has exposed the dialog. A failed ASSERT here leaves just this
  // helper, so the calling test records the failure and goes on.
  void Show() {
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  }
};

TEST_F(ExitAndKeysTest, EnterAddsTheTypedUrlAndSavesElsewhere) {
  struct Case {
    const char* label;
    const char* focus;
    const char* url;
    std::vector<std::string> log;
    std::size_t items;
  };
  // The list starts with one item, so 2 items mean that the typed URL was added and 1 that Enter
  // went to saving. The chooser's proposed name joins the name 名前 and the title t, which is set in
  // the loop.
  const Case cases[] = {
      {"URL edit holding text: added", "url", "http://a.example/typed.zip", {}, 2},
      {"Enter key of the keypad too", "url", "http://a.example/pad.zip", {}, 2},
      {"empty URL edit: saved", "url", "", {"C Cairn (*.cr) .cr [名前 - t]"}, 1},
      {"another field: saved, the URL stays typed", "title", "http://a.example/typed.zip",
       {"C Cairn (*.cr) .cr [名前 - t]"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    StartDialog({"http://a.example/x.zip"});
    Show();
    Edit("title")->setText("t");
    Edit("url")->setText(c.url);
    Edit(c.focus)->setFocus();
    // Rows that expect a log line reach the file chooser and need an answer. The other rows queue
    // none, so a chooser opened there by mistake fails the test.
    if (!c.log.empty()) ui.chooserAnswers.push_back("");  // Cancel
    ui.log.clear();
    // The label also picks the key: the row beginning with "Enter key" sends the keypad's
    // Key_Enter, the others send Key_Return.
    QTest::keyClick(Edit(c.focus), std::string(c.label).starts_with("Enter key") ? Qt::Key_Enter : Qt::Key_Return);
    EXPECT_EQ(ui.log, c.log);
    EXPECT_EQ(dialog->list().size(), c.items);
    // Adding empties the edit, while saving leaves the typed URL in place.
    EXPECT_EQ(Edit("url")->text(), c.items == 2 ? QString() : QString(c.url));
    EXPECT_TRUE(dialog->isVisible());
  }
}

TEST_F(ExitAndKeysTest, EscAnsweredWithCancelKeepsTheDialog) {
  StartDialog();
  Show();
  ui.questionAnswers.push_back(false);
  QTest::keyClick(dialog.get(), Qt::Key_Escape);
  EXPECT_THAT(ui.log, ElementsAre(kExitQuestion));
  EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ExitAndKeysTest, CloseBoxAsksAndOkEndsTheDialog) {
  StartDialog();
  Show();
  // The answers are used up in order: Cancel for the first close, OK for the second. close()
  // returns false when the dialog refuses to go.
  ui.questionAnswers = {false, true};
  EXPECT_FALSE(dialog->close());
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->close());
  EXPECT_THAT(ui.log, ElementsAre(kExitQuestion, kExitQuestion));
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(ExitAndKeysTest, ExitButtonAsks) {
  StartDialog();
  Show();
  ui.questionAnswers.push_back(true);
  Click("exit");
  EXPECT_THAT(ui.log, ElementsAre(kExitQuestion));
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ExitAndKeysTest, VersionEntryShowsTheVersionDialog) {
  StartDialog();
  Show();
  QAction* about = dialog->findChild<QAction*>("about");
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->text(), QStringLiteral("Lattice PackwrightPro のﾊﾞｰｼﾞｮﾝ情報(&A)..."));
  EXPECT_TRUE(dialog->actions().contains(about));
  EXPECT_EQ(dialog->contextMenuPolicy(), Qt::ActionsContextMenu);

  QString caption, shownCaption, version;
  // Queued before trigger(), which does not return while the modal dialog is open. The callback
  // runs in that dialog's event loop, copies the texts while the dialog exists, then closes it. If
  // another window is active the texts stay empty and the checks below fail.
  QTimer::singleShot(0, [&] {
    auto* shown = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
    if (!shown) return;
    caption = shown->windowTitle();
    shownCaption = shown->windowHandle() ? shown->windowHandle()->title() : QString();
    version = shown->versionLabel()->text();
    shown->accept();
  });
  about->trigger();
  EXPECT_EQ(caption, QStringLiteral("Lattice Packwright Pro のﾊﾞｰｼﾞｮﾝ情報"));
  EXPECT_EQ(shownCaption, caption);  // as the window system shows it: the product named once
  EXPECT_EQ(version, QStringLiteral("Lattice Packwright Pro バージョン 1.0.6"));
}

}  // namespace
}  // namespace ltpk::test
