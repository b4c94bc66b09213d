// Opening a Cairn in the window: from the command line, 開く and a drop; the caption,
// the unsaved-changes mark and the questions it brings.
#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "app/authoring/document_build.h"
#include "app/authoring/item_list.h"
#include "app/authoring/messages.h"
#include "app/window/item_list_view.h"
#include "app/window/qt_text.h"
#include "window_fixture.h"

namespace ltpk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Drives the dialog through its ways of opening an archive and checks the list, the caption and
// the unsaved-changes mark after each. A test first writes a real archive with SavedArchive, then
// starts the dialog, so the file exists before anything tries to open it. Answers for choosers and
// questions are put into the fixture's ui before the action that needs them; a choice answer is
// the zero-based index of a button. ui.log then shows which questions were asked, matched whole
// and in order.
class OpenTest : public WindowTest {
 protected:
  // An archive the window's Save wrote: name "作者", title "題", one attachment.
  std::string SavedArchive(const std::string& name) {
    ItemList items(ui);
    EXPECT_TRUE(items.AddItem(MakeFile("a.bin", std::string(2000, 'a'))));
    DocumentFields fields;
    fields.name = "作者";
    fields.title = "題";
    const std::string path = files / name;
    EXPECT_TRUE(BuildAndSave(fields, items.entries(), session->link(), ui, {.path = path}));
    // Drops whatever the build logged, so a test's exact match on ui.log sees only what the dialog
    // does.
    ui.log.clear();
    return path;
  }
  std::string Caption() const { return dialog->windowTitle().toStdString(); }
  std::string Question(std::string_view text) const { return "Q " + std::string(text::kProgramTitle) + ": " + std::string(text); }
  std::string Choice(std::string_view text, std::string_view buttons) const {
    return "A " + std::string(text::kProgramTitle) + ": " + std::string(text) + " [" + std::string(buttons) + "]";
  }
};

TEST_F(OpenTest, ACairnOnTheCommandLineIsOpenedWithItsNameInTheCaption) {
  const std::string path = SavedArchive("doc.cra");
  StartDialog({path});
  EXPECT_EQ(Edit("name")->text().toStdString(), "作者");
  EXPECT_EQ(Edit("title")->text().toStdString(), "題");
  EXPECT_THAT(SaveNames(), ElementsAre("a.bin"));
  // The size is that of the 2000 bytes attached in SavedArchive, and the source names the archive
  // instead of a path on disk.
  EXPECT_THAT(Sources(), ElementsAre("(アーカイブ内) 2,000 バイト"));
  // Qt keeps the [*] placeholder in windowTitle() whether or not the window is modified, so the
  // mark itself has to be checked through modified().
  EXPECT_EQ(Caption(), "doc.cra[*] - Lattice Packwright Pro");
  EXPECT_FALSE(dialog->modified());

  // A typed change marks the window; leaving then asks about it.
  QTest::keyClicks(Edit("title"), "2");
  EXPECT_TRUE(dialog->modified());
  // Index 2 is the third button, キャンセル: the exit is abandoned and the change stays unsaved.
  ui.choiceAnswers = {2};
  dialog->OnExit();
  EXPECT_THAT(ui.log, ElementsAre(Choice(text::Tr(text::kUnsavedExitQuestion), "保存(&S)|破棄(&D)|*キャンセル")));
  EXPECT_TRUE(dialog->modified());
}

TEST_F(OpenTest, OpenAsksBeforeItDropsUnsavedChangesAndSaveProposesTheOpenedFile) {
  const std::string path = SavedArchive("doc.cra");
  StartDialog();
  EXPECT_EQ(Caption(), "Lattice Packwright Pro[*]");
  dialog->list().AddItem("http://w.example/x.zip");
  EXPECT_TRUE(dialog->modified());

  // Ctrl+O, with the changes kept on Cancel.
  QAction* open = dialog->findChild<QAction*>("open");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->shortcut(), QKeySequence(QKeySequence::Open));
  ui.chooserAnswers = {path};
  ui.choiceAnswers = {2};
  open->trigger();
  EXPECT_THAT(SaveNames(), ElementsAre("x.zip"));
  // Assigned afresh, so this attempt does not depend on whether the cancelled one used up its
  // path.
  ui.chooserAnswers = {path};
  ui.choiceAnswers = {1};
  open->trigger();
  // The opened archive replaces the list: x.zip is gone, not joined by a.bin.
  EXPECT_THAT(SaveNames(), ElementsAre("a.bin"));
  EXPECT_FALSE(dialog->modified());

  // Save proposes the opened file; the saved file is the open one afterwards.
  ui.log.clear();
  const std::string again = files / "again.cra";
  ui.chooserAnswers = {again};
  dialog->OnSave();
  EXPECT_THAT(ui.log, ElementsAre("C Cairn アーカイブ (*.cra) .cra [" + path + "]"));
  EXPECT_EQ(Caption(), "again.cra[*] - Lattice Packwright Pro");
  EXPECT_THAT(Sources(), ElementsAre("(アーカイブ内) 2,000 バイト"));
}

TEST_F(OpenTest, TheOpenButtonBesideTheFirstFieldOpensAChosenCairn) {
  const std::string path = SavedArchive("doc.cra");
  StartDialog();
  QAbstractButton* button = dialog->findChild<QAbstractButton*>("openButton");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(U(button->text()), "開く(&O)...");
  // Qt derives a button's shortcut from the & in its text, so (&O) gives Alt+O.
  EXPECT_FALSE(button->shortcut().isEmpty());
  ui.chooserAnswers = {path};
  Click("openButton");
  // A single entry also shows that an unchanged window opens the file without a question.
  EXPECT_THAT(ui.log, ElementsAre("O Cairn (*.cr *.cra)"));
  EXPECT_THAT(SaveNames(), ElementsAre("a.bin"));
  EXPECT_EQ(Caption(), "doc.cra[*] - Lattice Packwright Pro");
}

TEST_F(OpenTest, ADroppedCairnAsksWhetherToOpenItOrAddIt) {
  const std::string path = SavedArchive("dropped.cra");
  StartDialog();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
  auto drop = [&] {
    QWidget* viewport = dialog->listView()->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // A drop is preceded by a drag enter, as in a real drag. sendEvent delivers before it returns,
    // so the events can live on the stack.
    QApplication::sendEvent(viewport, &enter);
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
  };
  ui.choiceAnswers = {2};  // Cancel: nothing
  drop();
  EXPECT_THAT(ui.log, ElementsAre(Choice(text::Format(text::kDropOpenQuestion, path), "*開く(&O)|追加(&A)|キャンセル")));
  EXPECT_THAT(Sources(), ElementsAre());

  ui.choiceAnswers = {1};  // added as an attachment
  drop();
  // Added as an attachment, the archive is listed under its own path; opened, it would show its
  // contents as in the last step.
  EXPECT_THAT(Sources(), ElementsAre(path));

  // Opened, with the unsaved change: Cancel there adds nothing and keeps the list.
  ui.choiceAnswers = {0, 2};
  drop();
  EXPECT_THAT(Sources(), ElementsAre(path));
  // With the list emptied, the entry found at the end can only come from the opened archive.
  dialog->list().RemoveAll();
  ui.choiceAnswers = {0, 1};  // open it, and drop the unsaved change
  drop();
  EXPECT_THAT(Sources(), ElementsAre("(アーカイブ内) 2,000 バイト"));
  EXPECT_THAT(Caption(), HasSubstr("dropped.cra"));
}

}  // namespace
}  // namespace ltpk::test
