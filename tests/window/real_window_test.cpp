// The window on a real X display (Xvfb): it can be resized. Skipped on any other
// platform; the suite's real-window check runs it under xvfb-run.
#include <gmock/gmock.h>

#include <QProcess>
#include <QTest>

#include "app/window/item_list_view.h"
#include "app/window/qt_text.h"
#include "window_fixture.h"

namespace ltpk::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class RealWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X display";
  }

  // Runs |program| with |arguments|; its standard output, or nothing when it failed.
  static std::optional<QString> Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0) return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
  }
};

TEST_F(RealWindowTest, TheWindowGrowsAndTheListTakesTheGrowth) {
  StartDialog({"http://a.example/x.zip"});
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  const QString window = QString::number(dialog->winId());
  // Whoever manages the window is told it may grow.
  const std::optional<QString> hints = Run("xprop", {"-id", window, "WM_NORMAL_HINTS"});
  ASSERT_TRUE(hints);
  EXPECT_THAT(U(*hints), Not(HasSubstr("program specified maximum size")));

  const QSize before = dialog->size();
  const QSize list = dialog->listView()->size();
  const QPoint save = dialog->findChild<QWidget*>("save")->pos();
  ASSERT_TRUE(Run("xdotool", {"windowsize", "--sync", window, QString::number(before.width() + 200),
                              QString::number(before.height() + 150)}));
  QTRY_COMPARE(dialog->size(), before + QSize(200, 150));
  EXPECT_EQ(dialog->listView()->size(), list + QSize(200, 150));
  EXPECT_EQ(dialog->findChild<QWidget*>("save")->pos(), save + QPoint(200, 150));
}

}  // namespace
}  // namespace ltpk::test
