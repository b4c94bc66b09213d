// Drops on the list: files, text and URLs, each through AddItem.
#include <gmock/gmock.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "app/window/item_list_view.h"
#include "window_fixture.h"

namespace ltpk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DropTest : public WindowTest {
 protected:
  // Drops |data| on the list; whether the drop was taken.
  bool DropOnList(const QMimeData& data) {
    QWidget* viewport = dialog->listView()->viewport();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(QPoint(5, 5), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPointF(5, 5), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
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
  EXPECT_TRUE(DropOnList(data));
  EXPECT_THAT(Sources(), ElementsAre(first, third));
  EXPECT_THAT(ui.Messages(), ElementsAre("M エラー stop: ファイルが見つかりません"));
}

TEST_F(DropTest, TextIsOneItem) {
  StartDialog();
  QMimeData data;
  data.setText("http://a.example/t.zip");
  data.setUrls({QUrl("http://a.example/other.zip")});
  EXPECT_TRUE(DropOnList(data));
  EXPECT_THAT(Sources(), ElementsAre("http://a.example/t.zip"));
}

TEST_F(DropTest, ABareUrlIsOneItem) {
  StartDialog();
  QMimeData data;
  data.setUrls({QUrl("ftp://a.example/u.zip"), QUrl("ftp://a.example/v.zip")});
  EXPECT_TRUE(DropOnList(data));
  EXPECT_THAT(Sources(), ElementsAre("ftp://a.example/u.zip"));
}

TEST_F(DropTest, OtherDataIsRefused) {
  StartDialog();
  QMimeData data;
  data.setData("application/x-other", "bytes");
  EXPECT_FALSE(DropOnList(data));
  EXPECT_THAT(Sources(), IsEmpty());
  EXPECT_THAT(ui.log, IsEmpty());
}

TEST_F(DropTest, ADragIsAcceptedAsACopy) {
  StartDialog();
  QMimeData data;
  data.setData("application/x-other", "bytes");
  QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(dialog->listView()->viewport(), &event);
  EXPECT_TRUE(event.isAccepted());
  EXPECT_EQ(event.dropAction(), Qt::CopyAction);
}

}  // namespace
}  // namespace ltpk::test
