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

// Builds c.cra from a large and a tiny file for each test, then edits it in place and checks the
// message against the state of the folder. Refused edits are compared with the bytes read
// beforehand, while the one accepted rename is followed through check and extract. The size of
// a.txt matters to the disk test, which needs an archive larger than its limit.
class EditMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string noise(200000, '\0');
    unsigned state = 1;
    // Takes the top byte of each generator state; the unsigned product wraps, which is well
    // defined. The fixed seed gives the same bytes in each run, and they hardly compress, so c.cra
    // stays well above 50000 bytes.
    for (char& c : noise) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    ASSERT_TRUE(WriteFileBytes(Path("a.txt"), noise));
    ASSERT_TRUE(WriteFileBytes(Path("b.txt"), "bee"));
    ASSERT_EQ(Cairn({"build", "-q", "--name", "N", "-o", "c.cra", "a.txt", "b.txt"}).status, 0);
  }
  std::string Path(const std::string& name) const { return user.root() + "/" + name; }
  CairnResult Cairn(std::vector<std::string> args) const { return RunCairn(CairnCall(std::move(args), user.root())); }

  IsolatedUser user;
};

// |count| half-width katakana: one CP932 byte each, three in UTF-8.
std::string Katakana(int count) {
  std::string name;
  for (int i = 0; i < count; ++i) name += "ｶ";
  return name;
}

TEST_F(EditMessageTest, ARefusedRenameSaysWhy) {
  const std::string notCarried =
      "an archive cannot carry that name: a save name is a plain file name of at most 255 bytes in UTF-8, "
      "without control characters, \\, / or :, and not . or ..\n";
  struct Case {
    std::string to;
    // Starts with the new name as the message shows it, control characters and invalid bytes
    // escaped, so an empty name leaves only the colon and the reason.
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
      {Katakana(86), Katakana(86) + ": " + notCarried},  // 258 bytes in UTF-8
      {std::string(256, 'x'), std::string(256, 'x') + ": " + notCarried},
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

// The longest name a file may have is carried, and the archive checks and extracts.
TEST_F(EditMessageTest, ARenameToTheLongestFileNameIsCarried) {
  // 85 characters of three bytes make 255, exactly the limit; the refused case above has 86, or
  // 258 bytes.
  const CairnResult renamed = Cairn({"edit", "c.cra", "--rename", "a.txt=" + Katakana(85)});
  ASSERT_EQ(renamed.status, 0) << renamed.err;
  const CairnResult checked = Cairn({"check", "c.cra"});
  EXPECT_EQ(checked.status, 0) << checked.err;
  const CairnResult extracted = Cairn({"extract", "-q", "c.cra", "out"});
  EXPECT_EQ(extracted.status, 0) << extracted.err;
  EXPECT_TRUE(ReadFileBytes(Path("out/" + Katakana(85))).has_value());
}

TEST_F(EditMessageTest, AFullDiskNamesTheFileAndTheCause) {
  const auto before = ReadFileBytes(Path("c.cra"));
  CairnResult r;
  {
    // The limit lasts until the end of this block, so the checks below run without it; r is
    // declared outside to outlive it.
    const ScopedFileSizeLimit disk(50000);
    r = Cairn({"edit", "c.cra", "--title", "T"});
  }
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cairn: c.cra: File too large\n"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFileBytes(Path("c.cra")), before);
  // A name that starts with a dot would be a temporary file the failed edit had not removed.
  for (const std::string& name : ListFolder(user.root())) EXPECT_NE(name.front(), '.') << name << " left";
}

}  // namespace
}  // namespace ltc::test
