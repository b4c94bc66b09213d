// cairn edit on what cairn build wrote: the list, changes, codes and refusals.
#include <gtest/gtest.h>

#include "cairn_runner.h"
#include "test_env.h"

namespace ltc::test {
namespace {

// Runs the whole path a user takes: build writes doc.cra or doc.cr, edit changes or lists it, and
// show, check or extract confirm the result. SetUp only writes the input files and the two code
// files; a test that needs an archive calls BuildArchive first, with --code-file when the
// attachments are to be encrypted. The archive holds one attachment, a.txt, and one URL whose save
// name is x.zip, and the expected lists and messages depend on both.
class EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteFileBytes(Path("a.txt"), std::string(3000, 'a')));
    ASSERT_TRUE(WriteFileBytes(Path("b.txt"), "bee"));
    ASSERT_TRUE(WriteFileBytes(Path("code"), "open sesame\n"));
    ASSERT_TRUE(WriteFileBytes(Path("other"), "open simsim\n"));
  }
  std::string Path(const std::string& name) const { return user.root() + "/" + name; }
  CairnResult Cairn(std::vector<std::string> args) { return RunCairn(CairnCall(std::move(args), user.root())); }
  // Builds doc.cra from a.txt and an URL; |extra| are more build options.
  void BuildArchive(std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"build", "-o", "doc.cra", "--name", "N", "--title", "T", "a.txt",
                                  "http://w.example/x.zip"};
    args.insert(args.end(), extra.begin(), extra.end());
    const CairnResult built = Cairn(args);
    // ASSERT_EQ returns from the enclosing function without a value, so this helper has to stay
    // void.
    ASSERT_EQ(built.status, 0) << built.err;
  }

  IsolatedUser user;
};

TEST_F(EditTest, ListPrintsTheItemsAsTheWindowShowsThem) {
  BuildArchive();
  // The URL is listed first although build was given a.txt before it, and its save name is the
  // last part of its path. The size is that of the original file, not of the compressed record.
  const CairnResult listed = Cairn({"edit", "--list", "doc.cra"});
  EXPECT_EQ(listed.status, 0) << listed.err;
  // Save name, a tab, then the source: the URL, or the record carried in the archive with its size.
  EXPECT_EQ(listed.out, "x.zip\thttp://w.example/x.zip\na.txt\t(in the archive) 3,000 bytes\n");
  EXPECT_EQ(listed.err, "");
}

TEST_F(EditTest, AnUnchangedEditKeepsACairnByteForByte) {
  // With a URL as the only item there is nothing to attach, so the output is a plain .cr document
  // and not an archive.
  const CairnResult built = Cairn({"build", "-o", "doc.cr", "--name", "N", "http://w.example/x.zip"});
  ASSERT_EQ(built.status, 0) << built.err;
  const auto before = ReadFileBytes(Path("doc.cr"));
  const CairnResult edited = Cairn({"edit", "doc.cr"});
  EXPECT_EQ(edited.status, 0) << edited.err;
  // Even an edit without changes prints the name of the file it wrote.
  EXPECT_EQ(edited.out, "doc.cr\n");
  EXPECT_EQ(ReadFileBytes(Path("doc.cr")), before);
}

TEST_F(EditTest, ChangesReachTheDocumentAndTheAttachmentsStayWhole) {
  BuildArchive();
  // Removing x.zip still leaves attachments, so the file stays a .cra and can be replaced in
  // place. Removing a.txt, the only attachment, is refused without -o in
  // RefusalsLeaveTheFileAsItWas.
  const CairnResult edited = Cairn({"edit", "doc.cra", "--title", "T2", "--rename", "a.txt=A.txt", "--remove",
                                    "x.zip", "--add", "b.txt"});
  ASSERT_EQ(edited.status, 0) << edited.err;
  const CairnResult listed = Cairn({"edit", "--list", "doc.cra"});
  EXPECT_EQ(listed.out, "A.txt\t(in the archive) 3,000 bytes\nb.txt\t(in the archive) 3 bytes\n");
  const CairnResult shown = Cairn({"show", "doc.cra"});
  EXPECT_NE(shown.out.find("name: N - T2\n"), std::string::npos) << shown.out;
  const CairnResult unpacked = Cairn({"extract", "doc.cra", "out"});
  ASSERT_EQ(unpacked.status, 0) << unpacked.err;
  // The attachment comes out under its new name with the old bytes, so the rename reached the
  // record as well as the list.
  EXPECT_EQ(ReadFileBytes(Path("out/A.txt")), std::string(3000, 'a'));
  EXPECT_EQ(ReadFileBytes(Path("out/b.txt")), "bee");
}

TEST_F(EditTest, ANewCodeReKeysTheAttachments) {
  BuildArchive({"--code-file", "code"});
  const CairnResult edited =
      Cairn({"edit", "doc.cra", "--code-file", "code", "--new-code-file", "other", "-o", "rekeyed"});
  ASSERT_EQ(edited.status, 0) << edited.err;
  // The output was given as "rekeyed"; edit adds the extension that fits the kind of file.
  EXPECT_EQ(edited.out, "rekeyed.cra\n");
  EXPECT_EQ(Cairn({"check", "--code-file", "other", "rekeyed.cra"}).status, 0);
  // Without this check an archive that still opened with the old code would pass.
  EXPECT_NE(Cairn({"check", "--code-file", "code", "rekeyed.cra"}).status, 0);
  const CairnResult unpacked = Cairn({"extract", "--code-file", "other", "rekeyed.cra", "out"});
  ASSERT_EQ(unpacked.status, 0) << unpacked.err;
  EXPECT_EQ(ReadFileBytes(Path("out/a.txt")), std::string(3000, 'a'));
}

TEST_F(EditTest, StandardInputIsEditedIntoOutput) {
  BuildArchive({"--code-file", "code"});
  const auto archive = ReadFileBytes(Path("doc.cra"));
  ASSERT_TRUE(archive);
  CairnCall call({"edit", "-", "--code-file", "code", "--title", "T2", "-o", "piped.cra"}, user.root());
  call.input = *archive;
  const CairnResult edited = RunCairn(call);
  ASSERT_EQ(edited.status, 0) << edited.err;
  EXPECT_EQ(edited.out, "piped.cra\n");
  const CairnResult unpacked = Cairn({"extract", "--code-file", "code", "piped.cra", "out"});
  ASSERT_EQ(unpacked.status, 0) << unpacked.err;
  EXPECT_EQ(ReadFileBytes(Path("out/a.txt")), std::string(3000, 'a'));
  // The archive is encrypted and no code is given here: listing does not need one. The output must
  // equal that of the same archive read by name.
  CairnCall list({"edit", "--list", "-"}, user.root());
  list.input = *archive;
  const CairnResult listed = RunCairn(list);
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out, Cairn({"edit", "--list", "doc.cra"}).out);

  struct Case {
    const char* label;
    std::vector<std::string> args;
    std::string err;  // a part of standard error
  };
  // Both are mistakes in the command line, hence status 2. The first has no -o, and standard input
  // is no file to write back to; the second would read the archive and the code from the same
  // stream.
  const Case refused[] = {
      {"nothing to replace", {"edit", "-", "--code-file", "code"}, "standard input cannot be replaced"},
      {"the code on standard input too", {"edit", "-", "--code-file", "-", "-o", "x.cra"}, "standard input"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.label);
    CairnCall again(c.args, user.root());
    again.input = *archive;
    const CairnResult result = RunCairn(again);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    EXPECT_FALSE(ReadFileBytes(Path("x.cra")));
  }
}

TEST_F(EditTest, RefusalsLeaveTheFileAsItWas) {
  BuildArchive({"--code-file", "code"});
  const auto before = ReadFileBytes(Path("doc.cra"));
  struct Case {
    const char* label;
    std::vector<std::string> args;
    int status;
    std::string err;  // a part of standard error
  };
  // Status 1 means that the archive, the code or an item stands in the way, status 2 that the
  // command line itself must change. The last two cases give no code for an encrypted archive and
  // still get status 2, so the options are judged before the missing code. The taken name x.zip is
  // the one derived from the URL in BuildArchive.
  const Case cases[] = {
      {"no code", {"edit", "doc.cra", "--title", "x"}, 1, "no code was given"},
      {"a wrong code", {"edit", "doc.cra", "--code-file", "other"}, 1, "The encryption code is wrong."},
      {"an unknown save name", {"edit", "doc.cra", "--code-file", "code", "--remove", "zz"}, 1, "\"zz\""},
      {"a taken save name", {"edit", "doc.cra", "--code-file", "code", "--rename", "a.txt=x.zip"}, 1, "already the save name of another item"},
      {"the kind would change", {"edit", "doc.cra", "--code-file", "code", "--remove", "a.txt"}, 2, "give -o OUT"},
      {"--list with a change", {"edit", "--list", "doc.cra", "--title", "x"}, 2, "--list"},
      {"a malformed rename", {"edit", "doc.cra", "--rename", "a.txt"}, 2, "OLD=NEW"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const CairnResult result = Cairn(c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    EXPECT_EQ(ReadFileBytes(Path("doc.cra")), before);
  }
}

TEST_F(EditTest, ADocumentTheListCannotRepresentPointsToShow) {
  // Holds two tasks, t and u, each with its own folder and a single file. The document is well
  // formed, so the refusal comes from the number of tasks and not from a parse error.
  const std::string xml =
      "<?xml version='1.0' encoding=\"Shift-JIS\"?><Lattice xmlns=\"x-schema:lattice\"><version>1</version>"
      "<location>local</location><tasklist><task><name>t</name><destination><type>save</type><folder>f</folder>"
      "</destination><sourcelist><source><protocol>http</protocol><server><name>h</name></server><filelist>"
      "<file><remote>/a</remote></file></filelist></source></sourcelist></task><task><name>u</name><destination>"
      "<type>save</type><folder>g</folder></destination><sourcelist><source><protocol>http</protocol><server>"
      "<name>h</name></server><filelist><file><remote>/b</remote></file></filelist></source></sourcelist></task>"
      "</tasklist></Lattice>";
  ASSERT_TRUE(WriteFileBytes(Path("two.cr"), xml));
  const CairnResult result = Cairn({"edit", "--list", "two.cr"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("2 tasks"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("cairn show"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace ltc::test
