// Options that take one value, given twice, and an edit of a file whose mode
// does not let it be written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "cairn_runner.h"
#include "test_env.h"

namespace ltc::test {
namespace {

// One user folder serves every row, so the archive and the code file made first are there for all
// of them, and the repeated option is what each command is refused for.
TEST(OptionOnceTest, AOneValueOptionGivenTwiceIsAUsageError) {
  IsolatedUser user;
  const std::string root = user.root();
  ASSERT_TRUE(WriteFileBytes(root + "/a.txt", "text"));
  ASSERT_TRUE(WriteFileBytes(root + "/code", "one\n"));
  // The name doc comes out as doc.cra, the file that the edit and extract rows and the repeated
  // --add below work on.
  ASSERT_EQ(RunCairn({{"build", "-q", "--name", "N", "-o", "doc", "a.txt"}, root}).status, 0);
  struct Case {
    std::vector<std::string> args;
    std::string option;
  };
  // The second member is the long name the message must use: -o given twice is reported as
  // --output. The --code-file row repeats the same value, so equal values are refused too.
  const Case cases[] = {
      {{"build", "--name", "N", "--code-file", "code", "--code-file", "code", "-o", "x", "a.txt"}, "--code-file"},
      {{"build", "--name", "N", "-o", "x", "-o", "y", "a.txt"}, "--output"},
      {{"build", "--name", "N", "--name", "M", "-o", "x", "a.txt"}, "--name"},
      {{"build", "--name", "N", "--threads", "1", "--threads", "2", "-o", "x", "a.txt"}, "--threads"},
      {{"edit", "doc.cra", "--title", "A", "--title", "B"}, "--title"},
      {{"extract", "--threads", "1", "--threads", "2", "doc.cra", "out"}, "--threads"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    const CairnResult r = RunCairn({c.args, root});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(c.option + " can be given only once"), std::string::npos) << r.err;
    // The build rows name x as output, so a refused build must leave no x.cra behind.
    EXPECT_FALSE(ReadFileBytes(root + "/x.cra"));
  }
  // Options that gather their values still may be repeated.
  ASSERT_TRUE(WriteFileBytes(root + "/b.txt", "bee"));
  ASSERT_TRUE(WriteFileBytes(root + "/c.txt", "sea"));
  // Two --add options in one run must be accepted, so the check for repeats may not cover every
  // option.
  const CairnResult added = RunCairn({{"edit", "-q", "doc.cra", "--add", "b.txt", "--add", "c.txt"}, root});
  EXPECT_EQ(added.status, 0) << added.err;
}

TEST(OptionOnceTest, AnEditDoesNotReplaceAReadOnlyFileUnlessForced) {
  IsolatedUser user;
  const std::string root = user.root();
  ASSERT_TRUE(WriteFileBytes(root + "/a.txt", "text"));
  ASSERT_EQ(RunCairn({{"build", "-q", "--name", "N", "-o", "doc", "a.txt"}, root}).status, 0);
  // The mode is changed only after the build has written the file; 0444 takes the write bit from
  // its owner too.
  ASSERT_EQ(chmod((root + "/doc.cra").c_str(), 0444), 0);
  const auto before = ReadFileBytes(root + "/doc.cra");
  const CairnResult refused = RunCairn({{"edit", "-q", "doc.cra", "--title", "T"}, root});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("doc.cra: you may not write it; give --force to replace it anyway"), std::string::npos)
      << refused.err;
  EXPECT_EQ(ReadFileBytes(root + "/doc.cra"), before);
  // The same edit with only --force added, so the flag alone accounts for the different result.
  // The new title makes the bytes differ from those kept before.
  const CairnResult forced = RunCairn({{"edit", "-q", "--force", "doc.cra", "--title", "T"}, root});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_NE(ReadFileBytes(root + "/doc.cra"), before);
}

}  // namespace
}  // namespace ltc::test
