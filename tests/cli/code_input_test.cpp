// Codes and passwords read from standard input ("-" for the file that holds one),
// and only when standard input carries nothing else.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ostream>

#include "cairn_runner.h"
#include "test_env.h"

namespace ltc::test {
namespace {

// The rows that type "sesame\n" and succeed depend on this value. SetUp encrypts doc.cra under the
// bare word, so those rows also show that the line end is not taken as part of the code.
constexpr const char* kCode = "sesame";

// The label becomes the end of the test's name, so it must be unique and made of letters, digits
// and underscores, as GoogleTest requires.
struct CodeInputCase {
  const char* label;
  std::vector<std::string> args;
  std::string input;  // standard input; "doc.cra" stands for that file's bytes
  // In the table, 2 goes with a refused command line and its "try ... --help" hint, and 1 with a
  // run that started on its work and failed.
  int status;
  std::string out;
  std::string err;  // standard error, exactly
};
// GoogleTest finds this by argument-dependent lookup; without it a failing row would be shown as
// the struct's raw bytes.
void PrintTo(const CodeInputCase& c, std::ostream* os) { *os << c.label; }

// GoogleTest makes a new fixture for each row, so the edit row that rewrites doc.cra cannot
// disturb the rows after it.
class CodeInputTest : public ::testing::TestWithParam<CodeInputCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteFileBytes(user.root() + "/a.txt", "a"));
    // Needed by edit_adds_pipe_item, whose standard input is already taken by the item /dev/stdin,
    // so its code has to come from a real file.
    ASSERT_TRUE(WriteFileBytes(user.root() + "/k", std::string(kCode) + "\n"));
    CairnCall build({"build", "-q", "-o", "doc", "--name", "N", "--encrypt", "a.txt"}, user.root());
    // RunCairn removes LTPK_CODE unless a call sets it. The code is therefore in the environment
    // for this build alone, and the rows must get it from their input or from "k".
    build.env = {{"LTPK_CODE", kCode}};
    ASSERT_EQ(RunCairn(build).status, 0);
  }
  IsolatedUser user;
};

TEST_P(CodeInputTest, ReadOrRefused) {
  const CodeInputCase& c = GetParam();
  CairnCall call(c.args, user.root());
  // SetUp has asserted that the build succeeded, so there is a file to dereference. RunCairn
  // writes the input in one go before it reads any output, so the archive must stay small enough
  // to fit a pipe.
  call.input = c.input == "doc.cra" ? *ReadFileBytes(user.root() + "/doc.cra") : c.input;
  const CairnResult r = RunCairn(call);
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_EQ(r.out, c.out);
  // Compared whole, with no load notes taken out, so one extra line on standard error fails the
  // row.
  EXPECT_EQ(r.err, c.err);
}

// A std::string, so that the rows can append their own command's hint with +. It stands above the
// table because objects of one file are initialized in order.
const std::string kDocumentAndCode = "cairn: the document and --code-file cannot both be read from standard input\n";

// The rows run from codes that are read, through two uses of one input (status 2), to pipes given
// as items (status 1). The offset 785 in the wrong code row counts the archive's bytes before the
// record, so a build that writes more or less ahead of it changes the expected text.
INSTANTIATE_TEST_SUITE_P(
    Cli, CodeInputTest,
    ::testing::Values(
        CodeInputCase{"check_code_from_input", {"check", "--code-file", "-", "doc.cra"}, "sesame\n", 0, "doc.cra: ok\n", ""},
        CodeInputCase{"check_wrong_code_from_input", {"check", "--code-file", "-", "doc.cra"}, "sesam\n", 1, "",
                      "cairn: doc.cra: the encryption code is wrong\n"
                      "cairn: attachment a.txt, record 1 at offset 785: the encryption code does not open it\n"},
        CodeInputCase{"extract_code_from_input", {"extract", "--code-file=-", "doc.cra", "out"}, "sesame\n", 0,
                      "out/a.txt\n", ""},
        CodeInputCase{"build_code_from_input", {"build", "-q", "-o", "e", "--name", "N", "--code-file", "-", "a.txt"},
                      "sesame\n", 0, "e.cra\n", ""},
        CodeInputCase{"edit_code_from_input", {"edit", "-q", "--code-file", "-", "--name", "M", "doc.cra"}, "sesame\n", 0,
                      "doc.cra\n", ""},
        CodeInputCase{"password_from_input", {"accounts", "add", "m", "--server", "s", "--password-file", "-"}, "pw\n",
                      0, "", ""},
        CodeInputCase{"check_document_and_code_on_input", {"check", "-", "--code-file", "-"}, "doc.cra", 2, "",
                      kDocumentAndCode + "cairn: try \"cairn check --help\"\n"},
        CodeInputCase{"check_dev_stdin_and_code_on_input", {"check", "/dev/stdin", "--code-file", "-"}, "doc.cra", 2,
                      "", kDocumentAndCode + "cairn: try \"cairn check --help\"\n"},
        CodeInputCase{"extract_document_and_code_on_input", {"extract", "--code-file", "/dev/stdin", "-", "out"},
                      "doc.cra", 2, "", kDocumentAndCode + "cairn: try \"cairn extract --help\"\n"},
        CodeInputCase{"build_items_and_code_on_input", {"build", "-o", "x", "--name", "N", "--code-file", "-", "-"},
                      "a.txt\n", 2, "",
                      "cairn: the items and --code-file cannot both be read from standard input\n"
                      "cairn: try \"cairn build --help\"\n"},
        CodeInputCase{"edit_two_codes_on_input", {"edit", "--code-file", "-", "--new-code-file", "-", "doc.cra"},
                      "sesame\n", 2, "",
                      "cairn: --code-file and --new-code-file cannot both be read from standard input\n"
                      "cairn: try \"cairn edit --help\"\n"},
        // A pipe has no content to carry by name: refused as what it is, not as a missing file.
        CodeInputCase{"build_pipe_item", {"build", "-q", "-o", "p", "--name", "N", "/dev/stdin"}, "hi\n", 1, "",
                      "cairn: /dev/stdin is not a regular file\ncairn: nothing written: 1 of the items could not be added\n"},
        CodeInputCase{"edit_adds_pipe_item", {"edit", "-q", "--add", "/dev/stdin", "--code-file", "k", "doc.cra"},
                      "hi\n", 1, "", "cairn: /dev/stdin is not a regular file\n"}),
    [](const auto& row) { return std::string(row.param.label); });

// An edit without -o of a link replaces the file the link names; the link stays.
TEST(CodeInputTest, AnEditThroughALinkKeepsTheLink) {
  // A plain TEST does not run the fixture's SetUp, so this one makes its own folder and an archive
  // without a code.
  IsolatedUser user;
  ASSERT_TRUE(WriteFileBytes(user.root() + "/a.txt", "a"));
  ASSERT_EQ(RunCairn({{"build", "-q", "-o", "doc", "--name", "N", "a.txt"}, user.root()}).status, 0);
  // The target is relative, so it is resolved from the link's own folder, and readlink must later
  // give back exactly this text.
  ASSERT_EQ(symlink("doc.cra", (user.root() + "/link.cra").c_str()), 0);
  const CairnResult edited = RunCairn({{"edit", "-q", "--name", "M", "link.cra"}, user.root()});
  EXPECT_EQ(edited.status, 0) << edited.err;
  char target[64] = {};
  // readlink adds no terminator: the zeroed buffer and the size less one keep target a valid C
  // string. Had the edit put a regular file in the link's place, readlink would return -1 and stop
  // the test here.
  ASSERT_GT(readlink((user.root() + "/link.cra").c_str(), target, sizeof target - 1), 0);
  EXPECT_STREQ(target, "doc.cra");
  // The link alone proves little; the new name must also have reached the file behind it.
  EXPECT_NE(RunCairn({{"show", "doc.cra"}, user.root()}).out.find("name: M\n"), std::string::npos);
}

// A code or password goes on as a C string: a NUL would cut it short unseen.
TEST(CodeInputTest, ANulInACodeOrPasswordIsRefused) {
  IsolatedUser user;
  const std::string root = user.root();
  ASSERT_TRUE(WriteFileBytes(root + "/a.txt", "text"));
  // The length is given because a string made from the literal alone would end at the NUL, as
  // "ab". The six bytes are a, b, NUL, c, d and the line end.
  ASSERT_TRUE(WriteFileBytes(root + "/code", std::string("ab\0cd\n", 6)));
  ASSERT_TRUE(WriteFileBytes(root + "/good", "abcd\n"));
  ASSERT_EQ(RunCairn({{"build", "-q", "--name", "N", "--code-file", "good", "-o", "ok.cra", "a.txt"}, root}).status, 0);
  // The edit row opens ok.cra with the good code, so that its refusal can come from the new code
  // alone.
  const std::vector<std::vector<std::string>> refused = {
      {"build", "-q", "--name", "N", "--code-file", "code", "-o", "x.cra", "a.txt"},
      {"edit", "ok.cra", "--code-file", "good", "--new-code-file", "code", "-o", "x.cra"},
      {"check", "--code-file", "code", "ok.cra"},
      {"accounts", "add", "--server", "s", "--password-file", "code", "acc"},
  };
  for (const std::vector<std::string>& args : refused) {
    SCOPED_TRACE(args.front());
    const CairnResult r = RunCairn({args, root});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("code: holds a NUL byte, which a code or password cannot carry"), std::string::npos) << r.err;
    // An empty optional means there is no x.cra to read: a refused build or edit leaves no output
    // behind.
    EXPECT_FALSE(ReadFileBytes(root + "/x.cra"));
  }
  // Asked after the loop, to show that the refused password did not leave an account stored
  // without it.
  EXPECT_EQ(RunCairn({{"accounts", "list"}, root}).out, "no accounts or proxies stored\n");
}

}  // namespace
}  // namespace ltc::test
