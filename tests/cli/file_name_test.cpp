// Local file names that are no UTF-8 (bytes of another encoding) reach the
// terminal as U+FFFD, never as the raw bytes, in messages and listings alike.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ostream>

#include "cairn_runner.h"
#include "cli/printable.h"
#include "test_env.h"

namespace ltc::test {
namespace {

// Checks that bytes which are not valid UTF-8 are shown as U+FFFD, first by calling PrintablePath
// and ValidUtf8 on a table of strings, then by running cairn on files whose names contain such a
// byte. In the table the two functions treat invalid bytes alike and part only at control
// characters, which PrintablePath turns into visible escapes. The two constants, the raw byte and
// the three bytes that replace it, serve both halves.
const std::string kFf = "\xff";
const std::string kReplacement = "\xEF\xBF\xBD";

struct ShownCase {
  const char* label;
  std::string given;
  std::string path;   // PrintablePath
  std::string valid;  // ValidUtf8
};
void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.label; }

class ShownPathTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownPathTest, InvalidBytesBecomeTheReplacementCharacter) {
  const ShownCase& c = GetParam();
  EXPECT_EQ(ltpk::cli::PrintablePath(c.given), c.path);
  EXPECT_EQ(ltpk::cli::ValidUtf8(c.given), c.valid);
}

// Replacement goes byte by byte, not once per broken sequence: the cut-off e5 86 gives two
// characters and the encoded surrogate ed a0 80 gives three. The overlong c0 af must not be
// decoded to the slash it imitates. In the last row PrintablePath turns the single escape byte
// into the four characters \x1b.
INSTANTIATE_TEST_SUITE_P(
    Cli, ShownPathTest,
    ::testing::Values(ShownCase{"ascii", "/tmp/a.txt", "/tmp/a.txt", "/tmp/a.txt"},
                      ShownCase{"utf8_kept", "写真/ä.txt", "写真/ä.txt", "写真/ä.txt"},
                      ShownCase{"byte_ff", "a" + kFf + ".txt", "a" + kReplacement + ".txt", "a" + kReplacement + ".txt"},
                      ShownCase{"latin1_name", "caf\xe9", "caf" + kReplacement, "caf" + kReplacement},
                      ShownCase{"truncated_sequence", "\xe5\x86", kReplacement + kReplacement, kReplacement + kReplacement},
                      ShownCase{"overlong_slash", "\xc0\xaf", kReplacement + kReplacement, kReplacement + kReplacement},
                      ShownCase{"surrogate", "\xed\xa0\x80", kReplacement + kReplacement + kReplacement,
                                kReplacement + kReplacement + kReplacement},
                      // A path is still made safe; a message keeps its own characters.
                      ShownCase{"escape_in_path", "a\x1b]0;x\x07", "a\\x1b]0;x\\x07", "a\x1b]0;x\x07"}),
    [](const auto& row) { return std::string(row.param.label); });

class FileNameTest : public ::testing::Test {
 protected:
  IsolatedUser user;
};

TEST_F(FileNameTest, MessagesNamingAFileShowTheReplacementCharacter) {
  // A Linux file name may hold any byte but a slash and a null, so this file can be created. Its
  // content is plain ASCII, which leaves the name as the cause of the encoding message expected
  // below.
  ASSERT_TRUE(WriteFileBytes(user.root() + "/" + kFf + ".cr", "x"));
  ASSERT_EQ(mkdir((user.root() + "/d").c_str(), 0700), 0);
  ASSERT_TRUE(WriteFileBytes(user.root() + "/d/a" + kFf + ".txt", "hi"));

  CairnResult r = RunCairn({{"check", kFf + ".cr"}, user.root()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "cairn: " + kReplacement + ".cr is not valid UTF-8 or cannot be written in code page 932\n");

  r = RunCairn({{"show", "missing" + kFf + ".cr"}, user.root()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "cairn: missing" + kReplacement + ".cr: No such file or directory\n");

  // The authoring logic's message about a file found in a folder item.
  r = RunCairn({{"build", "-o", "out", "--name", "N", "d"}, user.root()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("/d/a" + kReplacement + ".txt"), std::string::npos) << r.err;
  // The search above matches just one part of the message, so this makes sure the raw byte does
  // not appear elsewhere in it.
  EXPECT_EQ(r.err.find(kFf), std::string::npos) << r.err;
}

}  // namespace
}  // namespace ltc::test
