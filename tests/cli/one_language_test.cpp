// Every line of one run in one language: cairn's own texts, its help, the library's
// message rows and the reasons of its failure details, and the system's reasons,
// whatever the user's locale asks for and whether or not the system has it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ostream>
#include <set>
#include <sstream>

#include "cairn_runner.h"
#include "cli/cli_text.h"
#include "cli/progress_line.h"
#include "cli/text_columns.h"
#include "loopback_server.h"
#include "test_env.h"

namespace ltc::test {
namespace {

using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

struct LocaleCase {
  const char* label;
  Environment env;
  bool japanese;
};
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.label; }

// A run as the user types it, in a folder that holds the files below.
struct RunCase {
  const char* label;
  std::vector<std::string> args;
  int status;
  Environment env = {};
};

// An editor that shows the lines put above a refused text, then refuses it again.
constexpr const char* kRefusingEditor = "#!/bin/sh\ngrep '^//' \"$1\" >&2\nprintf '{\"tasks\": [' >\"$1\"\n";

const RunCase kRuns[] = {
    {"help", {"--help"}, 0},
    {"build_help", {"build", "--help"}, 0},
    {"edit_help", {"edit", "--help"}, 0},
    {"show_help", {"show", "--help"}, 0},
    {"extract_help", {"extract", "--help"}, 0},
    {"check_help", {"check", "--help"}, 0},
    {"accounts_help", {"accounts", "--help"}, 0},
    {"unknown_command", {"pack"}, 2},
    {"missing_output", {"build", "--name", "N", "f.txt"}, 2},
    {"misspelt_option", {"build", "--outptu", "x", "f.txt"}, 2},
    {"refused_file", {"show", "notcairn.cr"}, 1},
    {"missing_file", {"show", "nothere.cr"}, 1},
    {"wrong_code", {"check", "--code-file", "wrong", "sealed.cra"}, 1},
    {"cut_archive", {"check", "cut.cra"}, 1},
    {"no_code_given", {"extract", "sealed.cra", "out"}, 1},
    {"no_such_account", {"accounts", "remove", "nobody"}, 1},
    {"malformed_text", {"build", "--from", "broken.json", "-o", "out"}, 2},
    {"refused_value", {"build", "--from", "port.json", "-o", "out"}, 2},
    {"unreadable_attachment", {"build", "--from", "attach.json", "-o", "out"}, 2},
    {"nothing_to_carry", {"build", "--from", "carry.json", "-o", "out"}, 2},
    {"json_edit_refused", {"edit", "doc.cr", "--json-edit"}, 2, {{"VISUAL", std::nullopt}, {"EDITOR", "./refuse.sh"}}},
    {"load_note", {"check", "--verbose", "doc.cr"}, 0},
    {"record_no_file_may_have", {"edit", "climbs.cra", "--title", "T"}, 1},
};

// The Japanese scripts: kana, CJK ideographs, their punctuation, full-width forms.
bool IsJapanese(char32_t c) { return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF); }

bool HasJapanese(const std::string& line) {
  const std::u32string text = ltpk::cli::CodePoints(line);
  return std::any_of(text.begin(), text.end(), IsJapanese);
}

// Words that only an English sentence holds (a command line, a path or an option name
// holds none of them as a word of its own).
const std::set<std::string> kEnglishWords = {"the", "is", "are", "not", "no", "of", "and", "or", "to", "a",
                                             "an", "be", "cannot", "give", "try", "with", "at", "left",
                                             "does", "this", "it", "its", "unknown", "such", "line", "column",
                                             "must", "missing", "refused", "connection", "failed", "expected",
                                             "ends", "file", "directory", "loaded", "successfully"};

// The first English word of |line| standing alone (between spaces or Japanese
// characters, a colon or comma after it), or nothing. Metavariables (FILE) and
// command names are no such words.
std::optional<std::string> EnglishWord(const std::string& line) {
  std::string word;
  const std::u32string text = ltpk::cli::CodePoints(line) + U" ";
  for (const char32_t c : text) {
    if (c == U' ' || IsJapanese(c)) {
      while (!word.empty() && (word.back() == ',' || word.back() == ':' || word.back() == '.' || word.back() == ';'))
        word.pop_back();
      if (kEnglishWords.contains(word)) return word;
      word.clear();
    } else if (c < 0x80) {
      word += static_cast<char>(c);
    } else {
      word += '?';
    }
  }
  return std::nullopt;
}

// Each line of |text| that is not in the run's language, with why.
std::vector<std::string> ForeignLines(const std::string& text, bool japanese) {
  std::vector<std::string> foreign;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!japanese && HasJapanese(line)) foreign.push_back("Japanese in: " + line);
    if (japanese) {
      if (const std::optional<std::string> word = EnglishWord(line))
        foreign.push_back("English \"" + *word + "\" in: " + line);
    }
  }
  return foreign;
}

class OneLanguageTest : public ::testing::TestWithParam<LocaleCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteFileBytes(Path("f.txt"), "hello\n"));
    ASSERT_TRUE(WriteFileBytes(Path("notcairn.cr"), "plain text\n"));
    ASSERT_TRUE(WriteFileBytes(Path("code"), "open sesame\n"));
    ASSERT_TRUE(WriteFileBytes(Path("wrong"), "open simsim\n"));
    const CairnResult built = RunCairn({{"build", "-q", "-o", "sealed", "--name", "N", "--code-file", "code", "f.txt"},
                                        user.root()});
    ASSERT_EQ(built.status, 0) << built.err;
    const std::optional<std::string> sealed = ReadFileBytes(Path("sealed.cra"));
    ASSERT_TRUE(sealed);
    ASSERT_TRUE(WriteFileBytes(Path("cut.cra"), sealed->substr(0, 300)));
    // An archive whose record (and the document's name for it) is a path, not a file name.
    ASSERT_TRUE(WriteFileBytes(Path("plain.txt"), "hello\n"));
    ASSERT_EQ(RunCairn({{"build", "-q", "-o", "plain", "--name", "N", "plain.txt"}, user.root()}).status, 0);
    std::string climbs = *ReadFileBytes(Path("plain.cra"));
    for (std::size_t at = climbs.find("plain.txt"); at != std::string::npos; at = climbs.find("plain.txt", at))
      climbs.replace(at, 9, "pl/in.txt");
    ASSERT_TRUE(WriteFileBytes(Path("climbs.cra"), climbs));
    // Texts that build --from refuses: no JSON, a value out of its range, an attachment's
    // file missing (the system's reason), an attachment without a file or archive.
    const std::string task = R"("folder": "d", "sources": [{"protocol": "ftp", "fileLists": [{}]}])";
    ASSERT_TRUE(WriteFileBytes(Path("broken.json"), "{\n  \"tasks\": [\n    {\"folder\": \"d\",]\n}"));
    ASSERT_TRUE(WriteFileBytes(Path("port.json"),
                               R"({"tasks": [{"folder": "d", "sources": [{"protocol": "ftp", "port": 70000, "fileLists": [{}]}]}]})"));
    ASSERT_TRUE(WriteFileBytes(Path("attach.json"),
                               "{\"tasks\": [{" + task + R"(, "attachments": [{"name": "x", "path": "gone.txt"}]}]})"));
    ASSERT_TRUE(WriteFileBytes(Path("carry.json"), "{\"tasks\": [{" + task + R"(, "attachments": [{"name": "x"}]}]})"));
    ASSERT_EQ(RunCairn({{"build", "-q", "-o", "doc", "--name", "N", "http://example.com/f.zip"}, user.root()}).status, 0);
    ASSERT_TRUE(WriteFileBytes(Path("refuse.sh"), kRefusingEditor));
    ASSERT_EQ(chmod(Path("refuse.sh").c_str(), 0755), 0);
  }
  std::string Path(const std::string& name) const { return user.root() + "/" + name; }

  CairnResult RunIn(const LocaleCase& locale, const RunCase& run) const {
    CairnCall call(run.args, user.root());
    call.env = {{"LC_ALL", std::nullopt}, {"LC_MESSAGES", std::nullopt}, {"LANG", std::nullopt},
                {"LANGUAGE", std::nullopt}};
    call.env.insert(call.env.end(), locale.env.begin(), locale.env.end());
    call.env.insert(call.env.end(), run.env.begin(), run.env.end());
    return RunCairn(call);
  }

  IsolatedUser user;
};

TEST_P(OneLanguageTest, EveryLineOfEveryRunInOneLanguage) {
  const LocaleCase& locale = GetParam();
  for (const RunCase& run : kRuns) {
    const CairnResult r = RunIn(locale, run);
    EXPECT_EQ(r.status, run.status) << run.label << ":\n" << r.err;
    const std::string said = r.out + r.err;
    ASSERT_FALSE(said.empty()) << run.label;
    // The run speaks the language asked for at all, and no line of it another.
    EXPECT_EQ(HasJapanese(said), locale.japanese) << run.label << ":\n" << said;
    for (const std::string& line : ForeignLines(said, locale.japanese)) ADD_FAILURE() << run.label << ": " << line;
    // Every line of a help fits a terminal of 80 columns, a full-width character taking two.
    if (!std::string_view(run.label).ends_with("help")) continue;
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);)
      EXPECT_LT(ltpk::cli::Columns(line), 80u) << run.label << ": " << line;
  }
}

// The check of sources that cannot be reached: a server that refuses the connection,
// and the environment's proxy that does (one line for the whole check).
TEST_P(OneLanguageTest, SourceCheckFailuresInOneLanguage) {
  const LocaleCase& locale = GetParam();
  const std::string port = std::to_string(ClosedLoopbackPort());
  ASSERT_TRUE(WriteFileBytes(
      Path("closed.cr"),
      "<?xml version='1.0' encoding=\"Shift-JIS\"?>\n<Lattice xmlns=\"x-schema:lattice\"><version>1</version>"
      "<location>local</location><name>D</name><tasklist><task><name>t</name><destination><type>save</type>"
      "<folder>D</folder></destination><sourcelist><source><name>s</name><protocol>http</protocol><server><name>"
      "127.0.0.1</name></server><port>" + port + "</port><filelist><name>l</name><file><remote>/a</remote></file>"
      "</filelist></source></sourcelist></task></tasklist></Lattice>\n"));
  const Environment noProxy = {{"http_proxy", std::nullopt}, {"all_proxy", std::nullopt}, {"ALL_PROXY", std::nullopt},
                               {"no_proxy", std::nullopt}, {"NO_PROXY", std::nullopt}};
  Environment deadProxy = noProxy;
  deadProxy.push_back({"http_proxy", "http://127.0.0.1:" + port});
  const RunCase runs[] = {
      {"no_connection", {"check", "--sources", "closed.cr"}, 1, noProxy},
      {"dead_proxy", {"check", "--sources", "closed.cr"}, 1, deadProxy},
  };
  for (const RunCase& run : runs) {
    const CairnResult r = RunIn(locale, run);
    EXPECT_EQ(r.status, run.status) << run.label << ":\n" << r.err;
    const std::string said = r.out + r.err;
    EXPECT_EQ(HasJapanese(said), locale.japanese) << run.label << ":\n" << said;
    for (const std::string& line : ForeignLines(said, locale.japanese)) ADD_FAILURE() << run.label << ": " << line;
  }
}

// The failure detail of a wrong code, whole: the record, its offset and the reason.
TEST_P(OneLanguageTest, FailureDetailInTheRunsLanguage) {
  const LocaleCase& locale = GetParam();
  const CairnResult r = RunIn(locale, kRuns[12]);
  ASSERT_STREQ(kRuns[12].label, "wrong_code");
  const std::string english = "cairn: attachment f.txt, record 1 at offset ";
  const std::string japanese = "cairn: 添付ファイル f.txt、レコード 1、位置 ";
  EXPECT_NE(r.err.find(locale.japanese ? japanese : english), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(locale.japanese ? ": 暗号コードで開けません\n" : ": the encryption code does not open it\n"),
            std::string::npos)
      << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cli, OneLanguageTest,
    ::testing::Values(LocaleCase{"c", {{"LANG", "C"}}, false},
                      LocaleCase{"english", {{"LANG", "en_US.UTF-8"}}, false},
                      LocaleCase{"japanese", {{"LANG", "ja_JP.UTF-8"}}, true},
                      LocaleCase{"german", {{"LANG", "de_DE.UTF-8"}}, false},
                      LocaleCase{"language_over_c", {{"LANG", "C"}, {"LANGUAGE", "ja"}}, true}),
    [](const auto& row) { return std::string(row.param.label); });

// The progress bar's time left, in the language of the run and within the terminal's width.
TEST(OneLanguageProgressTest, TimeLeftInTheRunsLanguage) {
  struct Language {
    std::optional<std::string> variable;
    std::string left;
  };
  for (const Language& language : {Language{"ja", "残り 0:12"}, Language{std::nullopt, "0:12 left"}}) {
    const ScopedEnv variable("LANGUAGE", language.variable);
    const ScopedEnv lang("LANG", std::string("C"));
    ltpk::cli::msg::UseUserLanguage();
    ltpk::cli::ProgressFacts facts{20 << 20, 40 << 20, 60, 1 << 20, 12};
    const std::string line = ltpk::cli::ProgressLine(facts);
    EXPECT_NE(line.find(language.left), std::string::npos) << line << " (LANGUAGE " << language.variable.value_or("") << ")";
    // Each kana takes two columns: the bar fills the line to the last column but one all the same.
    EXPECT_EQ(ltpk::cli::Columns(line), 59u) << line;
  }
  ltpk::cli::msg::UseUserLanguage();
}

}  // namespace
}  // namespace ltc::test
