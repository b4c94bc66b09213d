// The library notes every loaded document on standard error; cairn shows the note
// only with -v or --verbose.
#include <gtest/gtest.h>

#include <ostream>

#include "cairn_runner.h"
#include "test_env.h"

namespace ltc::test {
namespace {

// Runs show and check on one valid fixture and compares the whole of standard error, so the
// library's note must appear exactly once when asked for, and nothing at all may appear otherwise.
// Status 0 is required too, which keeps a failed run from passing as a silent one.
const std::string kFixture = std::string(LTPK_TEST_FIXTURES) + "/cli/full.cr";
const std::string kNote = "XML document loaded successfully\n";

struct NoteCase {
  const char* label;
  std::vector<std::string> args;
  std::string err;  // standard error, exactly
};
void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.label; }

class LoadNoteTest : public ::testing::TestWithParam<NoteCase> {
 protected:
  IsolatedUser user;
};

TEST_P(LoadNoteTest, NoteOnlyWhenVerbose) {
  const NoteCase& c = GetParam();
  const CairnResult r = RunCairn({c.args, user.root()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, c.err);
}

// The long and the short option are both covered, and asking for JSON does not suppress the note.
INSTANTIATE_TEST_SUITE_P(
    Cli, LoadNoteTest,
    ::testing::Values(NoteCase{"show", {"show", kFixture}, ""},
                      NoteCase{"show_verbose", {"show", "--verbose", kFixture}, kNote},
                      NoteCase{"show_json_verbose", {"show", "--json", "-v", kFixture}, kNote},
                      NoteCase{"check", {"check", kFixture}, ""},
                      NoteCase{"check_verbose", {"check", "-v", kFixture}, kNote}),
    [](const auto& row) { return std::string(row.param.label); });

// cairn words the library's note in the run's language.
TEST(LoadNoteLanguageTest, TheNoteIsInTheRunsLanguage) {
  IsolatedUser user;
  CairnCall call({"check", "-v", kFixture}, user.root());
  call.env = {{"LANG", "ja_JP.UTF-8"}};
  const CairnResult r = RunCairn(call);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "XML 文書を読み込みました\n");
}

}  // namespace
}  // namespace ltc::test
