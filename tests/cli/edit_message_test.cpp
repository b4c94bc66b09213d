// What cairn edit says when it refuses: the cause and the item, for each kind of
// refusal, with the file left as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cairn_runner.h"
#include "file_size_limit.h"
#include "test_env.h"

namespace ltc::test {
namespace {

class EditMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string noise(200000, '\0');
    unsigned state = 1;
    for (char& c : noise) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    ASSERT_TRUE(WriteFileBytes(Path("a.txt"), noise));
    ASSERT_TRUE(WriteFileBytes(Path("b.txt"), "bee"));
    ASSERT_EQ(Cairn({"build", "-q", "--name", "N", "-o", "c.cra", "a.txt", "b.txt"}).status, 0);
  }
  std::string Path(const std::string& name) const { return user.root() + "/" + name; }
  CairnResult Cairn(std::vector<std::string> args) const { return RunCairn(CairnCall(std::move(args), user.root())); }

  IsolatedUser user;
};

TEST_F(EditMessageTest, ARefusedRenameSaysWhy) {
  const std::string notCarried = "an archive cannot carry that name";
  struct Case {
    std::string to;
    std::string says;  // the whole line after "cairn: c.cra: --rename a.txt="
  };
  const Case cases[] = {
      {"../x", "../x: " + notCarried},
      {"/abs", "/abs: " + notCarried},
      {"a/b", "a/b: " + notCarried},
      {"e\x1bx", "e\\x1bx: " + notCarried},
      {"n\nx", "n\\nx: " + notCarried},
      {"C:x", "C:x: " + notCarried},
      {"..", "..: " + notCarried},
      {"bad\xff", "bad\\xff: the new name is not valid text"},
      {"b.txt", "b.txt: \"b.txt\" is already the save name of another item"},
      {"", ": the new name is empty"},
  };
  const auto before = ReadFileBytes(Path("c.cra"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const CairnResult r = Cairn({"edit", "c.cra", "--rename", "a.txt=" + c.to});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cairn: c.cra: --rename a.txt=" + c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
    EXPECT_EQ(ReadFileBytes(Path("c.cra")), before);
  }
}

TEST_F(EditMessageTest, AFullDiskNamesTheFileAndTheCause) {
  const auto before = ReadFileBytes(Path("c.cra"));
  CairnResult r;
  {
    const ScopedFileSizeLimit disk(50000);
    r = Cairn({"edit", "c.cra", "--title", "T"});
  }
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cairn: c.cra: File too large\n"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFileBytes(Path("c.cra")), before);
  for (const std::string& name : ListFolder(user.root())) EXPECT_NE(name.front(), '.') << name << " left";
}

}  // namespace
}  // namespace ltc::test
