// The main dialog's start, its fields, enabling rules and list commands.
#include <gmock/gmock.h>
#include <sys/prctl.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QMenu>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QToolButton>

#include "app/authoring/messages.h"
#include "app/window/about_dialog.h"
#include "app/window/item_list_view.h"
#include "app/window/qt_text.h"
#include "window_fixture.h"

namespace ltpk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Works the main dialog through its widgets, found by object name, and checks field states, list
// contents, layout and the log of messages and questions. StartDialog leaves a dialog ready for
// use, with any items passed to it as if from the command line. Answers to questions and to the
// save-name dialog are queued in ui before the click that needs them, so no box blocks a test; the
// version dialog is really opened, and a timer closes it. Tests of painting, mouse clicks and
// resizing show the window first.
class MainDialogTest : public WindowTest {};

TEST_F(MainDialogTest, StartsWithTodaysDateSelectedAsTitle) {
  // Read before and after the start, so a run that crosses midnight still matches one of the two
  // dates.
  const QString before = QDate::currentDate().toString("yyyyMMdd");
  StartDialog();
  const QString after = QDate::currentDate().toString("yyyyMMdd");
  QLineEdit* title = Edit("title");
  EXPECT_TRUE(title->text() == before || title->text() == after) << U(title->text());
  EXPECT_EQ(title->text().size(), 8);
  // The whole date is selected, so the first key typed replaces it.
  EXPECT_EQ(title->selectedText(), title->text());
  EXPECT_EQ(Edit("name")->text(), QStringLiteral("名前"));
}

TEST_F(MainDialogTest, OptionFieldsStartDisabled) {
  StartDialog();
  for (const char* name : {"code", "confirmation", "subtitle"}) EXPECT_FALSE(Find<QWidget>(name)->isEnabled()) << name;
  for (const char* name : {"codeLabel", "confirmationLabel"}) EXPECT_FALSE(Find<QLabel>(name)->isEnabled()) << name;
}

TEST_F(MainDialogTest, EncryptionBoxEnablesItsFourControlsAndKeepsTheirTexts) {
  StartDialog();
  // Click toggles the box: this one ticks it, the second one below unticks it.
  Click("encrypt");
  for (const char* name : {"code", "confirmation", "codeLabel", "confirmationLabel"})
    EXPECT_TRUE(Find<QWidget>(name)->isEnabled()) << name;
  Edit("code")->setText("secret");
  Click("encrypt");
  for (const char* name : {"code", "confirmation", "codeLabel", "confirmationLabel"})
    EXPECT_FALSE(Find<QWidget>(name)->isEnabled()) << name;
  EXPECT_EQ(Edit("code")->text(), QStringLiteral("secret"));
  // The code left in the field does not count: only the box decides whether the document is
  // encrypted.
  EXPECT_FALSE(dialog->Fields().encrypt);
}

TEST_F(MainDialogTest, SubtitleBoxEnablesTheSubtitle) {
  StartDialog();
  Click("useSubtitle");
  EXPECT_TRUE(Edit("subtitle")->isEnabled());
  Edit("subtitle")->setText("sub");
  Click("useSubtitle");
  EXPECT_FALSE(Edit("subtitle")->isEnabled());
  EXPECT_EQ(Edit("subtitle")->text(), QStringLiteral("sub"));
}

TEST_F(MainDialogTest, CodeFieldsMaskWhatIsTyped) {
  StartDialog();
  EXPECT_EQ(Edit("code")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(Edit("confirmation")->echoMode(), QLineEdit::Password);
}

TEST_F(MainDialogTest, NotDumpableWhileACodeIsTyped) {
  StartDialog();
  // The last check expects the flag to return to 1, which has a meaning only if the process
  // started that way.
  if (prctl(PR_GET_DUMPABLE) != 1) GTEST_SKIP() << "not dumpable to begin with";
  Click("encrypt");
  QTest::keyClicks(Edit("code"), "se");
  // With the flag at 0 the kernel writes no core dump of the process and keeps other unprivileged
  // processes from tracing it, so the typed code stays out of both.
  EXPECT_EQ(prctl(PR_GET_DUMPABLE), 0);
  QTest::keyClicks(Edit("confirmation"), "se");
  Edit("code")->clear();
  // One flag serves both fields, and it goes back to 1 only when the two are empty.
  EXPECT_EQ(prctl(PR_GET_DUMPABLE), 0) << "the confirmation still holds it";
  Edit("confirmation")->clear();
  EXPECT_EQ(prctl(PR_GET_DUMPABLE), 1);
}

TEST_F(MainDialogTest, TabOrderFollowsTheTemplate) {
  StartDialog();
  const std::vector<std::string> expected{"temporaryFolder", "openButton", "name", "title", "useSubtitle", "subtitle", "paste",
                                          "edit", "delete", "deleteAll", "list", "url", "add", "encrypt", "code",
                                          "confirmation", "help", "send", "save", "exit"};
  std::vector<std::string> order;
  QWidget* widget = Find<QWidget>("temporaryFolder");
  // The focus chain is a ring that also holds inner widgets and ones the Tab key skips. Only
  // direct children of the dialog that take Tab focus are counted, and the guard ends the walk if
  // too few of them turn up.
  for (int guard = 0; order.size() < expected.size() && guard < 1000; ++guard, widget = widget->nextInFocusChain())
    if (widget->parentWidget() == dialog.get() && (widget->focusPolicy() & Qt::TabFocus))
      order.push_back(U(widget->objectName()));
  EXPECT_EQ(order, expected);
}

TEST_F(MainDialogTest, ViewRowsFollowTheList) {
  StartDialog({"http://a.example/x.zip", "ftp://b.example/y.txt"});
  const QAbstractItemModel* model = dialog->listView()->model();
  ASSERT_EQ(model->rowCount(), 2);
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("保存名"));
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("ファイル名・ＵＲＬ"));
  // The save name is taken from the last part of the URL.
  EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("y.txt"));
  EXPECT_EQ(model->index(1, 1).data().toString(), QStringLiteral("ftp://b.example/y.txt"));
  // The starting width, which stays as it is while the names are short.
  EXPECT_EQ(dialog->listView()->columnWidth(0), 100);
}

TEST_F(MainDialogTest, AddTakesTheUrlAndEmptiesTheEdit) {
  StartDialog();
  Edit("url")->setText("http://a.example/x.zip");
  Click("add");
  EXPECT_THAT(Sources(), ElementsAre("http://a.example/x.zip"));
  EXPECT_TRUE(Edit("url")->text().isEmpty());
}

TEST_F(MainDialogTest, RefusedAddLeavesTheUrlSelected) {
  StartDialog();
  // An https URL is refused, which makes it a handy way to a failed add.
  Edit("url")->setText("https://a.example/x.zip");
  Click("add");
  EXPECT_THAT(Sources(), IsEmpty());
  ASSERT_EQ(ui.Messages().size(), 1u);
  // The refused text stays and is selected, so the user can correct it or type over it.
  EXPECT_EQ(Edit("url")->selectedText(), QStringLiteral("https://a.example/x.zip"));
}

TEST_F(MainDialogTest, PasteAddsTheClipboardTextAndKeepsTheTypedName) {
  StartDialog();
  Edit("name")->setText("typed");
  // Paste goes through the same field update as Add: the half-typed URL is dropped, while the
  // typed name has to survive.
  Edit("url")->setText("half-typed");
  QApplication::clipboard()->setText("http://a.example/pasted.zip");
  Click("paste");
  EXPECT_THAT(Sources(), ElementsAre("http://a.example/pasted.zip"));
  EXPECT_EQ(Edit("name")->text(), QStringLiteral("typed"));
  EXPECT_TRUE(Edit("url")->text().isEmpty());
}

TEST_F(MainDialogTest, PasteTakesAUrlWhenTheClipboardHoldsNoText) {
  StartDialog();
  // Allocated with new and never deleted here, because the clipboard takes ownership in
  // setMimeData.
  auto* data = new QMimeData;
  data->setUrls({QUrl("http://a.example/link.zip")});
  QApplication::clipboard()->setMimeData(data);
  Click("paste");
  EXPECT_THAT(Sources(), ElementsAre("http://a.example/link.zip"));
}

TEST_F(MainDialogTest, PasteAddsEveryFileAFileManagerCopied) {
  StartDialog();
  const std::string a = MakeFile("a.txt"), b = MakeFile("b.txt");
  const QString urls = QUrl::fromLocalFile(QString::fromStdString(a)).toString() + "\n" +
                       QUrl::fromLocalFile(QString::fromStdString(b)).toString();
  for (const char* format : {"text/uri-list", "x-special/gnome-copied-files"}) {
    SCOPED_TRACE(format);
    // The second round pastes the same two files, which would be refused as already listed.
    dialog->list().RemoveAll();
    auto* data = new QMimeData;
    // The second format begins with a line that names the operation. That "copy" must not turn
    // into an item.
    data->setData(format, (QString(format).startsWith("x-special") ? "copy\n" + urls : urls).toUtf8());
    // File managers offer the paths as plain text as well; taken as text, the two lines would not
    // give two files.
    data->setText(QString::fromStdString(a + "\n" + b));
    QApplication::clipboard()->setMimeData(data);
    Click("paste");
    EXPECT_THAT(Sources(), ElementsAre(a, b));
  }
}

TEST_F(MainDialogTest, EditChangesOnlyTheFirstSelectedRow) {
  StartDialog({"http://a.example/0.zip", "http://a.example/1.zip", "http://a.example/2.zip", "http://a.example/3.zip"});
  // Selected out of order on purpose: "first" means the topmost selected row, here 1, and not the
  // one selected first.
  SelectRows({3, 1, 2});
  ui.dialogAnswers.push_back(SaveNameFields{"renamed.zip", "http://a.example/1.zip"});
  Click("edit");
  // Shows what the save-name dialog was filled with, and that it opened once for three selected
  // rows.
  EXPECT_THAT(ui.log, ElementsAre("D 1.zip | http://a.example/1.zip"));
  EXPECT_THAT(SaveNames(), ElementsAre("0.zip", "renamed.zip", "2.zip", "3.zip"));
  // The change has to reach the view's model and not only the list.
  EXPECT_EQ(dialog->listView()->model()->index(1, 0).data().toString(), QStringLiteral("renamed.zip"));
}

TEST_F(MainDialogTest, EditAndDeleteWithoutSelectionDoNothing) {
  StartDialog({"http://a.example/0.zip"});
  SelectRows({});
  Click("edit");
  Click("delete");
  EXPECT_THAT(ui.log, IsEmpty());
  EXPECT_EQ(dialog->list().size(), 1u);
}

TEST_F(MainDialogTest, DeleteButtonAndKeyRemoveEverySelectedRowWithoutAsking) {
  for (const bool key : {false, true}) {
    SCOPED_TRACE(key ? "Delete key" : "削除");
    StartDialog({"http://a.example/0.zip", "http://a.example/1.zip", "http://a.example/2.zip",
                 "http://a.example/3.zip"});
    // Two separate rows, the later one selected first. If row 1 were removed and the old index 3
    // then used as it stood, the wrong row or none would go.
    SelectRows({3, 1});
    if (key)
      QTest::keyClick(dialog->listView(), Qt::Key_Delete);
    else
      Click("delete");
    EXPECT_THAT(ui.log, IsEmpty());
    EXPECT_THAT(SaveNames(), ElementsAre("0.zip", "2.zip"));
    EXPECT_EQ(dialog->listView()->model()->rowCount(), 2);
  }
}

// Few runs of selected rows are removed run by run, many reset the view: either
// way the view shows what the list holds.
TEST_F(MainDialogTest, DeletingScatteredRowsLeavesTheViewShowingTheList) {
  std::vector<std::string> urls;
  for (int i = 0; i < 300; ++i) urls.push_back("http://a.example/" + std::to_string(i) + ".zip");
  // Three runs (0 to 2, 50 and 299) against 150 runs of a single row each, to reach both ways of
  // updating the view.
  std::vector<int> few = {0, 1, 2, 50, 299}, many;
  for (int row = 1; row < 300; row += 2) many.push_back(row);
  for (const std::vector<int>* rows : {&few, &many}) {
    SCOPED_TRACE(rows->size());
    StartDialog(urls);
    SelectRows(*rows);
    Click("delete");
    // 300 rows less 5 leave 295; 300 less 150 leave 150.
    ASSERT_EQ(dialog->list().size(), urls.size() - rows->size());
    const QAbstractItemModel* model = dialog->listView()->model();
    ASSERT_EQ(static_cast<std::size_t>(model->rowCount()), dialog->list().size());
    // Compares row by row, since an equal count could still hide rows that show the wrong item.
    for (std::size_t i = 0; i < dialog->list().size(); ++i)
      EXPECT_EQ(U(model->index(static_cast<int>(i), 0).data().toString()), dialog->list().at(i).SaveNameUtf8()) << i;
    // The small set removes 0 to 2, so 3 moves to the top; the large one removes the odd rows, so
    // 0 stays there.
    EXPECT_EQ(dialog->list().at(0).SaveNameUtf8(), rows == &few ? "3.zip" : "0.zip");
  }
}

TEST_F(MainDialogTest, ADoubleClickEditsTheRowClicked) {
  StartDialog({"http://a.example/0.zip", "http://a.example/1.zip"});
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  CItemListCtrl* view = dialog->listView();
  // visualRect answers in viewport coordinates, which is also what the mouse events below are
  // given.
  const QPoint row1 = view->visualRect(view->model()->index(1, 1)).center();
  ui.dialogAnswers.push_back(std::nullopt);  // Cancel
  // A plain click comes first and selects the row, as it does under a real double-click.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, row1);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, row1);
  EXPECT_THAT(ui.log, ElementsAre("D 1.zip | http://a.example/1.zip"));
}

TEST_F(MainDialogTest, TheEmptyListShowsWhenItHasTheFocus) {
  StartDialog();
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  QWidget* viewport = dialog->listView()->viewport();
  Find<QWidget>("url")->setFocus();
  // Both pictures are taken of the same empty list, so the focus is the only thing that changes
  // between them. With no row to carry a focus mark, the list itself has to show it.
  const QImage unfocused = viewport->grab().toImage();
  dialog->listView()->setFocus();
  ASSERT_TRUE(dialog->listView()->hasFocus());
  EXPECT_NE(viewport->grab().toImage(), unfocused);
}

TEST_F(MainDialogTest, CtrlVOnTheListPastes) {
  StartDialog();
  QApplication::clipboard()->setText("http://a.example/pasted.zip");
  QTest::keyClick(dialog->listView(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_THAT(Sources(), ElementsAre("http://a.example/pasted.zip"));
}

TEST_F(MainDialogTest, ButtonsCarryMnemonics) {
  StartDialog();
  const std::pair<const char*, const char*> cases[] = {
      {"paste", "貼り付け(&V)"}, {"edit", "編集(&E)"}, {"delete", "削除(&D)"}, {"deleteAll", "すべて削除(&L)"},
      {"add", "追加↑(&I)"},     {"help", "ヘルプ(&H)"}, {"send", "送信(&M)"}, {"save", "保存(&S)"},
      {"exit", "終了(&X)"}};
  for (const auto& [name, label] : cases) {
    const QAbstractButton* button = Find<QAbstractButton>(name);
    EXPECT_EQ(U(button->text()), label) << name;
    // A button takes its shortcut from the & in its text. Comparing the two catches a shortcut
    // that was set separately and no longer fits the label.
    EXPECT_EQ(button->shortcut(), QKeySequence::mnemonic(button->text())) << name;
    EXPECT_FALSE(button->shortcut().isEmpty()) << name;
  }
}

TEST_F(MainDialogTest, TheHelpButtonsMenuOpensTheVersionDialog) {
  StartDialog();
  auto* help = Find<QToolButton>("help");
  ASSERT_NE(help->menu(), nullptr);
  ASSERT_EQ(help->menu()->actions().size(), 1);
  QAction* version = help->menu()->actions().first();
  EXPECT_EQ(version->text(), QStringLiteral("バージョン情報"));
  bool shown = false;
  // Queued before the trigger, because trigger() does not return while the modal dialog is open.
  // The timer fires inside that dialog's event loop and closes it; if another window is active,
  // shown stays false.
  QTimer::singleShot(0, [&] {
    if (auto* about = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget())) {
      shown = true;
      about->accept();
    }
  });
  version->trigger();
  EXPECT_TRUE(shown);
  EXPECT_THAT(ui.log, IsEmpty());  // the help page stays closed
}

TEST_F(MainDialogTest, TheStoredDefaultNameIsAPlaceholderAndSaveAsksForAName) {
  // Built by hand and not with StartDialog, so that SetName can run between the constructor and
  // InitDialog, as it would with a stored name.
  dialog = std::make_unique<CLTpkDlg>(
      MainDialogContext{ui, session->link(), *document, {"http://a.example/a.zip"}, helpPath});
  dialog->SetName(QStringLiteral("ここに名前を入力してください"));
  dialog->InitDialog();
  EXPECT_TRUE(Edit("name")->text().isEmpty());
  EXPECT_EQ(Edit("name")->placeholderText(), QStringLiteral("ここに名前を入力してください"));
  Click("save");
  EXPECT_THAT(ui.Messages(), ElementsAre("M 注意 exclamation: 名前はかならず入力してください。"));
  // The placeholder is only a display: for the program the name is still empty, which is why the
  // save asks for one.
  EXPECT_TRUE(dialog->name().isEmpty());
}

TEST_F(MainDialogTest, TheWindowGrowsFromTheTemplatesSizeAndTheListTakesTheGrowth) {
  StartDialog({"http://a.example/a.zip"});
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  const QSize start = dialog->size();
  // The starting size is also the minimum, so the window can only grow and the controls never have
  // to fit into less room.
  EXPECT_EQ(dialog->minimumSize(), start);
  EXPECT_GT(dialog->maximumSize().width(), start.width());
  const auto geometry = [&](const char* name) { return Find<QWidget>(name)->geometry(); };
  // Taken before the resize, as every check below is relative to these places.
  const QRect list = geometry("list"), name = geometry("name"), url = geometry("url"), save = geometry("save"),
              help = geometry("help"), paste = geometry("paste");
  dialog->resize(start + QSize(200, 150));
  // For 200 more in width and 150 more in height, the list's right and bottom edges move while its
  // top left corner stays. The name field only widens, and the URL field widens and moves down.
  // Save follows the corner, help the bottom edge, and paste does not move.
  EXPECT_EQ(geometry("list"), list.adjusted(0, 0, 200, 150));
  EXPECT_EQ(geometry("name"), name.adjusted(0, 0, 200, 0));
  EXPECT_EQ(geometry("url"), url.adjusted(0, 150, 200, 150));
  EXPECT_EQ(geometry("save"), save.translated(200, 150));
  EXPECT_EQ(geometry("help"), help.translated(0, 150));
  EXPECT_EQ(geometry("paste"), paste);
  // Back at the old size each control must be exactly where it was, so that repeated resizing does
  // not make the layout drift.
  dialog->resize(start);
  EXPECT_EQ(geometry("list"), list);
  EXPECT_EQ(geometry("save"), save);
}

TEST_F(MainDialogTest, TheEncryptionControlsSitInsideTheirFrame) {
  StartDialog();
  auto* group = dialog->findChild<QGroupBox*>();
  ASSERT_NE(group, nullptr);
  // Filled in by hand because the group box's own initStyleOption is protected. The title belongs
  // to it, as the style leaves room for the label when it places the frame.
  QStyleOptionGroupBox option;
  option.initFrom(group);
  option.text = group->title();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  // The style answers in the group box's own coordinates. Moving the rectangle by the group's
  // position makes it comparable with the controls, which are children of the dialog and not of
  // the group.
  const QRect frame = group->style()
                          ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, group)
                          .translated(group->pos());
  const QRect contents = group->style()
                             ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, group)
                             .translated(group->pos());
  for (const char* name : {"encrypt", "code", "confirmation", "codeLabel", "confirmationLabel"}) {
    const QRect control = Find<QWidget>(name)->geometry();
    // The contents area begins below the title, so this keeps controls from running into it; the
    // frame is the limit for the other sides.
    EXPECT_GE(control.top(), contents.top()) << name;
    EXPECT_TRUE(frame.contains(control)) << name;
  }
}

TEST_F(MainDialogTest, TheSaveNameColumnFitsItsNames) {
  StartDialog({"http://a.example/x.zip"});
  EXPECT_EQ(dialog->listView()->columnWidth(0), 100);
  const QString name = QStringLiteral("日本語ファイル名のとても長いテスト.txt");
  // Added through the list and not through a button, so the column has to follow the list itself.
  dialog->list().AddItem("http://a.example/" + U(name));
  QCoreApplication::processEvents();  // the column is fitted once the additions are done
  // Strictly wider than the text, since the cell needs some margin to show the name uncut.
  EXPECT_GT(dialog->listView()->columnWidth(0), dialog->listView()->fontMetrics().horizontalAdvance(name));
}

TEST_F(MainDialogTest, DeleteAllOnAnEmptyListAsksNothing) {
  StartDialog();
  Click("deleteAll");
  EXPECT_THAT(ui.log, IsEmpty());
}

TEST_F(MainDialogTest, DeleteAllAsksAndCancelKeepsEveryRow) {
  StartDialog({"http://a.example/0.zip", "http://a.example/1.zip"});
  // One answer for each click: the first refuses and keeps both rows, the second agrees and
  // empties the list.
  ui.questionAnswers = {false, true};
  Click("deleteAll");
  EXPECT_EQ(dialog->list().size(), 2u);
  Click("deleteAll");
  EXPECT_THAT(ui.log, ElementsAre("Q Lattice Packwright Pro: リストをすべて削除してよろしいですか？",
                                  "Q Lattice Packwright Pro: リストをすべて削除してよろしいですか？"));
  EXPECT_EQ(dialog->list().size(), 0u);
  EXPECT_EQ(dialog->listView()->model()->rowCount(), 0);
}

TEST_F(MainDialogTest, HelpOpensThePageOfTheDataFolder) {
  StartDialog();
  Click("help");
  // The log's H line carries the path handed over for display, so no browser is started.
  EXPECT_THAT(ui.log, ElementsAre("H " + helpPath));
}

TEST_F(MainDialogTest, HelpThatCannotBeShownSaysSo) {
  StartDialog();
  // Makes the test's ui report that the page could not be shown, which leads to the message.
  ui.pageShown = false;
  Click("help");
  EXPECT_THAT(ui.Messages(), ElementsAre("M Lattice Packwright Pro exclamation: ヘルプファイルを表示できません。"));
}

}  // namespace
}  // namespace ltpk::test
