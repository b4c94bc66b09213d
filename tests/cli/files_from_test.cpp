// cairn build --files-from and --null: lists of items in files and on standard
// input, one name per line or NUL-separated, read into the document in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>

#include "cairn_runner.h"
#include "test_env.h"

namespace ltc::test {
namespace {

// Feeds cairn build lists of item names and compares its exit status, both output streams and the
// resulting document with a table of cases. SetUp creates the items in a work folder; the test
// writes the list files of its case beside them, runs build there and reads the order of the files
// back through cairn show. An empty files member means that the build must fail, so it also
// decides the expected standard output and whether doc.cra may exist.
struct ListCase {
  const char* label;
  std::vector<std::string> args;           // after "build -q -o doc --name Doc"
  std::map<std::string, std::string> lists;  // list files written beside the items
  std::string input;                       // standard input
  int status;
  std::string err;                 // standard error, exactly; "{work}" stands for the work folder
  std::vector<std::string> files;  // the document's files in order; none when nothing is written
};
// Has to stay in the namespace of ListCase, where googletest looks it up to print a failed case by
// its label.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.label; }

std::string Replaced(std::string text, const std::string& mark, const std::string& with) {
  // The search goes on behind the inserted text, so a replacement that contains the mark is not
  // replaced again. The mark must not be empty, or the loop would not end.
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
    text.replace(at, mark.size(), with);
  return text;
}

class FilesFromTest : public ::testing::TestWithParam<ListCase> {
 protected:
  void SetUp() override {
    work = user.root() + "/work";
    std::filesystem::create_directories(work + "/folder");
    // Each file holds its own name. The last name contains a line feed, so only a NUL-separated
    // list can give it in one piece.
    for (const char* name : {"a b.txt", "c.txt", "d.txt", "new\nline.txt"})
      ASSERT_TRUE(WriteFileBytes(work + "/" + name, name));
  }
  // The "file:" lines of cairn show of the written document, in order.
  std::vector<std::string> DocumentFiles() {
    const CairnResult shown = RunCairn(CairnCall({"show", "doc.cra"}, work));
    EXPECT_EQ(shown.status, 0) << shown.err;
    std::vector<std::string> files;
    std::istringstream lines(shown.out);
    for (std::string line; std::getline(lines, line);) {
      const std::size_t text = line.find_first_not_of(' ');
      // For "  file: c.txt" text is 2 and the name starts at 8. The npos test has to come first,
      // as compare throws when its start lies past the end of the line.
      if (text != std::string::npos && line.compare(text, 6, "file: ") == 0) files.push_back(line.substr(text + 6));
    }
    return files;
  }

  IsolatedUser user;
  std::string work;
};

TEST_P(FilesFromTest, ReadsTheListedItems) {
  const ListCase& c = GetParam();
  for (const auto& [name, bytes] : c.lists) ASSERT_TRUE(WriteFileBytes(work + "/" + name, bytes));
  std::vector<std::string> args = {"build", "-q", "-o", "doc", "--name", "Doc"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  CairnCall call(args, work);
  call.input = c.input;
  const CairnResult r = RunCairn(call);
  EXPECT_EQ(r.status, c.status);
  // The name of the written file is printed even with -q.
  EXPECT_EQ(r.out, c.files.empty() ? "" : "doc.cra\n");
  EXPECT_EQ(r.err, Replaced(c.err, "{work}", work));
  EXPECT_EQ(std::filesystem::exists(work + "/doc.cra"), !c.files.empty());
  if (!c.files.empty()) {
    EXPECT_EQ(DocumentFiles(), c.files);
  }
}

const std::string kUsage = "cairn: try \"cairn build --help\"\n";
// Has to follow kUsage: strings in one source file are initialized in order, and this one copies
// it.
const std::string kNoItems = "cairn: no items: give files, folders or URLs, or - for standard input\n" + kUsage;

// Strings with NULs are given an explicit length, as the plain constructor would stop at the first
// one. In line_list the blank line is skipped, the carriage return and "./" are dropped, and the
// last name counts without a line end. In nul_list 7 + 2 + 5 + 1 + 5 bytes make 20, and the 21st
// is the NUL that ends the literal. Status 1 stands for a list or item that cannot be used, status
// 2 for a command line without items or with options that do not fit together.
INSTANTIATE_TEST_SUITE_P(
    Cli, FilesFromTest,
    ::testing::Values(
        ListCase{"line_list", {"--files-from", "list"}, {{"list", "c.txt\n\na b.txt\r\n./d.txt"}}, "", 0, "",
                 {"c.txt", "a b.txt", "d.txt"}},
        ListCase{"nul_list", {"--null", "-T", "list"}, {{"list", std::string("a b.txt\0\0c.txt\0d.txt", 21)}}, "", 0,
                 "", {"a b.txt", "c.txt", "d.txt"}},
        // The line feed stays in the name, which the intake then refuses as it is.
        ListCase{"nul_list_name_with_a_line_feed", {"--null", "-T", "list"},
                 {{"list", std::string("c.txt\0new\nline.txt\0", 19)}}, "", 1,
                 "cairn: {work}/new\nline.txt is not a well-formed URL. Please give a correct URL.\n"
                 "cairn: nothing written: 1 of the items could not be added\n",
                 {}},
        ListCase{"line_list_splits_that_name", {"-T", "list"}, {{"list", "new\nline.txt\n"}}, "", 1,
                 "cairn: new: File not found\ncairn: line.txt: File not found\n"
                 "cairn: nothing written: 2 of the items could not be added\n",
                 {}},
        ListCase{"operands_then_lists_in_order", {"d.txt", "-T", "one", "--files-from", "two"},
                 {{"one", "c.txt\n"}, {"two", "a b.txt\n"}}, "", 0, "", {"d.txt", "c.txt", "a b.txt"}},
        ListCase{"dash_with_null", {"--null", "-"}, {}, std::string("c.txt\0a b.txt\0", 14), 0, "", {"c.txt", "a b.txt"}},
        ListCase{"list_on_standard_input", {"-T", "-"}, {}, "c.txt\n", 0, "", {"c.txt"}},
        ListCase{"list_missing", {"-T", "none", "c.txt"}, {}, "", 1, "cairn: none: No such file or directory\n", {}},
        ListCase{"list_is_a_folder", {"-T", "folder"}, {}, "", 1, "cairn: folder: Is a directory\n", {}},
        ListCase{"name_too_long", {"-T", "list"}, {{"list", "c.txt\n" + std::string(5000, 'n') + "\n"}}, "", 1,
                 "cairn: list: a name is longer than 4096 bytes\n", {}},
        ListCase{"only_empty_entries", {"--null", "-T", "list"}, {{"list", std::string("\0\0\0", 3)}}, "", 2,
                 kNoItems, {}},
        ListCase{"empty_list", {"-T", "list"}, {{"list", "\n\r\n\n"}}, "", 2, kNoItems, {}},
        ListCase{"two_lists_on_standard_input", {"-T", "-", "-"}, {}, "c.txt\n", 2,
                 "cairn: standard input can be read for only one list of items\n" + kUsage, {}},
        ListCase{"list_and_code_on_standard_input", {"-T", "/dev/stdin", "--code-file", "-"}, {}, "c.txt\n", 2,
                 "cairn: the items and --code-file cannot both be read from standard input\n" + kUsage, {}},
        ListCase{"null_without_a_list", {"--null", "c.txt"}, {}, "", 2,
                 "cairn: --null needs a list of items: --files-from FILE or -\n" + kUsage, {}}),
    [](const auto& row) { return std::string(row.param.label); });

}  // namespace
}  // namespace ltc::test
