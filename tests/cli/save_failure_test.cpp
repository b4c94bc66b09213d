// cairn build when the save fails or OUT is not to be written: the library's
// message first, then the file and the system's reason, or the item and how to
// fix it; nothing of the user's is changed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>

#include "cairn_runner.h"
#include "file_size_limit.h"
#include "test_env.h"

namespace ltc::test {
namespace {

// Runs cairn with outputs that it cannot or may not write, and compares the exit status and the
// error text with what each case expects. SetUp fills a work folder, a FailureCase adds arguments
// and sometimes a file size limit, and the parameterised test compares the folder's listing from
// before and after the run. Two further tests reuse that folder: one replaces outputs in sequence,
// the other builds an archive and then extracts it where writing fails.
const std::string kSaveFailed = "cairn: An error occurred while saving the Cairn file\n";
// 271 characters, so as a URL's path it passes the limit of 259 while the server name stays short.
const std::string kLongPath = "/" + std::string(270, 'a');
// Each character adds three bytes: 85 of them would make 255 and still fit the limit that
// NotCarried quotes, so 86 is the smallest count that fails.
const std::string kKatakana86 = [] {
  std::string name;
  for (int i = 0; i < 86; ++i) name += "ｶ";
  return name;
}();

// cairn build's refusal of a save name an archive cannot carry.
std::string NotCarried(const std::string& name) {
  // The item name and the count of 1 are fixed, so this fits only a case whose single refused item
  // is a.txt.
  return "cairn: a.txt: The save name \"" + name +
         "\" cannot name an attachment. Change it to a save name that is not empty, not \".\" or \"..\", holds no "
         "\"\\\", \"/\" or \":\", and takes at most 255 bytes in UTF-8.\n"
         "cairn: nothing written: 1 of the items could not be added\n";
}

// What creating a file in |folder| fails with, asked of the system directly.
std::string CreateReason(const std::string& folder) {
  const std::string probe = folder + "/probe";
  // O_EXCL makes the call fail on a probe that already exists, so the unlink below can only remove
  // a file created here.
  const int fd = open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
  if (fd < 0) return std::strerror(errno);
  close(fd);
  unlink(probe.c_str());
  // Matches no system reason, so a folder that does take files shows up as a readable mismatch in
  // the test.
  return "(can be written)";
}

struct FailureCase {
  const char* label;
  std::vector<std::string> args;  // after "build --name N"
  int status;
  // A function, so that a text which needs CreateReason's probe is worked out inside the running
  // test.
  std::function<std::string()> err;  // standard error, exactly
  std::optional<std::size_t> diskBytes = std::nullopt;  // the disk is full past this file size
};
// Failure output then shows the label instead of the bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.label; }

class SaveFailureTest : public ::testing::TestWithParam<FailureCase> {
 protected:
  void SetUp() override {
    work = user.root() + "/work";
    std::filesystem::create_directories(work + "/d1");
    std::filesystem::create_directories(work + "/taken.cr");
    ASSERT_TRUE(WriteFileBytes(work + "/a.txt", "hello\n"));
    ASSERT_TRUE(WriteFileBytes(work + "/d1/x.txt", "one\n"));
    ASSERT_TRUE(WriteFileBytes(work + "/notes.txt", "my own notes\n"));
    // Just enough to count as an older Cairn. Its root tag has no attributes, which lets
    // OutputReplaceTest tell it from a newly written one.
    ASSERT_TRUE(WriteFileBytes(work + "/old.cr", "<?xml version='1.0'?>\n<!-- a --> <Lattice>"));
  }
  IsolatedUser user;
  std::string work;
};

TEST_P(SaveFailureTest, TellsWhatAndWhyAndChangesNothing) {
  const FailureCase& c = GetParam();
  std::vector<std::string> args = {"build", "--name", "N"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const std::vector<std::string> before = ListFolder(work);
  CairnResult r;
  {
    // Stays empty unless the case sets a limit. The block ends the limit right after the run,
    // before the checks.
    std::optional<ScopedFileSizeLimit> disk;
    if (c.diskBytes) disk.emplace(*c.diskBytes);
    r = RunCairn(CairnCall(args, work));
  }
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.err, c.err());
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ListFolder(work), before);
  EXPECT_EQ(ReadFileBytes(work + "/a.txt"), "hello\n");
  EXPECT_EQ(ReadFileBytes(work + "/notes.txt"), "my own notes\n");
  // A failed save must also leave nothing behind in the temporary folder.
  EXPECT_EQ(user.TempEntries(), std::vector<std::string>{});
}

// Labels become part of the test names, so they may hold only letters, digits and underscores.
// With no extension in OUT, a document of URLs alone gets .cr: /nonexistent/d/x is reported as
// x.cr. A folder is reported as typed, d1 and not d1.cr. The full disk is imitated by a limit of
// 100 bytes on file size, hence EFBIG rather than the error of a device without space. Paths are
// compared by what they resolve to, so ./d1/../a.txt is caught as a.txt, yet the message repeats
// the user's spelling.
INSTANTIATE_TEST_SUITE_P(
    Cli, SaveFailureTest,
    ::testing::Values(
        FailureCase{"missing_folder", {"-o", "/nonexistent/d/x", "http://example.com/a"}, 1,
                    [] { return kSaveFailed + "cairn: /nonexistent/d/x.cr: No such file or directory\n"; }},
        FailureCase{"out_names_a_folder", {"-o", "d1", "http://example.com/a"}, 1,
                    [] { return std::string("cairn: d1: Is a directory\n"); }},
        FailureCase{"out_with_extension_names_a_folder", {"-o", "taken.cr", "http://example.com/a"}, 1,
                    [] { return std::string("cairn: taken.cr: Is a directory\n"); }},
        FailureCase{"folder_takes_no_files", {"-o", "/proc/x.cra", "a.txt"}, 1,
                    [] { return kSaveFailed + "cairn: /proc/x.cra: " + CreateReason("/proc") + "\n"; }},
        FailureCase{"full_disk", {"-o", "doc.cr", "http://example.com/a"}, 1,
                    [] { return kSaveFailed + "cairn: doc.cr: " + std::strerror(EFBIG) + "\n"; }, 100},
        FailureCase{"save_name_an_archive_cannot_carry",
                    {"-o", "doc", "a.txt", "--save-as", "a.txt=notes:2024.txt"}, 1,
                    [] { return NotCarried("notes:2024.txt"); }},
        // 86 half-width katakana: 258 bytes in UTF-8, longer than a file name may be.
        FailureCase{"save_name_too_long_for_a_file_name",
                    {"-o", "doc", "a.txt", "--save-as", "a.txt=" + kKatakana86}, 1,
                    [] { return NotCarried(kKatakana86); }},
        FailureCase{"url_over_259_characters_is_refused_as_an_item",
                    {"-o", "doc", "http://example.com" + kLongPath},
                    1,
                    [] {
                      return "cairn: http://example.com" + kLongPath +
                             " is too long to be added. A Cairn holds at most 259 characters each for the server name, the path and the save name.\n"
                             "cairn: nothing written: 1 of the items could not be added\n";
                    }},
        FailureCase{"out_is_one_of_the_items", {"-o", "a.txt", "a.txt", "http://example.com/b"}, 1,
                    [] { return std::string("cairn: nothing written: a.txt is one of the items\n"); }},
        FailureCase{"out_is_an_item_by_another_path", {"-o", "./d1/../a.txt", "a.txt", "d1"}, 1,
                    [] { return std::string("cairn: nothing written: ./d1/../a.txt is one of the items\n"); }},
        FailureCase{"out_inside_an_item_folder", {"-o", "d1/doc.cra", "d1"}, 1,
                    [] { return std::string("cairn: nothing written: d1/doc.cra lies inside the item folder d1\n"); }},
        FailureCase{"out_is_not_a_cairn", {"-o", "notes.txt", "http://example.com/a"}, 1,
                    [] {
                      // The content decides, not the name: old.cr is replaced without --force in
                      // OutputReplaceTest, while these plain notes are kept.
                      return std::string(
                          "cairn: nothing written: notes.txt exists and is neither a Cairn nor a Cairn archive; "
                          "give --force to replace it\n");
                    }}),
    [](const auto& row) { return std::string(row.param.label); });

// Borrows the folder set up by SaveFailureTest. Its test is a plain TEST_F without a parameter, so
// calling GetParam there would abort.
class OutputReplaceTest : public SaveFailureTest {};

TEST_F(OutputReplaceTest, ReplacesACairnOrWithForce) {
  struct Case {
    const char* label;
    std::string out;
    std::vector<std::string> more;
  };
  // The cases share one folder and their results stay in it; the build after the loop needs a.txt
  // to have become a Cairn in the last case.
  const Case cases[] = {
      {"an older Cairn", "old.cr", {}},
      {"any file, with --force", "notes.txt", {"--force"}},
      {"any file, with -f", "a.txt", {"-f"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> args = {"build", "--name", "N", "-o", c.out, "http://example.com/a"};
    args.insert(args.end(), c.more.begin(), c.more.end());
    const CairnResult r = RunCairn(CairnCall(args, work));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out + "\n");
    // old.cr began with a bare <Lattice>, so finding the attribute proves that the file was really
    // rewritten. An unreadable file counts as empty and fails here.
    EXPECT_TRUE(ReadFileBytes(work + "/" + c.out).value_or("").find("<Lattice xmlns") != std::string::npos);
  }
  // And the Cairn just written is one too.
  const CairnResult again = RunCairn(CairnCall({"build", "--name", "N", "-o", "a.txt", "http://example.com/b"}, work));
  // Succeeds without --force only because a.txt now holds a Cairn; as the text from SetUp it would
  // be refused.
  EXPECT_EQ(again.status, 0) << again.err;
}

// cairn extract into a place that cannot take the files: the library's message,
// then the file, what failed and the system's reason.
TEST_F(SaveFailureTest, ExtractFailuresNameTheFileAndTheSystemsReason) {
  // Far above the limit of 1000 bytes used below, while a.txt has 6 bytes and fits, so the full
  // disk case must fail on big.bin.
  ASSERT_TRUE(WriteFileBytes(work + "/big.bin", std::string(200000, 'x')));
  // Built before any limit is set, so that only the extraction can fail.
  ASSERT_EQ(RunCairn(CairnCall({"build", "-q", "--name", "N", "-o", "e.cra", "a.txt", "big.bin"}, work)).status, 0);
  struct Case {
    const char* label;
    std::string folder;
    std::string file;    // the file the failure names
    std::string reason;  // the system's reason
    std::optional<std::size_t> diskBytes;
    std::string heading;  // what happened
  };
  const Case cases[] = {
      {"folder takes no files", "/proc", "/proc/a.txt", CreateReason("/proc"), std::nullopt,
       "the folder cannot take the files; nothing was extracted"},
      {"full disk", "out", "out/big.bin", std::strerror(EFBIG), 1000,
       "the disk of the folder is full; nothing was extracted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CairnResult r;
    {
      std::optional<ScopedFileSizeLimit> disk;
      if (c.diskBytes) disk.emplace(*c.diskBytes);
      r = RunCairn(CairnCall({"extract", "-q", "e.cra", c.folder}, work));
    }
    EXPECT_EQ(r.status, 1);
    const std::string err = WithoutLoadNotes(r.err);
    EXPECT_TRUE(err.starts_with("cairn: e.cra: " + c.heading + "\n")) << err;
    EXPECT_TRUE(err.find("\ncairn: " + c.file + ": " + c.reason + "\n") != std::string::npos) << err;
    EXPECT_TRUE(err.ends_with(": the unpacked file cannot be written\n")) << err;
    // With exactly three lines, the checks above also fix their order: the heading is first, the
    // reason needs a line break before it, and the last line has a different ending, so the reason
    // is in the middle.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;
  }
}

}  // namespace
}  // namespace ltc::test
