// The Qt user interface's hand-offs to the desktop: xdg-email and the help viewer.
#include <sys/stat.h>

#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <optional>

#include "app/window/mail_hand_off.h"
#include "app/window/wrappable_text.h"
#include "app/window/qt_text.h"
#include "app/window/qt_user_interface.h"
#include "window_fixture.h"

namespace ltpk::test {
namespace {

using ltc::test::ReadFileBytes;
using ltc::test::ScopedEnv;
using ltc::test::ScopedTempDir;
using ltc::test::WriteFileBytes;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// An xdg-email of the test's own that notes its arguments and exits with |status|.
void FakeXdgEmail(const ScopedTempDir& bin, int status) {
  // The shell's printf reuses its format for each argument, so the arguments file ends up with one
  // line per argument.
  const std::string script = "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + bin.path() + "/arguments\"\nexit " +
                             std::to_string(status) + "\n";
  ASSERT_TRUE(WriteFileBytes(bin / "xdg-email", script));
  // Starting a program through PATH needs the execute bit, which 0700 gives to the owner alone.
  chmod((bin / "xdg-email").c_str(), 0700);
}

TEST(MailHandOffTest, PassesTheAttachmentAndReadsTheExitStatus) {
  const struct {
    int status;
    MailHandOffResult result;
  } cases[] = {
      {0, MailHandOffResult::kTaken},
      {3, MailHandOffResult::kNotStarted},  // no mail tool
      {4, MailHandOffResult::kRefused},
  };
  for (const auto& c : cases) {
    ScopedTempDir bin;
    FakeXdgEmail(bin, c.status);
    // The fake's folder comes first, so it is found before any installed xdg-email.
    ScopedEnv path("PATH", bin.path() + ":/usr/bin:/bin");
    MailHandOff mail;
    EXPECT_EQ(mail.Send("/tmp/名前 - 題.cra"), c.result) << c.status;
    // Comparing the whole file shows the path arrived as one argument: split at its spaces, it
    // would fill three lines after --attach instead of one.
    EXPECT_EQ(ReadFileBytes(bin / "arguments"), "--attach\n/tmp/名前 - 題.cra\n");
  }
}

TEST(MailHandOffTest, WithoutXdgEmailNoMailProgramStarts) {
  // The empty folder is the whole PATH here, so even an installed xdg-email is out of reach.
  ScopedTempDir empty;
  ScopedEnv path("PATH", empty.path());
  MailHandOff mail;
  EXPECT_EQ(mail.Send("/tmp/x.cr"), MailHandOffResult::kNotStarted);
}

// The help page goes to xdg-open, whose failure (no viewer) is the window's to tell.
TEST(QtUserInterfaceTest, TheHelpPageIsShownOnlyWhenTheDesktopsViewerTakesIt) {
  TestApplication();
  ScopedTempDir pages;
  ASSERT_TRUE(WriteFileBytes(pages / "index.htm", "<html></html>"));
  for (const auto& [status, shown] : {std::pair{0, true}, std::pair{3, false}, std::pair{4, false}}) {
    ScopedTempDir bin;
    const std::string script = "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + bin.path() + "/arguments\"\nexit " +
                               std::to_string(status) + "\n";
    ASSERT_TRUE(WriteFileBytes(bin / "xdg-open", script));
    chmod((bin / "xdg-open").c_str(), 0700);
    ScopedEnv path("PATH", bin.path() + ":/usr/bin:/bin");
    QtUserInterface ui;
    EXPECT_EQ(ui.OpenPage(pages / "index.htm"), shown) << status;
    EXPECT_EQ(ReadFileBytes(bin / "arguments"), pages / "index.htm\n");
  }
  ScopedTempDir empty;
  ScopedEnv path("PATH", empty.path());
  QtUserInterface ui;
  EXPECT_FALSE(ui.OpenPage(pages / "index.htm")) << "no xdg-open";
}

TEST(QtUserInterfaceTest, AMissingHelpPageIsNotShown) {
  TestApplication();
  QtUserInterface ui;
  ScopedTempDir dir;
  EXPECT_FALSE(ui.OpenPage(dir / "Help/LTpkPro/index.htm"));
}

struct ShownBox {
  QString windowTitle;  // as the window system shows it
  QString text, informative;
};

// What the next message box shows, read while it is open, then closed.
ShownBox ReadNextBox(const std::function<void()>& open) {
  ShownBox shown;
  // Queued before open() because open() blocks in the box's own event loop, and that loop is what
  // runs this lambda. If no modal message box is up by then, |shown| stays empty and the callers'
  // comparisons fail.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    // The title comes from the native window's handle rather than the widget's property, so text
    // added to the caption on the way there would be noticed.
    shown = {box->windowHandle() ? box->windowHandle()->title() : QString(), box->text(), box->informativeText()};
    // Closing the box ends its event loop, which lets open() return.
    box->accept();
  });
  open();
  return shown;
}

TEST(QtUserInterfaceTest, BoxesShowTheirCaptionAloneAndTheDetailUnderTheMessage) {
  TestApplication();
  QtUserInterface ui;
  const struct {
    const char* caption;
    const char* text;
    const char* detail;
  } cases[] = {
      {"エラー", "Cairnファイルを保存するときにエラーが発生しました", "ファイル: /x/a.cr\n理由: Permission denied"},
      {"注意", "名前はかならず入力してください。", ""},
      {"Lattice Packwright Pro", "ヘルプファイルを表示できません。", ""},
  };
  for (const auto& c : cases) {
    const ShownBox shown = ReadNextBox([&] { ui.ShowDetailedMessage(c.text, c.detail, c.caption, MessageIcon::kStop); });
    EXPECT_EQ(U(shown.windowTitle), c.caption);
    EXPECT_EQ(U(shown.text), c.text);
    EXPECT_EQ(U(shown.informative), c.detail);
  }
  EXPECT_EQ(U(ReadNextBox([&] { ui.ShowMessage("m", "注意", MessageIcon::kExclamation); }).windowTitle), "注意");
}

// A URL too long for a document is shown whole: the box can wrap it and stays on the screen.
TEST(QtUserInterfaceTest, ALongUrlInAMessageIsShownWholeAndWrapped) {
  TestApplication();
  QtUserInterface ui;
  const std::string url = "http://a.example/" + std::string(302, 'p') + ".zip";
  const std::string message = url + " は長すぎるため追加できません。";
  const ShownBox shown = ReadNextBox([&] { ui.ShowMessage(message, "エラー", MessageIcon::kStop); });
  EXPECT_EQ(U(QString(shown.text).remove(QChar(0x200B))), message);
  // Wrapped at a box's width, no line is wider: the URL breaks where it must.
  const QFontMetrics metrics(QApplication::font());
  const int boxWidth = metrics.horizontalAdvance(QString(50, 'p'));
  EXPECT_LE(metrics.boundingRect(QRect(0, 0, boxWidth, 100000), Qt::TextWordWrap, shown.text).width(), boxWidth);
  EXPECT_GT(metrics.boundingRect(QRect(0, 0, boxWidth, 100000), Qt::TextWordWrap, Q(message)).width(), boxWidth);
  EXPECT_EQ(U(Wrappable(QStringLiteral("短い文 http://a/b"))), "短い文 http://a/b");
}

// Also run on a real X display by the real-window check.
TEST(QtUserInterfaceTest, TheFileChooserAndItsReplaceQuestionAreJapanese) {
  TestApplication();
  QtUserInterface ui;
  ScopedTempDir dir;
  // The file has to exist already, or accepting its name would raise no replace question.
  ASSERT_TRUE(WriteFileBytes(dir / "old.cr", "old"));
  QStringList buttons, labels;
  QString question;
  QTimer::singleShot(0, [&] {
    auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!chooser) return;
    for (const QAbstractButton* button : chooser->findChildren<QAbstractButton*>())
      if (button->isVisible() && !button->text().isEmpty()) buttons << button->text();
    for (const QLabel* label : chooser->findChildren<QLabel*>())
      if (label->isVisible() && !label->text().isEmpty()) labels << label->text();
    // Accepting an existing file asks first; the answer No keeps the chooser open.
    QTimer::singleShot(0, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        // |question| stays empty when no box appears, so the check for old.cr below fails as well.
        question = box->text();
        box->reject();
      }
    });
    chooser->selectFile(QString::fromStdString(dir / "old.cr"));
    // QFileDialog declares accept() protected, so the call goes through QDialog, where it is
    // public; being virtual, it still runs the chooser's version. It blocks while the replace
    // question is open, and the timer queued just above answers that question from inside.
    static_cast<QDialog*>(chooser)->accept();
    // The answer No left the chooser open, so it is cancelled here; otherwise ChooseSaveFile would
    // not return.
    chooser->reject();
  });
  // A cancelled chooser gives an empty path, even though a file had been selected.
  EXPECT_EQ(ui.ChooseSaveFile({"Cairn (*.cr)", "cr", "提案"}), "");
  EXPECT_THAT(buttons, Contains(QStringLiteral("保存(&S)")));
  EXPECT_THAT(buttons, Contains(QStringLiteral("キャンセル")));
  EXPECT_THAT(labels, Contains(QStringLiteral("ファイル名(&N):")));
  EXPECT_THAT(U(question), HasSubstr("old.cr"));
  EXPECT_THAT(U(question), Not(HasSubstr("already exists")));
}

// The code dialog gives what was typed once, in UTF-8, and wipes its field: a copy
// of the field's text taken while the dialog was open shares its buffer, which
// holds nothing of the code afterwards.
TEST(QtUserInterfaceTest, TheCodeDialogGivesTheCodeAndWipesItsField) {
  TestApplication();
  QtUserInterface ui;
  const std::string prompt = "x.cra の添付ファイルの暗号コードを入力してください。";
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "OK" : "Cancel");
    QString copy;
    QString shownText;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      auto* field = dialog ? dialog->findChild<QLineEdit*>() : nullptr;
      if (!field) return;
      for (const QLabel* label : dialog->findChildren<QLabel*>()) shownText += label->text();
      echo = field->echoMode();
      QTest::keyClicks(field, QStringLiteral("Kq8-zW3!"));
      field->insert(QStringLiteral("暗号"));
      copy = field->text();
      if (accept) QTest::keyClick(field, Qt::Key_Return);
      else dialog->reject();
    });
    const std::optional<ltclib::SecretText> code = ui.AskCode(prompt);
    EXPECT_EQ(U(shownText), prompt);
    EXPECT_EQ(echo, QLineEdit::Password);
    EXPECT_EQ(code.has_value(), accept);
    if (code) {
      EXPECT_EQ(static_cast<const std::string&>(*code), "Kq8-zW3!暗号");
    }
    ASSERT_EQ(copy.size(), 10);
    EXPECT_EQ(copy, QString(10, QChar(0))) << "the field's buffer still holds the code";
  }
}

}  // namespace
}  // namespace ltpk::test

namespace ltpk::test {
namespace {

// Counts the paint events of the widget it watches.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// The work an answer starts (a folder of files added, an archive opened) keeps the
// event loop from running: the owner is painted where the box or chooser was before
// the answer is given back, not when that work is over.
TEST(QtUserInterfaceTest, TheOwnerIsPaintedBeforeAnAnswerIsGivenBack) {
  TestApplication();
  QWidget owner;
  owner.resize(300, 200);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  QtUserInterface ui;
  ui.SetOwner(&owner);
  PaintCounter counter;
  owner.installEventFilter(&counter);
  const struct {
    const char* label;
    std::function<void()> ask;
  } cases[] = {
      {"OK or Cancel", [&] { ui.AskItemOkCancel("q", "/tmp/folder", "c"); }},
      {"a choice", [&] { ui.AskChoice("q", "c", {"開く", "キャンセル"}, 0); }},
      {"the open chooser", [&] { ui.ChooseOpenFile("Cairn (*.cr *.cra)"); }},
      {"the save chooser", [&] { ui.ChooseSaveFile({"Cairn (*.cr)", "cr", ""}); }},
      {"the save-name dialog", [&] {
         SaveNameFields fields;
         ui.EditSaveName(fields);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    QApplication::processEvents();
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      dialog->reject();
      counter.paints = 0;  // from the answer on
    });
    counter.paints = -1;
    c.ask();
    EXPECT_GT(counter.paints, 0);
  }
}

}  // namespace
}  // namespace ltpk::test
