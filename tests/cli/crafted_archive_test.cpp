// cairn show, check and extract on crafted archives, as a user meets them: what
// each command must print and do, and that extract changes nothing unless every
// named record came out whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "archive_bytes.h"
#include "attachment_document.h"
#include "cairn_runner.h"
#include "record_bytes.h"
#include "test_env.h"

namespace ltc::test {
namespace {

using Files = std::map<std::string, std::string>;

// An empty list of texts leaves just the status and the check for escape characters to be tested.
struct Expect {
  int status = 0;
  std::vector<std::string> says;  // texts its output or error must hold
};

// The rows fill this by position, so a new member belongs at the end with a default, as force has,
// or every row must change.
struct CraftedCase {
  const char* label;
  std::vector<RecordLayout> records;
  // Kept apart from the records so that the two can disagree: hidden_record stores two records and
  // names one.
  std::vector<NamedAttachment> named;
  std::string code;  // LTPK_CODE for check and extract
  Files before;      // in the folder extract writes into
  Expect show, check, extract;
  // When this and before are both empty, the folder must not exist at all after extract, not
  // merely be empty.
  Files after;  // the folder after extract
  bool force = false;  // extract --force
};
void PrintTo(const CraftedCase& c, std::ostream* os) { *os << c.label; }

RecordLayout Gz(const std::string& name, const std::string& plain) { return Record(name, GzipBytes(plain)); }

// Compresses first and encrypts the result. The last argument is the size of the gzip bytes before
// encryption, not of the data the record stores.
RecordLayout Encrypted(const std::string& name, const std::string& plain, const std::string& code) {
  const std::string gz = GzipBytes(plain);
  return Record(name, EncryptBytes(gz, code), 1, 1, static_cast<std::uint32_t>(gz.size()));
}

RecordLayout Damaged(const std::string& name, const std::string& plain) {
  RecordLayout r = Gz(name, plain);
  // A gzip stream ends with a four-byte CRC and a four-byte length, so the sixth byte from the end
  // is the third of the CRC. Flipping one bit there leaves the compressed data and the length
  // intact, and the damage shows only once the whole record is unpacked and its check value
  // compared.
  r.data[r.data.size() - 6] ^= 1;  // the check value
  return r;
}

// 4 << 20 is 4194304 zero bytes, which gzip packs into a few kilobytes. kSizeWarning spells the
// number out, so the two must change together.
const std::string kBomb(4 << 20, '\0');
const std::string kBad = "an attachment is not valid";
const std::string kBadArchive = "the Cairn archive file is not valid";
const std::string kNotPlain = "name is not a plain file name";
const std::string kTooLong = "name is longer than a file name of the folder may be";
// The 1000 is the size given to a.bin in bomb_with_recorded_size, and crafted.cra is the name
// SetUp gives the archive.
const std::string kSizeWarning =
    "crafted.cra: warning: attachment a.bin, record 1: restores to 4194304 bytes, the document records 1000";
// Linux file systems commonly allow 255 bytes in a name, so 300 is over the limit even in plain
// ASCII.
const std::string kLongName(300, 'n');
// Each 0xB1 is one half-width katakana letter, three bytes long in UTF-8: 120 * 3 + 4 = 364. The
// name fits 255 bytes as stored and exceeds them as a file name, so the length has to be judged
// after the conversion.
const std::string kKatakana = std::string(120, '\xB1') + ".txt";  // 124 CP932 bytes, 364 UTF-8 bytes

// In a row the three expectations stand in the order show, check, extract. Check can be stricter
// than extract: the unnamed record in hidden_record makes check fail with 1, while extract writes
// the named photo.jpg and ends with 0. Rows that expect a failure under --force put a sound record
// first and an "old" file in its way, so writing records out one at a time would be caught by the
// changed file.
std::vector<CraftedCase> Cases() {
  return {
      // A size the document records that disagrees is a warning: the record comes out whole.
      {"bomb_with_recorded_size", {Gz("a.bin", kBomb)}, {{"a.bin", 1000}}, "", {},
       {0, {"attachment: a.bin", "document size: 1000"}},
       {0, {kSizeWarning, "crafted.cra: ok"}}, {0, {kSizeWarning, "out/a.bin"}}, {{"a.bin", kBomb}}},
      {"name_too_long_for_a_file_name", {Gz("ok.txt", "new"), Gz(kLongName, "x")}, {{"ok.txt"}, {kLongName}}, "",
       {{"ok.txt", "old"}}, {0, {}},
       {1, {"attachment " + kLongName + ", record 2 at offset", kTooLong}},
       {1, {"a name is too long for the folder; nothing was extracted", kTooLong}}, {{"ok.txt", "old"}}, true},
      {"katakana_too_long_for_a_file_name", {Gz("ok.txt", "new"), Gz(kKatakana, "x")}, {{"ok.txt"}, {kKatakana}}, "",
       {{"ok.txt", "old"}}, {0, {}}, {1, {"record 2 at offset", kTooLong}},
       {1, {"a name is too long for the folder; nothing was extracted", kTooLong}}, {{"ok.txt", "old"}}, true},
      {"dot", {Gz(".", "e")}, {{"."}}, "", {}, {0, {}}, {1, {kNotPlain}}, {1, {kBadArchive, kNotPlain}}, {}},
      {"empty_name", {Gz("", "e")}, {{""}}, "", {}, {0, {}}, {1, {kNotPlain}}, {1, {kBadArchive, kNotPlain}}, {}},
      {"dot_dot", {Gz("..", "e")}, {{".."}}, "", {}, {0, {}}, {1, {kNotPlain}}, {1, {kBadArchive, kNotPlain}}, {}},
      {"bomb_without_recorded_size", {Gz("a.bin", kBomb)}, {{"a.bin"}}, "", {}, {0, {"attachment: a.bin"}},
       {0, {"crafted.cra: ok"}}, {0, {"out/a.bin"}}, {{"a.bin", kBomb}}},
      {"hidden_record", {Gz("photo.jpg", "jpeg"), Gz(".bashrc", "rm -rf ~")}, {{"photo.jpg"}}, "", {},
       {0, {"attachment: photo.jpg", "record not named by the document: .bashrc"}},
       {1, {"attachment .bashrc, record 2 at offset", "not named by the document"}},
       {0, {"out/photo.jpg\n"}}, {{"photo.jpg", "jpeg"}}},
      {"records_under_two_codes", {Encrypted("a.txt", "first", "key"), Encrypted("b.txt", "second", "other")},
       {{"a.txt"}, {"b.txt"}}, "key", {}, {0, {"attachment: b.txt"}},
       {1, {"the encryption code is wrong", "attachment b.txt, record 2 at offset",
            "the encryption code does not open it"}},
       {1, {"the encryption code is wrong", "attachment b.txt, record 2"}}, {}},
      {"escape_in_an_unnamed_name", {Gz("a.txt", "a"), Gz("x\x1b]0;owned\x07", "x")}, {{"a.txt"}}, "", {},
       {0, {"record not named by the document: x\\x1b]0;owned\\x07"}},
       {1, {"attachment x\\x1b]0;owned\\x07, record 2"}}, {0, {"out/a.txt\n"}}, {{"a.txt", "a"}}},
      {"newline_in_a_name", {Gz("b\nc", "b")}, {{"b\nc"}}, "", {}, {0, {"attachment: b\\nc"}},
       {1, {"attachment b\\nc, record 1", kNotPlain}}, {1, {kNotPlain}}, {}},
      {"delete_in_a_name", {Gz("d\x7f", "d")}, {{"d\x7f"}}, "", {}, {0, {"attachment: d\\x7f"}},
       {1, {kNotPlain}}, {1, {kNotPlain}}, {}},
      {"parent_folder", {Gz("../evil", "e")}, {{"../evil"}}, "", {}, {0, {}}, {1, {kNotPlain}}, {1, {kNotPlain}}, {}},
      {"slash", {Gz("sub/x", "e")}, {{"sub/x"}}, "", {}, {0, {}}, {1, {kNotPlain}}, {1, {kNotPlain}}, {}},
      {"backslash", {Gz("sub\\x", "e")}, {{"sub\\x"}}, "", {}, {0, {}}, {1, {kNotPlain}}, {1, {kNotPlain}}, {}},
      {"drive", {Gz("c:x", "e")}, {{"c:x"}}, "", {}, {0, {}}, {1, {kNotPlain}}, {1, {kNotPlain}}, {}},
      {"damaged_record_after_a_sound_one", {Gz("a.txt", "new"), Damaged("b.txt", "new")}, {{"a.txt"}, {"b.txt"}},
       "", {{"a.txt", "old"}}, {0, {}}, {1, {kBad, "attachment b.txt, record 2 at offset"}},
       {1, {kBadArchive, "attachment b.txt, record 2"}}, {{"a.txt", "old"}}, true},
      {"file_in_the_way", {Gz("a.txt", "new"), Gz("b.txt", "new")}, {{"a.txt"}, {"b.txt"}}, "",
       {{"a.txt", "old"}}, {0, {}}, {0, {"ok"}},
       {1, {"out/a.txt: file exists", "nothing extracted: give --force"}}, {{"a.txt", "old"}}},
  };
}

class CraftedCliTest : public ::testing::TestWithParam<CraftedCase> {
 protected:
  // The archive is put together from its layout instead of by cairn build, so it can carry damaged
  // records and names like "../evil". Only the attachments in named go into the document.
  void SetUp() override {
    const CraftedCase& c = GetParam();
    ArchiveLayout layout;
    layout.records = c.records;
    layout.document = CairnWithAttachments(c.named);
    ASSERT_TRUE(WriteFileBytes(Path("crafted.cra"), BuildArchive(layout)));
  }
  std::string Path(const std::string& name) const { return user.root() + "/" + name; }
  CairnResult Cairn(std::vector<std::string> args) {
    CairnCall call(std::move(args), user.root());
    // RunCairn removes LTPK_CODE by default, so a row without a code runs with none, whatever the
    // tester's environment holds. Show gets the code as well, since it runs through here too.
    if (!GetParam().code.empty()) call.env = {{"LTPK_CODE", GetParam().code}};
    return RunCairn(call);
  }
  // Both streams are joined before the search, so a row need not say where a text is printed, and
  // the escape check covers both.
  static void ExpectSays(const CairnResult& r, const Expect& e, const char* command) {
    SCOPED_TRACE(command);
    EXPECT_EQ(r.status, e.status) << r.out << r.err;
    const std::string all = r.out + WithoutLoadNotes(r.err);
    for (const std::string& text : e.says) EXPECT_NE(all.find(text), std::string::npos) << text << " in\n" << all;
    // Nothing from the document reaches the terminal unescaped.
    EXPECT_EQ(all.find('\x1b'), std::string::npos);
    // DEL lies above the printable ASCII range, not among the low control codes, so an escape of
    // bytes below 0x20 alone would let it through. The row delete_in_a_name brings one in and
    // expects it shown as \x7f.
    EXPECT_EQ(all.find('\x7f'), std::string::npos);
  }
  Files Folder(const std::string& folder) const {
    Files files;
    // An entry that cannot be read is kept as "?" and not skipped, so it makes the comparison with
    // after fail.
    for (const std::string& name : ListFolder(folder)) files[name] = ReadFileBytes(folder + "/" + name).value_or("?");
    return files;
  }

  IsolatedUser user;
};

TEST_P(CraftedCliTest, EachCommandDoesWhatItMust) {
  const CraftedCase& c = GetParam();
  ExpectSays(Cairn({"show", "crafted.cra"}), c.show, "show");

  // Taken after show and before the folder "out" is made, so that a difference can come from check
  // alone. It compares names, not contents.
  const std::vector<std::string> before = ListFolder(user.root());
  ExpectSays(Cairn({"check", "crafted.cra"}), c.check, "check");
  EXPECT_EQ(ListFolder(user.root()), before) << "check writes nothing";
  EXPECT_EQ(user.TempEntries(), std::vector<std::string>{});

  // Without earlier files the folder is not made here: extract has to create it, and a failed
  // extract must leave none.
  if (!c.before.empty()) {
    std::filesystem::create_directory(Path("out"));
    for (const auto& [name, bytes] : c.before) ASSERT_TRUE(WriteFileBytes(Path("out/" + name), bytes));
  }
  std::vector<std::string> extract = {"extract", "crafted.cra", "out"};
  // begin() + 1 puts the option right after the command word: extract --force crafted.cra out.
  if (c.force) extract.insert(extract.begin() + 1, "--force");
  ExpectSays(Cairn(extract), c.extract, "extract");
  // Existence is tested directly because an empty listing would not tell an empty folder left
  // behind from no folder.
  if (c.after.empty() && c.before.empty()) EXPECT_FALSE(std::filesystem::exists(Path("out"))) << "a folder stays";
  else EXPECT_EQ(Folder(Path("out")), c.after);
  // Asked again after extract, whether it succeeded or refused, as neither may leave temporary
  // files.
  EXPECT_EQ(user.TempEntries(), std::vector<std::string>{});
}

// The label function names each test after its row, so one case can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Cli, CraftedCliTest, ::testing::ValuesIn(Cases()),
                         [](const auto& row) { return std::string(row.param.label); });

// The counterpart of file_in_the_way, where the same kind of clash without --force extracts
// nothing.
TEST(CraftedCli, ForceReplacesTheFilesInTheWay) {
  IsolatedUser user;
  ArchiveLayout layout;
  layout.records = {Gz("a.txt", "new")};
  layout.document = CairnWithAttachments({{"a.txt"}});
  ASSERT_TRUE(WriteFileBytes(user.root() + "/x.cra", BuildArchive(layout)));
  std::filesystem::create_directory(user.root() + "/out");
  ASSERT_TRUE(WriteFileBytes(user.root() + "/out/a.txt", "old"));
  const CairnResult r = RunCairn({{"extract", "--force", "x.cra", "out"}, user.root()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "out/a.txt\n");
  // The optional is compared as it is, so a missing file fails the test instead of being
  // dereferenced.
  EXPECT_EQ(ReadFileBytes(user.root() + "/out/a.txt"), "new");
}

// A code outside ASCII is the key as its code page 932 bytes, for check as for extract.
TEST(CraftedCli, CheckTakesANonAsciiCodeAsExtractDoes) {
  IsolatedUser user;
  ASSERT_TRUE(WriteFileBytes(user.root() + "/a.txt", "text"));
  // Three letters of three UTF-8 bytes each, which take two bytes each in code page 932: the file
  // holds nine bytes before the line end and the key has six.
  ASSERT_TRUE(WriteFileBytes(user.root() + "/code", "あいう\n"));
  const std::string root = user.root();
  // Build, check and extract read the same code file, so the later runs succeed only if they
  // derive the same key from it as the build did.
  ASSERT_EQ(RunCairn({{"build", "--name", "N", "--code-file", "code", "-o", "doc.cra", "a.txt"}, root}).status, 0);
  const CairnResult checked = RunCairn({{"check", "--code-file", "code", "doc.cra"}, root});
  EXPECT_EQ(checked.status, 0) << checked.err;
  EXPECT_EQ(checked.out, "doc.cra: ok\n");
  EXPECT_EQ(RunCairn({{"extract", "--code-file", "code", "doc.cra", "out"}, root}).status, 0);
}

}  // namespace
}  // namespace ltc::test
