// The authoring texts cairn prints (the window's, shared) read in the language of cairn's
// own lines: English from the window's translation file, Japanese where gettext chose
// cairn's Japanese catalogue. The library's own texts stay as they are.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "cairn_runner.h"
#include "cli/authoring_language.h"
#include "test_env.h"

namespace ltpk::cli {
// Generated from tests/fixtures/translation/awkward_texts.ts.
std::span<const TranslatedText> AwkwardTexts();
}  // namespace ltpk::cli

namespace ltc::test {
namespace {

using ltpk::cli::AwkwardTexts;
using ltpk::cli::TranslationIn;
using ltpk::text::Shown;

// One lookup in the generated table: context and source text go in through `text`, and the string
// expected back is `shown`. The label becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct TableCase {
  const char* label;
  Shown text;
  std::string shown;  // the translation found, or the source when there is none
};
// gtest finds this by argument-dependent lookup when it prints a parameter, so it has to stay in
// the namespace of its type. Without it a failing row would be listed as raw bytes.
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.label; }

class TranslationTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(TranslationTableTest, ReadFromTheTsFile) {
  const TableCase& c = GetParam();
  EXPECT_EQ(TranslationIn(AwkwardTexts(), c.text), c.shown);
}

// Context and source together make the key: "保存名" gives "Save name" under Plain, "Name to save
// under" under Other, and itself under Nowhere. Rows ending in left_out expect the source back,
// which shows that the entry cannot be found.
INSTANTIATE_TEST_SUITE_P(
    Cli, TranslationTableTest,
    ::testing::Values(
        TableCase{"plain", Shown("Plain", "保存名"), "Save name"},
        TableCase{"same_source_other_context", Shown("Other", "保存名"), "Name to save under"},
        TableCase{"no_such_context", Shown("Nowhere", "保存名"), "保存名"},
        TableCase{"entities_decoded_once", Shown("Plain", "a &lt; b"), "\"x\" 'y' <z> &amp; \\n"},
        TableCase{"character_references", Shown("Plain", "BA1"), "あ😀AB"},
        TableCase{"lines_semicolons_backslashes", Shown("Plain", "two\nlines"), "a;b [c;d] \\\"e\\\"\n\tf"},
        TableCase{"unfinished_left_out", Shown("Plain", "未訳"), "未訳"},
        TableCase{"empty_left_out", Shown("Plain", "空"), "空"},
        TableCase{"unfinished_empty_left_out", Shown("Plain", "無"), "無"},
        TableCase{"disambiguated_left_out", Shown("Plain", "注釈"), "注釈"},
        TableCase{"vanished_left_out", Shown("Other", "消えた"), "消えた"},
        TableCase{"obsolete_left_out", Shown("Other", "古い"), "古い"}),
    [](const auto& row) { return std::string(row.param.label); });

// The five are the rows above whose result differs from their source: "保存名" in two contexts, "a
// &lt; b", "BA1" and "two\nlines". A finished entry added to the fixture means raising this
// number.
TEST(TranslationTableTest, HoldsOnlyTheFinishedTranslations) { EXPECT_EQ(AwkwardTexts().size(), 5u); }

struct HeaderCase {
  const char* label;
  std::string header;  // what gettext gives for the empty text
  bool japanese;
};
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.label; }

// Feeds header texts straight to IsJapaneseCatalogue, so these rows need neither an installed
// catalogue nor a run of the program.
class CatalogueHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(CatalogueHeaderTest, TellsTheLanguage) {
  EXPECT_EQ(ltpk::cli::IsJapaneseCatalogue(GetParam().header), GetParam().japanese);
}

// The true rows have a Language line holding "ja", alone or with a region, whether or not a
// newline follows it. The false ones mark the limits: another code that also begins with j, a
// different field that merely mentions Japanese, and the right words in the middle of a line.
INSTANTIATE_TEST_SUITE_P(
    Cli, CatalogueHeaderTest,
    ::testing::Values(HeaderCase{"no_catalogue", "", false},
                      HeaderCase{"japanese", "Project-Id-Version: cairn\nLanguage: ja\nMIME-Version: 1.0\n", true},
                      HeaderCase{"japanese_last_line", "Project-Id-Version: cairn\nLanguage: ja", true},
                      HeaderCase{"japanese_of_japan", "Language: ja_JP\n", true},
                      HeaderCase{"german", "Project-Id-Version: cairn\nLanguage: de\n", false},
                      HeaderCase{"language_team_only", "Language-Team: Japanese\n", false},
                      HeaderCase{"javanese", "Language: jv\n", false},
                      HeaderCase{"not_at_a_line_start", "X-Note: Language: ja\n", false}),
    [](const auto& row) { return std::string(row.param.label); });

// The real program: two items the authoring logic refuses, between cairn's own lines.
struct LanguageCase {
  const char* label;
  // Applied in order on top of the removals made in the test body, so a row lists just the
  // variables it wants to exist.
  std::vector<std::pair<std::string, std::optional<std::string>>> env;
  bool japanese;
};
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.label; }

class AuthoringLanguageTest : public ::testing::TestWithParam<LanguageCase> {
 protected:
  IsolatedUser user;
};

// The first two lines follow the order of the two items on the command line, and the last counts
// them. The whole text is compared, so a changed wording or an extra line on standard error fails
// every row that expects English.
const std::string kEnglishRefusals =
    "cairn: http:// is not a well-formed URL. Please give a correct URL.\n"
    "cairn: missing.txt: File not found\n"
    "cairn: nothing written: 2 of the items could not be added\n";
// The same three lines in the same order. The program's prefix, the item names and the count stay
// as they are; the sentences around them change.
const std::string kJapaneseRefusals =
    "cairn: http:// はURLの形式が正しくありません。正しいURLを指定してください。\n"
    "cairn: missing.txt: ファイルが見つかりません\n"
    "cairn: 何も書き込んでいません: 項目のうち 2 個を追加できませんでした\n";

TEST_P(AuthoringLanguageTest, RefusalsInCairnsLanguage) {
  const LanguageCase& c = GetParam();
  CairnCall call({"build", "-q", "-o", "out", "--name", "N", "http://", "missing.txt"}, user.root());
  // RunChild sets LANG to C.UTF-8 before it applies these entries. Removing all four here gives
  // each row an empty start, and lets no_locale run with no locale variable at all.
  call.env = {{"LC_ALL", std::nullopt}, {"LC_MESSAGES", std::nullopt}, {"LANG", std::nullopt},
              {"LANGUAGE", std::nullopt}};
  // The row's own entries must come after the removals, because a later entry for the same name
  // wins: LANG is first removed, then set to "C" for c_locale.
  call.env.insert(call.env.end(), c.env.begin(), c.env.end());
  const CairnResult r = RunCairn(call);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, c.japanese ? kJapaneseRefusals : kEnglishRefusals);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, AuthoringLanguageTest,
    ::testing::Values(
        LanguageCase{"no_locale", {}, false}, LanguageCase{"c_locale", {{"LANG", "C"}}, false},
        LanguageCase{"english", {{"LANG", "en_US.UTF-8"}}, false},
        LanguageCase{"german", {{"LANG", "de_DE.UTF-8"}}, false},
        LanguageCase{"japanese_lang", {{"LANG", "ja_JP.UTF-8"}}, true},
        LanguageCase{"japanese_messages", {{"LANG", "C"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, true},
        LanguageCase{"lc_all_wins", {{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", "C"}}, false},
        LanguageCase{"language_variable", {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "ja"}}, true},
        // The first language of LANGUAGE decides, as in the window: German reads in English.
        LanguageCase{"language_list", {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "de:ja"}}, false},
        // LANGUAGE counts in the C locale too, as in the window.
        LanguageCase{"language_under_c", {{"LANG", "C"}, {"LANGUAGE", "ja"}}, true}),
    [](const auto& row) { return std::string(row.param.label); });

}  // namespace
}  // namespace ltc::test
