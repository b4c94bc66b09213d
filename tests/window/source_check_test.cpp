// The window's check of the list's sources: the menu entry, the report's dialog
// with the failing rows first, a list without servers.
#include <gmock/gmock.h>

#include <QApplication>
#include <QMessageBox>
#include <QTableWidget>
#include <QTimer>

#include "app/window/qt_text.h"
#include "app/window/source_check_dialog.h"
#include "loopback_server.h"
#include "window_fixture.h"

namespace ltpk::test {
namespace {

using ::testing::ElementsAre;

class SourceCheckTest : public WindowTest {
 protected:
  // Triggers the entry and returns the rows (URL, result) of the report's dialog,
  // or the text of the message shown instead; every modal window met is closed.
  std::vector<std::pair<std::string, std::string>> Run(std::string* message = nullptr) {
    QAction* entry = dialog->findChild<QAction*>("checkSources");
    EXPECT_NE(entry, nullptr);
    if (!entry) return {};
    std::vector<std::pair<std::string, std::string>> rows;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* shown = QApplication::activeModalWidget();
      if (auto* report = qobject_cast<QDialog*>(shown); report && report->objectName() == "sourceCheck") {
        auto* table = report->findChild<QTableWidget*>("sourceTable");
        for (int row = 0; table && row < table->rowCount(); ++row)
          rows.emplace_back(U(table->item(row, 0)->text()), U(table->item(row, 1)->text()));
        report->reject();
      } else if (auto* box = qobject_cast<QMessageBox*>(shown)) {
        if (message) *message = U(box->text());
        box->accept();
      }
    });
    poll.start(20);
    entry->trigger();
    return rows;
  }

  ltc::test::ScopedEnv noProxy_{"http_proxy", std::nullopt}, noAllProxy_{"all_proxy", std::nullopt};
  ltc::test::ScopedTempDir logs_;
};

TEST_F(SourceCheckTest, TheReportShowsFailingRowsFirst) {
  const auto server = ltc::test::LoopbackServer::Start("http_server.py", {logs_.path()});
  ASSERT_TRUE(server);
  const std::string origin = server->Origin("http");
  StartDialog({origin + "/ok/a.zip", origin + "/missing", "http://no-such-host.invalid/b.zip", origin + "/moved/0"});
  QAction* entry = dialog->findChild<QAction*>("checkSources");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->text(), QStringLiteral("ソースを確認(&C)..."));
  EXPECT_TRUE(dialog->actions().contains(entry));
  EXPECT_THAT(Run(), ElementsAre(std::pair<std::string, std::string>{origin + "/missing", "404 Not Found"},
                                 std::pair<std::string, std::string>{"http://no-such-host.invalid/b.zip",
                                                                     "そのホストはありません"},
                                 std::pair<std::string, std::string>{origin + "/ok/a.zip",
                                                                     "OK（12 バイト、2026-12-01 10:00:00 UTC）"},
                                 std::pair<std::string, std::string>{
                                     origin + "/moved/0", "OK（12 バイト、2026-12-01 10:00:00 UTC）（転送 1 回）"}));
  // The window's own list stays as it was.
  EXPECT_EQ(Sources().size(), 4u);
}

TEST_F(SourceCheckTest, AListWithoutServersSaysSo) {
  StartDialog({MakeFile("local.txt")});
  std::string message;
  EXPECT_TRUE(Run(&message).empty());
  EXPECT_EQ(message, "リストに FTP と HTTP の項目がありません。");
}

TEST(SourceResultTextTest, EachResultInWords) {
  const struct {
    SourceAnswer answer;
    const char* text;
  } cases[] = {
      {{"u", LTC_SOURCE_OK, 200, "", -1, -1, 0, ""}, "OK"},
      {{"u", LTC_SOURCE_OK, 200, "", 5, -1, 0, ""}, "OK（5 バイト）"},
      {{"u", LTC_SOURCE_REFUSED, 550, "550 No such file", -1, -1, 0, ""}, "550 No such file"},
      {{"u", LTC_SOURCE_TIMED_OUT, 0, "", -1, -1, 0, ""}, "10 秒で時間切れになりました"},
      {{"u", LTC_SOURCE_TOO_MANY_REDIRECTS, 301, "", -1, -1, 10, ""}, "転送が 10 回を超えました"},
      {{"u", LTC_SOURCE_NO_CONNECTION, 0, "", -1, -1, 0, "refused"}, "接続できません: refused"},
      {{"u", LTC_SOURCE_LOGIN_REFUSED, 530, "", -1, -1, 0, ""}, "ログインが拒否されました"},
  };
  for (const auto& c : cases) EXPECT_EQ(U(SourceResultText(c.answer, 10)), c.text);
}

}  // namespace
}  // namespace ltpk::test
