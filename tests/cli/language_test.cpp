// cairn's own texts in the user's language: English by default, Japanese for a
// Japanese locale (LC_ALL, then LC_MESSAGES, then LANG), whether or not the system
// has that locale installed. The library's texts stay as they are.
#include <gtest/gtest.h>

#include <ostream>

#include "cairn_runner.h"
#include "test_env.h"

namespace ltc::test {
namespace {

struct LanguageCase {
  const char* label;
  std::vector<std::pair<std::string, std::optional<std::string>>> env;
  std::string err;  // standard error of "cairn pack", exactly
};
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.label; }

class LanguageTest : public ::testing::TestWithParam<LanguageCase> {
 protected:
  IsolatedUser user;
};

TEST_P(LanguageTest, UsageErrorInTheLanguage) {
  const LanguageCase& c = GetParam();
  CairnCall call({"pack"}, user.root());
  call.env = {{"LC_ALL", std::nullopt}, {"LC_MESSAGES", std::nullopt}, {"LANG", std::nullopt},
              {"LANGUAGE", std::nullopt}};
  call.env.insert(call.env.end(), c.env.begin(), c.env.end());
  const CairnResult r = RunCairn(call);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, c.err);
}

const std::string kEnglish = "cairn: unknown command \"pack\"\ncairn: try \"cairn --help\"\n";
const std::string kJapanese = "cairn: 不明なコマンド「pack」\ncairn: 「cairn --help」で使い方を確認してください\n";

INSTANTIATE_TEST_SUITE_P(
    Cli, LanguageTest,
    ::testing::Values(LanguageCase{"no_locale", {}, kEnglish},
                      LanguageCase{"english", {{"LANG", "en_US.UTF-8"}}, kEnglish},
                      LanguageCase{"c_locale", {{"LANG", "C"}}, kEnglish},
                      LanguageCase{"japanese_lang", {{"LANG", "ja_JP.UTF-8"}}, kJapanese},
                      LanguageCase{"japanese_messages", {{"LANG", "C"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, kJapanese},
                      LanguageCase{"lc_all_wins", {{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", "C"}}, kEnglish},
                      LanguageCase{"lc_all_japanese", {{"LANG", "C"}, {"LC_ALL", "ja_JP.UTF-8"}}, kJapanese}),
    [](const auto& row) { return std::string(row.param.label); });

// The message in the library's own language follows cairn's line in the user's.
TEST(LanguageTest, JapaneseCodePromptOnTheTerminal) {
  IsolatedUser user;
  CairnCall call({"build", "-q", "-o", "out", "--name", "N", "--encrypt", "/etc/hostname"}, user.root());
  call.env = {{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", std::nullopt}, {"LANGUAGE", std::nullopt}};
  call.terminal = {{"暗号コード: ", "abc\n"}, {"暗号コード（確認）: ", "abc\n"}};
  const CairnResult r = RunCairn(call);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.screen.find("暗号コード（確認）: "), std::string::npos) << r.screen;
}

}  // namespace
}  // namespace ltc::test
