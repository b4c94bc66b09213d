// Inputs that are not regular files: "-" is standard input, a pipe or device is
// read, a folder is refused with its real reason; an output that is not a regular
// file is refused.
#include <gtest/gtest.h>

#include <ostream>

#include "cairn_runner.h"
#include "test_env.h"

namespace ltc::test {
namespace {

const std::string kFixture = std::string(LTPK_TEST_FIXTURES) + "/cli/full.cr";

struct InputCase {
  const char* label;
  std::vector<std::string> args;
  bool fixtureOnInput;  // standard input is the fixture's bytes
  int status;
  std::string outStart;  // what standard output begins with
  std::string err;       // standard error, exactly
};
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.label; }

class InputTest : public ::testing::TestWithParam<InputCase> {
 protected:
  IsolatedUser user;
};

TEST_P(InputTest, ReadOrRefused) {
  const InputCase& c = GetParam();
  CairnCall call(c.args, user.root());
  if (c.fixtureOnInput) call.input = *ReadFileBytes(kFixture);
  const CairnResult r = RunCairn(call);
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_EQ(r.out.substr(0, c.outStart.size()), c.outStart);
  EXPECT_EQ(r.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, InputTest,
    ::testing::Values(
        InputCase{"show_standard_input", {"show", "-"}, true, 0, "format: cairn\nname: 見本\n", ""},
        InputCase{"check_standard_input", {"check", "-"}, true, 0, "standard input: ok\n", ""},
        InputCase{"check_dev_stdin", {"check", "/dev/stdin"}, true, 0, "/dev/stdin: ok\n", ""},
        // An empty input is read like an empty file: not a Cairn, in the library's words.
        InputCase{"check_empty_input", {"check", "-"}, false, 1, "",
                  "cairn: standard input: the Cairn file is not valid\n"},
        InputCase{"check_folder", {"check", "/"}, false, 1, "", "cairn: /: Is a directory\n"},
        InputCase{"build_into_dev_null", {"build", "-q", "-o", "/dev/null", "--name", "N", "http://example.com/a"}, false,
                  1, "", "cairn: nothing written: /dev/null is not a regular file; give a file name with -o\n"}),
    [](const auto& row) { return std::string(row.param.label); });

// Standard input closed ("<&-"): a command that reads it says so, and no file it
// opens is taken for it.
class ClosedInputTest : public ::testing::TestWithParam<std::vector<std::string>> {
 protected:
  IsolatedUser user;
};

TEST_P(ClosedInputTest, SaysStandardInputIsClosed) {
  CairnCall call(GetParam(), user.root());
  call.inputClosed = true;
  const CairnResult r = RunCairn(call);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "cairn: standard input is closed\n");
  EXPECT_FALSE(ReadFileBytes(user.root() + "/out.cr"));
}

INSTANTIATE_TEST_SUITE_P(Cli, ClosedInputTest,
                         ::testing::Values(std::vector<std::string>{"show", "-"},
                                           std::vector<std::string>{"check", "-"},
                                           std::vector<std::string>{"edit", "--list", "-"},
                                           std::vector<std::string>{"build", "-q", "-o", "out", "--name", "N", "-"},
                                           std::vector<std::string>{"build", "-q", "-o", "out", "--from", "-"}));

}  // namespace
}  // namespace ltc::test
