// cairn edit --json-edit: the document's JSON in the editor ($VISUAL, $EDITOR),
// scripted here: a change is saved, a refused text is opened again with the
// reason on top, and an edit left as it was changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cairn_runner.h"
#include "test_env.h"

namespace ltc::test {
namespace {

namespace fs = std::filesystem;

// An editor's work: the document's name "before" becomes "after".
constexpr const char* kRename = "sed -i '0,/\"name\": \"before\"/s/\"name\": \"before\"/\"name\": \"after\"/' \"$1\"\n";

class JsonEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A temporary folder whose name a shell would take apart or run.
    temp = user.root() + "/tmp dir;$(touch PWNED)";
    fs::create_directories(temp);
    ASSERT_EQ(Cairn({"build", "-q", "-o", Path("doc.cr"), "--name", "before", "http://example.com/a.txt"}, "").status,
              0);
    original = ReadFileBytes(Path("doc.cr")).value_or("");
  }
  // Runs cairn with EDITOR set to |editor| (VISUAL unset).
  CairnResult Cairn(std::vector<std::string> args, const std::string& editor) {
    CairnCall call(std::move(args), user.root());
    call.env = {{"TZ", "UTC"}, {"EDITOR", editor}, {"VISUAL", std::nullopt}, {"TMPDIR", temp}};
    return RunCairn(call);
  }
  // An editor: sh running |body| with the file as "$1", after an argument of its own.
  std::string Editor(const std::string& name, const std::string& body) {
    EXPECT_TRUE(WriteFileBytes(Path(name), "[ \"$1\" = --flag ] || exit 9; shift\n" + body));
    return "sh '" + Path(name) + "' --flag";
  }
  std::string Path(const std::string& name) const { return user.root() + "/" + name; }
  std::string Shown(const std::string& path) { return Cairn({"show", "--json", path}, "true").out; }

  IsolatedUser user;
  std::string temp, original;
};

TEST_F(JsonEditTest, AChangedValueIsSaved) {
  const std::string before = Shown(Path("doc.cr"));
  const CairnResult r =
      Cairn({"edit", Path("doc.cr"), "--json-edit"}, Editor("change.sh", kRename));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, Path("doc.cr") + "\n");
  std::string expected = before;
  expected.replace(expected.find("\"name\": \"before\""), 16, "\"name\": \"after\"");
  EXPECT_EQ(Shown(Path("doc.cr")), expected);
  EXPECT_FALSE(fs::exists(user.root() + "/PWNED"));
  EXPECT_TRUE(ListFolder(temp).empty());
}

TEST_F(JsonEditTest, InvalidJsonIsOpenedAgainWithTheReasonThenAbandoned) {
  // Each opening is kept in seen.txt, and the text replaced by a broken one.
  const CairnResult r = Cairn({"edit", Path("doc.cr"), "--json-edit"},
                              Editor("break.sh", "cat \"$1\" >>'" + Path("seen.txt") + "'; printf '{\"tasks\": [' >\"$1\"\n"));
  EXPECT_EQ(r.status, 2);
  const std::string reason = "line 1, column 12: the text ends before its value does";
  EXPECT_EQ(WithoutLoadNotes(r.err), "cairn: nothing written: " + Path("doc.cr") + ": " + reason + "\ncairn: edit abandoned: " +
                                         Path("doc.cr") + " left as it was\n");
  EXPECT_EQ(ReadFileBytes(Path("doc.cr")), original);
  const std::string seen = ReadFileBytes(Path("seen.txt")).value_or("");
  const std::string reopened = "// cairn: the text was refused: " + reason + "\n// cairn: correct it and save to write " +
                               Path("doc.cr") + ", or leave it unsaved to change nothing\n{\"tasks\": [";
  EXPECT_EQ(seen, Shown(Path("doc.cr")) + reopened);
  EXPECT_TRUE(ListFolder(temp).empty());
}

TEST_F(JsonEditTest, ARefusedTextCorrectedOnTheSecondOpeningIsSaved) {
  // The first opening gets a port no server has; the second takes the reason away and a good port in.
  const std::string script =
      "if [ -e '" + Path("once") + "' ]; then sed -i -e '/^\\/\\//d' -e 's/70000/2121/' \"$1\"; else touch '" +
      Path("once") + "'; sed -i 's/\"protocol\": \"http\"/\"protocol\": \"ftp\", \"port\": 70000/' \"$1\"; fi\n";
  const CairnResult r = Cairn({"edit", Path("doc.cr"), "--json-edit", "-o", Path("out.cr")}, Editor("fix.sh", script));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(Shown(Path("out.cr")).find("\"port\": 2121"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(Path("doc.cr")), original);
}

TEST_F(JsonEditTest, AnEditLeftAsItWasOrAFailedEditorChangesNothing) {
  struct Case {
    const char* editor;
    int status;
    std::string out, err;
  };
  for (const Case& c : {Case{"true", 0, "no change: " + Path("doc.cr") + " left as it was\n", ""},
                        Case{"false", 1, "", "cairn: the editor false ended with status 1: " + Path("doc.cr") +
                                                 " left as it was\n"}}) {
    SCOPED_TRACE(c.editor);
    const CairnResult r = Cairn({"edit", Path("doc.cr"), "--json-edit"}, c.editor);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(WithoutLoadNotes(r.err), c.err);
    EXPECT_EQ(ReadFileBytes(Path("doc.cr")), original);
  }
}

// An archive's records are carried into the edited file; the list's own options stay apart.
TEST_F(JsonEditTest, AnArchiveKeepsItsRecords) {
  ASSERT_TRUE(WriteFileBytes(Path("a.txt"), "attached\n"));
  ASSERT_EQ(Cairn({"build", "-q", "-o", Path("arc.cra"), "--name", "before", Path("a.txt")}, "").status, 0);
  const std::string before = Shown(Path("arc.cra"));
  const CairnResult r =
      Cairn({"edit", "-q", Path("arc.cra"), "--json-edit"}, Editor("change.sh", kRename));
  EXPECT_EQ(r.status, 0) << r.err;
  std::string expected = before;
  expected.replace(expected.find("\"name\": \"before\""), 16, "\"name\": \"after\"");
  EXPECT_EQ(Shown(Path("arc.cra")), expected);
  ASSERT_EQ(Cairn({"extract", "-q", Path("arc.cra"), Path("out")}, "").status, 0);
  EXPECT_EQ(ReadFileBytes(Path("out/a.txt")), "attached\n");
  EXPECT_EQ(Cairn({"edit", Path("arc.cra"), "--json-edit", "--name", "x"}, "true").status, 2);
}

}  // namespace
}  // namespace ltc::test
