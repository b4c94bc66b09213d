// A standard output that cannot be written (a full device, a closed stream) is an
// error that cairn tells, with exit status 1.
#include <gtest/gtest.h>

#include <ostream>

#include "cairn_runner.h"
#include "test_env.h"

namespace ltc::test {
namespace {

struct OutputCase {
  const char* label;
  std::vector<std::string> args;
  const char* output;  // where standard output goes
  std::string err;     // standard error, exactly
};
void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.label; }

class OutputErrorTest : public ::testing::TestWithParam<OutputCase> {
 protected:
  IsolatedUser user;
};

TEST_P(OutputErrorTest, IsToldWithStatus1) {
  const OutputCase& c = GetParam();
  CairnCall call(c.args, user.root());
  call.outputFile = c.output;
  const CairnResult r = RunCairn(call);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, c.err);
}

const std::string kFull = "cairn: standard output: No space left on device\n";
const std::string kClosed = "cairn: standard output: Bad file descriptor\n";

INSTANTIATE_TEST_SUITE_P(
    Cli, OutputErrorTest,
    ::testing::Values(OutputCase{"help_to_full", {"--help"}, "/dev/full", kFull},
                      OutputCase{"version_to_full", {"--version"}, "/dev/full", kFull},
                      OutputCase{"command_help_to_full", {"show", "--help"}, "/dev/full", kFull},
                      OutputCase{"show_to_full", {"show", LTPK_TEST_FIXTURES "/cli/full.cr"}, "/dev/full", kFull},
                      OutputCase{"help_to_closed", {"--help"}, "-", kClosed}),
    [](const auto& row) { return std::string(row.param.label); });

}  // namespace
}  // namespace ltc::test
