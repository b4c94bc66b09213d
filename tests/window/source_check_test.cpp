// The window's check of the list's sources: the menu entry, the report's dialog
// with the failing rows first, a list without servers, each failure told wholly in
// the window's language.
#include <gmock/gmock.h>

#include <QApplication>
#include <QMessageBox>
#include <QTableWidget>
#include <QTimer>

#include <cerrno>
#include <clocale>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/window/application_setup.h"
#include "app/window/qt_text.h"
#include "app/window/source_check_dialog.h"
#include "app/window/source_check_texts.h"
#include "loopback_server.h"
#include "test_env.h"
#include "window_fixture.h"

namespace ltpk::test {
namespace {

using ::testing::ElementsAre;

// Each test drives the check as a user would: StartDialog fills the list, then Run triggers the
// menu entry and hands back what the window displayed. The result is shown in a modal window, so
// it can only be read while trigger() is still waiting on it; Run does that from a timer.
class SourceCheckTest : public WindowTest {
 protected:
  // Triggers the entry and returns the rows (URL, result) of the report's dialog,
  // or the text of the message shown instead; every modal window met is closed.
  std::vector<std::pair<std::string, std::string>> Run(std::string* message = nullptr) {
    QAction* entry = dialog->findChild<QAction*>("checkSources");
    EXPECT_NE(entry, nullptr);
    // EXPECT_NE records the failure but does not stop the function, and a function that returns a
    // value cannot use ASSERT_NE, so a missing entry has to be turned away here before trigger()
    // is called on null.
    if (!entry) return {};
    std::vector<std::pair<std::string, std::string>> rows;
    // Declared after the rows its handler fills, so it is destroyed before them and cannot fire
    // into a dead vector.
    QTimer poll;
    // Runs inside the event loop of whichever modal window is open. Both casts give null for a
    // null widget, so a tick with nothing modal does nothing, and a modal window of another kind
    // is left alone until a later tick finds the report or a message box.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* shown = QApplication::activeModalWidget();
      if (auto* report = qobject_cast<QDialog*>(shown); report && report->objectName() == "sourceCheck") {
        auto* table = report->findChild<QTableWidget*>("sourceTable");
        // A report without its table yields no rows but is still closed below, so the test fails
        // on its comparison and does not hang.
        for (int row = 0; table && row < table->rowCount(); ++row)
          rows.emplace_back(U(table->item(row, 0)->text()), U(table->item(row, 1)->text()));
        // Closing the report ends its modal loop; without this trigger() would not return.
        report->reject();
      } else if (auto* box = qobject_cast<QMessageBox*>(shown)) {
        // If several message boxes come up in one run, the text of the last one is kept.
        if (message) *message = U(box->text());
        box->accept();
      }
    });
    // Has to be running before the entry is triggered, because the code after trigger() is not
    // reached until the modal windows are gone. A tick every 20 ms keeps the wait short.
    poll.start(20);
    entry->trigger();
    return rows;
  }

  // With proxy variables from the caller's environment the loopback requests could go to a proxy,
  // and the expected answers would not come. As members these are in force before SetUp opens the
  // library session.
  ltc::test::ScopedEnv noProxy_{"http_proxy", std::nullopt}, noAllProxy_{"all_proxy", std::nullopt};
  ltc::test::ScopedTempDir logs_;
};

// The five sources are listed as good, missing, unknown host, closed port, redirected. The report
// is expected to bring the three failures to the top in their list order, followed by the two good
// ones in theirs.
TEST_F(SourceCheckTest, TheReportShowsFailingRowsFirst) {
  const auto server = ltc::test::LoopbackServer::Start("http_server.py", {logs_.path()});
  ASSERT_TRUE(server);
  const std::string origin = server->Origin("http");
  // Nothing listens on this port, so the connection is refused at once and the row carries the
  // system's reason without waiting for a timeout.
  const std::string closed = "http://127.0.0.1:" + std::to_string(ltc::test::ClosedLoopbackPort()) + "/c.zip";
  StartDialog({origin + "/ok/a.zip", origin + "/missing", "http://no-such-host.invalid/b.zip", closed,
               origin + "/moved/0"});
  QAction* entry = dialog->findChild<QAction*>("checkSources");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->text(), QStringLiteral("ソースを確認(&C)..."));
  EXPECT_TRUE(dialog->actions().contains(entry));
  // The redirected source keeps the URL from the list, not the one it was sent on to, and the
  // redirect shows only as the count after the result.
  EXPECT_THAT(Run(), ElementsAre(std::pair<std::string, std::string>{origin + "/missing", "404 Not Found"},
                                 std::pair<std::string, std::string>{"http://no-such-host.invalid/b.zip",
                                                                     "そのホストはありません"},
                                 // The system's reason, in the window's language.
                                 std::pair<std::string, std::string>{closed, "接続できません: 接続を拒否されました"},
                                 std::pair<std::string, std::string>{origin + "/ok/a.zip",
                                                                     "OK（12 バイト、2026-12-01 10:00:00 UTC）"},
                                 std::pair<std::string, std::string>{
                                     origin + "/moved/0", "OK（12 バイト、2026-12-01 10:00:00 UTC）（転送 1 回）"}));
  // The window's own list stays as it was.
  EXPECT_EQ(Sources().size(), 5u);
}

// A local file has no server to ask. A message box appears in place of the report, so Run returns
// no rows and the text arrives through its argument.
TEST_F(SourceCheckTest, AListWithoutServersSaysSo) {
  StartDialog({MakeFile("local.txt")});
  std::string message;
  EXPECT_TRUE(Run(&message).empty());
  EXPECT_EQ(message, "リストに FTP と HTTP の項目がありません。");
}

// The first two rows differ in one number only: with -1 the size is unknown and left out, giving a
// bare OK, while 5 adds the byte count. A refusal shows the server's line as it is, without adding
// the status a second time.
TEST(SourceResultTextTest, EachResultInWords) {
  const struct {
    SourceAnswer answer;
    const char* text;
  } cases[] = {
      {{"u", LTC_SOURCE_OK, 200, "", -1, -1, 0, "", 0}, "OK"},
      {{"u", LTC_SOURCE_OK, 200, "", 5, -1, 0, "", 0}, "OK（5 バイト）"},
      {{"u", LTC_SOURCE_REFUSED, 550, "550 No such file", -1, -1, 0, "", 0}, "550 No such file"},
      {{"u", LTC_SOURCE_TIMED_OUT, 0, "", -1, -1, 0, "", 0}, "10 秒で時間切れになりました"},
      {{"u", LTC_SOURCE_TOO_MANY_REDIRECTS, 301, "", -1, -1, 10, "", 0}, "転送が 10 回を超えました"},
      {{"u", LTC_SOURCE_LOGIN_REFUSED, 530, "", -1, -1, 0, "", 0}, "ログインが拒否されました"},
  };
  // The 10 passed here is the time limit in seconds: the timed-out row has 0 redirects, so the 10
  // in its text can only come from this argument.
  for (const auto& c : cases) EXPECT_EQ(U(SourceResultText(c.answer, 10)), c.text);
}

// Every reason the library may give (its fixed English texts) has the window's own
// text, and the window knows no other.
TEST(SourceReasonTest, TheWindowHasATextForEachReasonOfTheLibrary) {
  // Reads the header as text at run time, so a reason added to the library without a window text
  // fails here although everything still compiles.
  std::ifstream header(std::string(LTPK_TEST_SOURCE_DIR) + "/sources/source_messages.h");
  ASSERT_TRUE(header);
  const std::string code{std::istreambuf_iterator<char>(header), std::istreambuf_iterator<char>()};
  // Finds texts written as one literal directly between N_( and the closing bracket; one split
  // over several literals would be missed. The re delimiter is needed because the pattern itself
  // contains a bracket followed by a quote, which would end a plain raw string.
  const std::regex marked(R"re(N_\("([^"]*)"\))re");
  std::set<std::string> library;
  for (auto at = std::sregex_iterator(code.begin(), code.end(), marked); at != std::sregex_iterator(); ++at)
    library.insert((*at)[1].str());
  // Sets make the comparison independent of order and of a text that is marked twice.
  std::set<std::string> window;
  for (const text::SourceReason& reason : text::kSourceReasons) window.emplace(reason.library);
  // Two empty sets would compare equal, so finding no reason at all has to count as a failure of
  // its own.
  EXPECT_FALSE(library.empty());
  EXPECT_EQ(window, library);
}

// A line of the report in one language: Japanese has no English word, English no
// character outside ASCII.
bool InJapanese(std::string_view line) {
  // Only small letters count as English, because names such as TLS, URL and HTTP stay in capitals
  // inside the Japanese texts.
  return line.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string_view::npos;
}
// In UTF-8 every byte of a character outside ASCII is 0x80 or more. The cast matters where char is
// signed: such bytes would be negative there and the test would never catch them.
bool InEnglish(std::string_view line) {
  for (const char c : line)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// The window's language, and the user's locale it was chosen under.
struct WindowLanguage {
  // Also the suffix of the test's name, so labels must differ and use only letters, digits and
  // underscores.
  const char* label;
  Language language;
  const char* lang;
  std::optional<std::string> languageVariable;
};
// GoogleTest finds this by argument type and prints the label where it would otherwise dump the
// parameter's bytes; it has to stay in the namespace of WindowLanguage.
void PrintTo(const WindowLanguage& c, std::ostream* os) { *os << c.label; }

// One answer of the library and the whole line expected for it in each language. Where systemError
// is set, its text replaces the detail: "no connection could be opened" with ECONNREFUSED reads
// "no connection: Connection refused". A detail the window does not know, or an empty one, becomes
// "the request failed". Redirects are added in brackets, except for too many redirects, where the
// count is part of the sentence.
struct FailureCase {
  const char* label;
  int result;
  std::string_view detail;
  int systemError;
  int redirects;
  const char* japanese;
  const char* english;
};

// Each kind of failure, with and without the system's errno.
constexpr FailureCase kFailures[] = {
    {"refused_connection", LTC_SOURCE_NO_CONNECTION, "no connection could be opened", ECONNREFUSED, 0,
     "接続できません: 接続を拒否されました", "no connection: Connection refused"},
    {"reset_connection", LTC_SOURCE_NO_CONNECTION, "the connection broke off", ECONNRESET, 0,
     "接続できません: 接続が相手からリセットされました", "no connection: Connection reset by peer"},
    {"no_answer", LTC_SOURCE_NO_CONNECTION, "the server closed the connection without an answer", 0, 0,
     "接続できません: サーバーが応答せずに接続を閉じました",
     "no connection: the server closed the connection without an answer"},
    {"cut_answer_after_a_redirect", LTC_SOURCE_NO_CONNECTION, "the answer ended early", 0, 2,
     "接続できません: 応答が途中で終わりました（転送 2 回）",
     "no connection: the answer ended early (redirected 2 times)"},
    {"proxy_name", LTC_SOURCE_PROXY_FAILED, "the proxy's name does not resolve", 0, 0,
     "プロキシに接続できません: プロキシ名を解決できません",
     "the proxy cannot be reached: the proxy's name does not resolve"},
    {"proxy_refused", LTC_SOURCE_PROXY_FAILED, "no connection could be opened", ECONNREFUSED, 0,
     "プロキシに接続できません: 接続を拒否されました", "the proxy cannot be reached: Connection refused"},
    {"secure_connection", LTC_SOURCE_FAILED, "no secure connection (TLS) could be made", 0, 0,
     "失敗しました: 安全な接続（TLS）を確立できませんでした", "failed: no secure connection (TLS) could be made"},
    {"bad_redirect", LTC_SOURCE_FAILED, "a redirect names a URL that is not http, https, ftp or ftps", 0, 1,
     "失敗しました: 転送先の URL が HTTP、HTTPS、FTP、FTPS のどれでもありません（転送 1 回）",
     "failed: a redirect names a URL that is not http, https, ftp or ftps (redirected 1 times)"},
    {"unknown_reason", LTC_SOURCE_FAILED, "words of a later library", 0, 0, "失敗しました: 要求が失敗しました",
     "failed: the request failed"},
    {"no_reason", LTC_SOURCE_FAILED, "", 0, 0, "失敗しました: 要求が失敗しました", "failed: the request failed"},
    {"timed_out", LTC_SOURCE_TIMED_OUT, "no answer within the time allowed", 0, 0, "10 秒で時間切れになりました",
     "timed out after 10 s"},
    {"no_host", LTC_SOURCE_NO_HOST, "the server's name does not resolve", 0, 0, "そのホストはありません",
     "no such host"},
    {"login_refused", LTC_SOURCE_LOGIN_REFUSED, "the login was refused", 0, 0, "ログインが拒否されました",
     "login refused"},
    {"too_many_redirects", LTC_SOURCE_TOO_MANY_REDIRECTS, "", 0, 10, "転送が 10 回を超えました",
     "more than 10 redirects"},
    {"stopped", LTC_SOURCE_STOPPED, "", 0, 0, "確認が中止されたため問い合わせていません",
     "not asked: the check was stopped"},
};

// Needs the application but no dialog or session, since the texts are made straight from a
// SourceAnswer. Each test calls Choose first; until then the language is still the Japanese one.
class SourceLanguageTest : public ::testing::TestWithParam<WindowLanguage> {
 protected:
  void SetUp() override { TestApplication(); }
  // The application sets its language only once, when it is first made, so a test that left
  // English behind would change the texts seen by later tests in the same process.
  void TearDown() override { UseLanguage(Language::kJapanese); }

  // The user's locale as the program found it at start, then the window's language.
  void Choose() {
    const WindowLanguage& c = GetParam();
    // LC_ALL and LC_MESSAGES are cleared because either would override LANG and hide the locale
    // under test. The first pair names its type so that the rest of the braced list can follow it.
    for (const auto& [name, value] : {std::pair<const char*, std::optional<std::string>>{"LANG", c.lang},
                                      {"LC_ALL", std::nullopt},
                                      {"LC_MESSAGES", std::nullopt},
                                      {"LANGUAGE", c.languageVariable}})
      environment_.push_back(std::make_unique<ltc::test::ScopedEnv>(name, value));
    // Takes the locale from the variables set above, so it must come after them.
    std::setlocale(LC_ALL, "");
    ASSERT_TRUE(UseLanguage(c.language));
  }
  bool japanese() const { return GetParam().language == Language::kJapanese; }

 private:
  std::vector<std::unique_ptr<ltc::test::ScopedEnv>> environment_;  // put back after TearDown
};

TEST_P(SourceLanguageTest, EachFailureIsToldInTheWindowsLanguage) {
  Choose();
  for (const FailureCase& c : kFailures) {
    // Status, server text and size are left empty or unknown, so the line depends only on the
    // result, redirects, detail and errno of the case.
    SourceAnswer answer{"u", c.result, 0, "", -1, -1, c.redirects, std::string(c.detail), c.systemError};
    const std::string line = U(SourceResultText(answer, 10));
    EXPECT_EQ(line, japanese() ? c.japanese : c.english) << c.label;
    // Checks the table as well as the window: an expected text entered in the wrong language would
    // pass the comparison above but not this.
    EXPECT_TRUE(japanese() ? InJapanese(line) : InEnglish(line)) << c.label << ": " << line;
  }
}

// Each reason is sent as a plain failure without an errno, so nothing replaces its detail. Only
// the language is checked here, not the wording.
TEST_P(SourceLanguageTest, EveryReasonOfTheLibraryIsToldInTheWindowsLanguage) {
  Choose();
  for (const text::SourceReason& reason : text::kSourceReasons) {
    const SourceAnswer answer{"u", LTC_SOURCE_FAILED, 0, "", -1, -1, 0, std::string(reason.library), 0};
    const std::string line = U(SourceResultText(answer, 10));
    EXPECT_TRUE(japanese() ? InJapanese(line) : InEnglish(line)) << line;
  }
}

// The German line must come through unchanged under all four settings: what a server says is
// quoted, not translated.
TEST_P(SourceLanguageTest, TheServersOwnAnswerStaysAsItCame) {
  Choose();
  const SourceAnswer answer{"u", LTC_SOURCE_REFUSED, 550, "550 Datei nicht gefunden", -1, -1, 0, "", 0};
  EXPECT_EQ(U(SourceResultText(answer, 10)), "550 Datei nicht gefunden");
}

// Two rows for each window language. The second of each pair sets the environment against it,
// Japanese over LANG=C and English with LANGUAGE=de:ja, so a text that followed the locale and not
// the window would show up.
INSTANTIATE_TEST_SUITE_P(
    Window, SourceLanguageTest,
    ::testing::Values(WindowLanguage{"japanese", Language::kJapanese, "ja_JP.UTF-8", std::nullopt},
                      WindowLanguage{"japanese_over_c", Language::kJapanese, "C", "ja"},
                      WindowLanguage{"english", Language::kEnglish, "C", std::nullopt},
                      WindowLanguage{"english_over_other_languages", Language::kEnglish, "C.UTF-8", "de:ja"}),
    [](const auto& row) { return std::string(row.param.label); });

}  // namespace
}  // namespace ltpk::test
