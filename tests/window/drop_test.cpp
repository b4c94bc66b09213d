// Drops on the list: files, text and URLs, each through AddItem.
#include <gmock/gmock.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QTest>
#include <QMimeData>
#include <QUrl>

#include "app/authoring/messages.h"
#include "app/window/item_list_view.h"
#include "window_fixture.h"

namespace ltpk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Sends made-up drag and drop events to the list and to the text fields, and checks which items
// result, which messages appear and what the events report back. DropOnList carries a QMimeData
// through an enter event and a drop event sent straight to the widget, so no real drag takes
// place. A test fills in the formats on offer, then reads Sources() for the list and ui.log for
// the messages. The tests of the URL field and of Ctrl+V use the clipboard for the same intake and
// show the window first, since the result depends on the focus.
class DropTest : public WindowTest {
 protected:
  // Drops |data| on the list; whether the drop was taken.
  bool DropOnList(const QMimeData& data) {
    // An item view receives drag and drop through its viewport, so the events go there and not to
    // the view itself.
    QWidget* viewport = dialog->listView()->viewport();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(QPoint(5, 5), actions, &data, Qt::LeftButton, Qt::NoModifier);
    // The enter event comes first, as in a real drag. Its answer is not looked at here;
    // ADragIsAcceptedAsACopy covers it.
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPointF(5, 5), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    // sendEvent returns only after the event is handled, so the accepted state is final here.
    return drop.isAccepted();
  }
};

TEST_F(DropTest, ThreeFilesOfWhichTheSecondIsMissingAddTheOtherTwo) {
  StartDialog();
  const std::string first = MakeFile("first.txt"), third = MakeFile("third.txt");
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(first)),
                QUrl::fromLocalFile(QString::fromStdString(files / "missing.txt")),
                QUrl::fromLocalFile(QString::fromStdString(third))});
  // The drop counts as taken although one of its three files was refused.
  EXPECT_TRUE(DropOnList(data));
  EXPECT_THAT(Sources(), ElementsAre(first, third));
  EXPECT_THAT(ui.Messages(), ElementsAre("M エラー stop: ファイルが見つかりません\n" + (files / "missing.txt")));
}

TEST_F(DropTest, AUriListIsTakenAsTheListAlsoBesideText) {
  StartDialog();
  const std::string a = MakeFile("a.txt"), b = MakeFile("b.txt");
  const QString aUrl = QUrl::fromLocalFile(QString::fromStdString(a)).toString();
  const QString bUrl = QUrl::fromLocalFile(QString::fromStdString(b)).toString();
  struct Case {
    const char* label;
    QStringList uris;  // empty: none offered
    QString text;      // empty: none offered
    std::vector<std::string> sources;
  };
  const Case cases[] = {
      {"two HTTP URLs with their text: both", {"http://a.example/1.zip", "http://a.example/2.zip"},
       "http://a.example/1.zip\nhttp://a.example/2.zip", {"http://a.example/1.zip", "http://a.example/2.zip"}},
      {"two FTP URLs alone: both", {"ftp://a.example/u.zip", "ftp://a.example/v.zip"}, "",
       {"ftp://a.example/u.zip", "ftp://a.example/v.zip"}},
      {"two local files with their paths as text: both", {aUrl, bUrl},
       QString::fromStdString(a + "\n" + b), {a, b}},
      {"local files and remote URLs: every one, in order", {"http://a.example/1.zip", aUrl, "http://x/2", bUrl},
       "", {"http://a.example/1.zip", a, "http://x/2", b}},
      {"text alone: one item", {}, "http://a.example/t.zip", {"http://a.example/t.zip"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    dialog->list().RemoveAll();
    QMimeData data;
    // Written as raw bytes, with CRLF after each line including the last, as the text/uri-list
    // format has it.
    if (!c.uris.isEmpty()) data.setData("text/uri-list", (c.uris.join("\r\n") + "\r\n").toUtf8());
    if (!c.text.isEmpty()) data.setData("text/plain", c.text.toUtf8());
    EXPECT_TRUE(DropOnList(data));
    EXPECT_EQ(Sources(), c.sources);
  }
  // Also shows that the text beside a URI list is not taken in addition: its URLs would have been
  // reported as already listed.
  EXPECT_THAT(ui.log, IsEmpty());
}

TEST_F(DropTest, EveryUrlOfAListGoesThroughTheIntakeWithItsOwnMessages) {
  StartDialog();
  QMimeData data;
  // Of the five entries, the gopher one is an unsupported service and the second 1.zip is already
  // listed. The other three are added in order, and the two messages come in the order of their
  // entries.
  data.setData("text/uri-list", "http://a.example/1.zip\r\ngopher://a.example/2\r\nftp://b.example/3.zip\r\n"
                                "http://a.example/1.zip\r\nhttp://c.example/4.zip\r\n");
  EXPECT_TRUE(DropOnList(data));
  EXPECT_THAT(Sources(), ElementsAre("http://a.example/1.zip", "ftp://b.example/3.zip", "http://c.example/4.zip"));
  EXPECT_THAT(ui.Messages(), ElementsAre("M エラー stop: " + text::Format(text::kUnsupportedService, "gopher://a.example/2"),
                                         "M 注意 exclamation: " + text::Tr(text::kAlreadyListed)));
}

// A URL longer than a document may hold: typed or pasted into the URL field it is kept
// whole and refused as a drop of it is, never cut and added.
TEST_F(DropTest, ALongUrlPastedIntoTheUrlFieldIsRefusedWholeAsADropIs) {
  StartDialog();
  const std::string url = "http://a.example/" + std::string(302, 'p') + ".zip";
  // 17 characters before the run, 302 in it and 4 after it make 323.
  ASSERT_EQ(url.size(), 323u);
  QMimeData data;
  data.setText(QString::fromStdString(url));
  EXPECT_TRUE(DropOnList(data));
  const std::vector<std::string> dropped = ui.Messages();
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_EQ(dropped[0], "M エラー stop: " + text::Format(text::kItemTooLong, url));

  // Emptied so that the messages of the pasted URL can be compared as a whole with those of the
  // drop.
  ui.log.clear();
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  QApplication::clipboard()->setText(QString::fromStdString(url));
  QLineEdit* field = Edit("url");
  field->setFocus();
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  // Checked before Return is pressed: the field itself must not have cut the text, or a shortened
  // URL could be added.
  EXPECT_EQ(field->text().toStdString(), url);
  // Return in the URL field starts the same intake as the add button.
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(ui.Messages(), dropped);
  EXPECT_THAT(Sources(), IsEmpty());
  EXPECT_EQ(field->text().toStdString(), url) << "kept for the user to shorten";
}

TEST_F(DropTest, FilesDroppedOnANameFieldAreAddedAndTheFieldKeepsItsText) {
  StartDialog();
  const std::string a = MakeFile("a.txt");
  for (const char* field : {"name", "title", "subtitle"}) {
    SCOPED_TRACE(field);
    dialog->list().RemoveAll();
    QLineEdit* edit = Edit(field);
    // The subtitle field starts disabled. Enabling each field tests all three in the state in
    // which a user could type there.
    edit->setEnabled(true);
    const QString before = edit->text();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(a)), QUrl("http://a.example/b.zip")});
    // Text is offered beside the URLs because a line edit would insert it by default; the
    // unchanged field then shows that the drop went to the list instead.
    data.setText(QString::fromStdString("file://" + a));
    QDragEnterEvent enter(QPoint(3, 3), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    // In a real drag a refused enter event would mean that no drop follows.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(3, 3), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
    EXPECT_THAT(Sources(), ElementsAre(a, "http://a.example/b.zip"));
    EXPECT_EQ(edit->text(), before);
  }
  EXPECT_THAT(ui.log, IsEmpty());
}

// Ctrl+V adds items with the focus anywhere but in a text field, which pastes its text.
TEST_F(DropTest, CtrlVAddsItemsWhereverAFieldDoesNotTakeIt) {
  StartDialog();
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  QApplication::clipboard()->setText("http://a.example/p.zip");
  // Wherever the focus lands when the window is shown, which is the check box at the head of the
  // tab order. This covers Ctrl+V before the user has clicked anything.
  QWidget* start = QApplication::focusWidget();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->objectName(), "temporaryFolder") << "the focus at start";
  QTest::keyClick(start, Qt::Key_V, Qt::ControlModifier);
  EXPECT_THAT(Sources(), ElementsAre("http://a.example/p.zip"));

  dialog->list().RemoveAll();
  Find<QWidget>("save")->setFocus();
  // A URL other than the first, so an item left over from the step above could not pass for this
  // one.
  QApplication::clipboard()->setText("http://a.example/q.zip");
  QTest::keyClick(Find<QWidget>("save"), Qt::Key_V, Qt::ControlModifier);
  EXPECT_THAT(Sources(), ElementsAre("http://a.example/q.zip"));

  dialog->list().RemoveAll();
  QLineEdit* title = Edit("title");
  // The title starts with the date; emptied, it holds just the pasted text afterwards.
  title->clear();
  title->setFocus();
  QTest::keyClick(title, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(title->text(), QStringLiteral("http://a.example/q.zip"));
  EXPECT_THAT(Sources(), IsEmpty());
}

TEST_F(DropTest, OtherDataIsRefused) {
  StartDialog();
  QMimeData data;
  // Neither text nor a URL list, so there is nothing to make an item from.
  data.setData("application/x-other", "bytes");
  EXPECT_FALSE(DropOnList(data));
  EXPECT_THAT(Sources(), IsEmpty());
  EXPECT_THAT(ui.log, IsEmpty());
}

TEST_F(DropTest, ADragIsAcceptedAsACopy) {
  StartDialog();
  QMimeData data;
  // The same data as in OtherDataIsRefused: the enter event is accepted whatever is carried, and
  // the refusal comes only at the drop.
  data.setData("application/x-other", "bytes");
  QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(dialog->listView()->viewport(), &event);
  EXPECT_TRUE(event.isAccepted());
  // Copy and move are both offered. Answering with copy matters because the source of a move may
  // delete its files afterwards.
  EXPECT_EQ(event.dropAction(), Qt::CopyAction);
}

}  // namespace
}  // namespace ltpk::test
