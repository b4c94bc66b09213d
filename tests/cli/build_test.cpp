// cairn build: command lines, what they print and what they write.
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>

#include "cairn_runner.h"
#include "test_env.h"

namespace ltc::test {
namespace {

// Drives the cairn build command through a table in which a row holds one command line and
// everything it may leave behind. For each row the fixture makes a fresh work folder with the same
// small input files, the command runs inside it, and the exit status, both output streams and the
// names of new files are compared exactly. Build puts the shared options in front of a row's own
// arguments. A row that fails must therefore also prove that it wrote nothing.
struct BuildCase {
  const char* label;
  std::vector<std::string> args;
  // The rows expect 0 for a written file and 1 for a refused build. They expect 2 for a wrong
  // command line, which is also where the message ends with the hint to try --help.
  int status;
  std::string out;      // standard output, exactly
  std::string err;      // standard error, exactly
  std::string written;  // the one file the build leaves in the folder; empty for none
  // Rows are filled by position, and this default lets most of them stop at |written|. A row that
  // sets only the environment still has to give an empty input first, as
  // encrypt_with_the_environment does.
  std::string input = {};
  std::vector<std::pair<std::string, std::optional<std::string>>> env = {};
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BuildCase. A failure then shows the row's label instead of its raw contents.
void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.label; }

class BuildTest : public ::testing::TestWithParam<BuildCase> {
 protected:
  void SetUp() override {
    work = user.root() + "/work";
    // Creates work as well, and must come before the files are written, since two of them go into
    // d1 and d2.
    std::filesystem::create_directories(work + "/d1");
    std::filesystem::create_directories(work + "/d2");
    // The length given for b.bin is needed because its first byte is zero and would end the string
    // at once. The two files called x.txt exist to clash over one save name. The long code has 17
    // characters, one more than the 16 bytes allowed.
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"a.txt", "hello\n"}, {"b.bin", std::string("\0\1\2\3", 4)}, {"d1/x.txt", "one\n"},
             {"d2/x.txt", "two\n"}, {"code.txt", "secret\n"}, {"empty-code.txt", "\n"},
             {"long-code.txt", "12345678901234567\n"}})
      ASSERT_TRUE(WriteFileBytes(work + "/" + name, bytes));
  }
  // Files in the work folder other than those made by SetUp.
  std::vector<std::string> Written() const {
    std::vector<std::string> names;
    // An input file added to SetUp must be excluded here too, or each row would count it as
    // output. Names containing "code" are skipped as a group, so no build may write to such a
    // name, or its output would go unnoticed.
    for (const std::string& name : ListFolder(work))
      if (name != "a.txt" && name != "b.bin" && name != "d1" && name != "d2" && name.find("code") == std::string::npos)
        names.push_back(name);
    return names;
  }

  IsolatedUser user;
  std::string work;
};

TEST_P(BuildTest, PrintsAndWrites) {
  const BuildCase& c = GetParam();
  // Running inside the work folder lets the rows use short relative paths, and the expected
  // messages quote them as given, for example d2/x.txt.
  CairnCall call(c.args, work);
  call.input = c.input;
  call.env = c.env;
  const CairnResult r = RunCairn(call);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, c.err);
  // Compares the whole list, so an extra file fails the row just as a missing one does, and a row
  // with nothing in |written| requires that no file was added.
  EXPECT_EQ(Written(), c.written.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.written});
  // Nothing of the library's temporary files is left behind.
  EXPECT_EQ(user.TempEntries(), std::vector<std::string>{});
}

// The output name has no extension, so the rows also show which one build adds.
const std::vector<std::string> kBuild = {"build", "-o", "doc", "--name", "Doc"};
// Works on a copy, so kBuild stays the same for each row.
std::vector<std::string> Build(std::vector<std::string> more) {
  std::vector<std::string> args = kBuild;
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Shared by two rows: the plain clash, and a --save-as that picks x.txt again and so settles
// nothing. The item that came first keeps the name and the later one is reported.
const std::string kConflict =
    "cairn: save name \"x.txt\" of d2/x.txt is already used by d1/x.txt; settle it with --save-as d2/x.txt=NAME\n";

INSTANTIATE_TEST_SUITE_P(
    Cli, BuildTest,
    ::testing::Values(
        BuildCase{"urls_make_a_cairn", Build({"http://example.com/x/a.zip", "ftp://ftp.example.com/b.tgz"}), 0,
                  "doc.cr\n", "", "doc.cr"},
        BuildCase{"local_files_make_an_archive", Build({"a.txt", "b.bin", "http://example.com/y.zip"}), 0,
                  "doc.cra\n", "", "doc.cra"},
        BuildCase{"extension_kept", {"build", "-o", "doc.xml", "--name", "Doc", "http://example.com/a"}, 0,
                  "doc.xml\n", "", "doc.xml"},
        BuildCase{"items_from_standard_input", Build({"-"}), 0, "doc.cra\n", "", "doc.cra",
                  "a.txt\n\nhttp://example.com/y.zip\r\n"},
        BuildCase{"folder_adds_its_files", Build({"d1"}), 0, "doc.cra\n", "", "doc.cra"},
        BuildCase{"save_name_conflict", Build({"d1/x.txt", "d2/x.txt"}), 1, "", kConflict, ""},
        BuildCase{"conflict_settled", Build({"d1/x.txt", "d2/x.txt", "--save-as", "d2/x.txt=y.txt"}), 0,
                  "doc.cra\n", "", "doc.cra"},
        BuildCase{"settled_with_a_taken_name", Build({"d1/x.txt", "d2/x.txt", "--save-as", "d2/x.txt=x.txt"}), 1,
                  "", kConflict, ""},
        BuildCase{"renamed_without_conflict", Build({"a.txt", "--save-as", "./a.txt=z.txt"}), 0, "doc.cra\n", "",
                  "doc.cra"},
        BuildCase{"rename_to_a_taken_name", Build({"a.txt", "b.bin", "--save-as", "b.bin=a.txt"}), 1, "",
                  "cairn: b.bin: This file's save name would be the same as another save name: please change it.\n"
                  "cairn: nothing written: 1 of the items could not be added\n",
                  ""},
        BuildCase{"empty_save_name", Build({"http://example.com/dir/"}), 1, "",
                  "cairn: http://example.com/dir/ has no save name; give one with --save-as "
                  "http://example.com/dir/=NAME\n",
                  ""},
        BuildCase{"save_as_names_no_item", Build({"a.txt", "--save-as", "b.bin=c"}), 2, "",
                  "cairn: --save-as b.bin: no such item\ncairn: try \"cairn build --help\"\n", ""},
        BuildCase{"refused_items", Build({"missing.txt", "a.txt", "https://example.com/a", "mailto:x@example.com"}),
                  1, "",
                  "cairn: missing.txt: File not found\n"
                  "cairn: Only FTP, HTTP and FILE (attachment) can be handled. (https://example.com/a)\n"
                  "cairn: Only FTP, HTTP and FILE (attachment) can be handled. (mailto:x@example.com)\n"
                  "cairn: nothing written: 3 of the items could not be added\n",
                  ""},
        BuildCase{"duplicate_item", Build({"a.txt", "./a.txt"}), 1, "",
                  "cairn: ./a.txt: That URL or file is already in the list.\n"
                  "cairn: nothing written: 1 of the items could not be added\n",
                  ""},
        BuildCase{"no_name", {"build", "-o", "doc", "a.txt"}, 2, "",
                  "cairn: no document name: give --name NAME\ncairn: try \"cairn build --help\"\n", ""},
        BuildCase{"name_with_a_slash", {"build", "-o", "doc", "--name", "a/b", "a.txt"}, 1, "",
                  "cairn: The name or the title holds characters it cannot hold (\\, :, /, \"..\" and the like).\n", ""},
        BuildCase{"title_with_dots", {"build", "-o", "doc", "--name", "a", "--title", "x..y", "a.txt"}, 1, "",
                  "cairn: The name or the title holds characters it cannot hold (\\, :, /, \"..\" and the like).\n", ""},
        BuildCase{"encrypt_without_a_terminal", Build({"--encrypt", "a.txt"}), 1, "",
                  "cairn: no terminal to ask on: give --code-file FILE or set LTPK_CODE\n", ""},
        BuildCase{"encrypt_with_the_environment", Build({"--encrypt", "a.txt"}), 0, "doc.cra\n", "", "doc.cra", "",
                  {{"LTPK_CODE", "secret"}}},
        BuildCase{"code_file", Build({"--code-file", "code.txt", "a.txt"}), 0, "doc.cra\n", "", "doc.cra"},
        BuildCase{"empty_code", Build({"--code-file", "empty-code.txt", "a.txt"}), 1, "",
                  "cairn: the encryption code is empty\n", ""},
        BuildCase{"code_too_long", Build({"--code-file", "long-code.txt", "a.txt"}), 1, "",
                  "cairn: The encryption code must be at most 16 bytes.\n", ""},
        BuildCase{"code_file_missing", Build({"--code-file", "none.txt", "a.txt"}), 1, "",
                  "cairn: none.txt: No such file or directory\n", ""},
        BuildCase{"unwritable_output", {"build", "-o", "no/such/doc", "--name", "Doc", "http://example.com/a"}, 1,
                  "",
                  "cairn: An error occurred while saving the Cairn file\n"
                  "cairn: no/such/doc.cr: No such file or directory\n",
                  ""}),
    [](const auto& row) { return std::string(row.param.label); });

}  // namespace
}  // namespace ltc::test
