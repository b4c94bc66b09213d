// cairn edit on archives whose records are damaged: nothing is written while a
// record it would carry does not restore, the record is named, and what the
// document does not name is reported as left out.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "archive_bytes.h"
#include "cairn_runner.h"
#include "record_bytes.h"
#include "test_env.h"

namespace ltc::test {
namespace {

// Crafts archives record by record, runs cairn on them and checks the exit status, standard error
// and the files left behind. Gz, Encrypted and Flipped make the records. BuiltDocument runs a real
// build in the user's folder and cuts the document out of its output, and BuildArchive joins that
// document to the records as crafted.cra. The document names a.txt and b.txt, so a record under
// another name is one the document does not know. The build also leaves its input files in that
// folder, where later commands use them.
const std::string kCode = "open sesame";
const std::string kText = [] {
  std::string text;
  // 7919 and 1000 share no factor, so the 400 numbers all differ: 0, 919, 838 and so on.
  for (int i = 0; i < 400; ++i) text += "line " + std::to_string(i * 7919 % 1000) + "\n";
  return text;
}();

RecordLayout Gz(const std::string& name) { return Record(name, GzipBytes(kText)); }
RecordLayout Encrypted(const std::string& name, const std::string& code = kCode) {
  const std::string gz = GzipBytes(kText);
  // The last argument is the length of the gzip data before encryption; it stays the same when a
  // case later lengthens the encrypted data.
  return Record(name, EncryptBytes(gz, code), 1, 1, static_cast<std::uint32_t>(gz.size()));
}
// Works on its own copy of the record and flips a single bit in it. fromEnd counts from 1, the
// last byte, up to the size of the data; 0 would point past the end.
RecordLayout Flipped(RecordLayout r, std::size_t fromEnd) {
  r.data[r.data.size() - fromEnd] ^= 0x10;
  return r;
}

// The document section of what cairn build writes for a.txt and b.txt (both kText),
// so that an edit opens the crafted archives around it as its own.
std::string BuiltDocument(const IsolatedUser& user, bool encrypted) {
  const std::string root = user.root();
  // The line end is not part of the code: ARefusedCodeIsToldInOneLine opens a record encrypted
  // with kCode alone by means of this file.
  if (!WriteFileBytes(root + "/a.txt", kText) || !WriteFileBytes(root + "/b.txt", kText) ||
      !WriteFileBytes(root + "/code", kCode + "\n"))
    return {};
  std::vector<std::string> args = {"build", "--name", "N", "-o", "built.cra", "a.txt", "b.txt"};
  if (encrypted) args.insert(args.end(), {"--code-file", "code"});
  if (RunCairn({args, root}).status != 0) return {};
  const std::optional<std::string> built = ReadFileBytes(root + "/built.cra");
  // With fewer than 32 bytes there is no whole word at offset 28. A failed step returns an empty
  // string, which the callers assert against before they write crafted.cra.
  if (!built || built->size() < 32) return {};
  const std::uint32_t count = GetU32(*built, 28);  // one task: its table is one word
  // With a count of 2 the size word is at 32 + 16 + 4 = 52 and the document starts at 56.
  const std::size_t at = 32 + 8 * std::size_t{count} + 4;
  return built->substr(at + 4, GetU32(*built, at));
}

struct EditCase {
  const char* label;
  std::vector<RecordLayout> records;
  // Must not be empty when written is true, as the test reads its first word to choose the code
  // for extraction.
  std::vector<std::string> edit;  // after "edit crafted.cra"
  int status;
  std::vector<std::string> says;   // texts standard error holds
  bool written;                    // the edit's output exists afterwards
};
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EditCase; without it a failure prints the case as raw bytes.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.label; }

const std::vector<std::string> kTitle = {"--title", "X"};
const std::vector<std::string> kReKey = {"--new-code-file", "other", "-o", "out.cra"};
const std::vector<std::string> kClear = {"--decrypt", "-o", "out.cra"};
const std::string kDamaged = "gzip data damaged";

// A gzip trailer is four bytes of CRC-32 and then four of length, so a flip 6 from the end hits
// the CRC and one 2 from the end the length. The damaged record comes first in some cases and last
// in others, so that both positions are checked.
std::vector<EditCase> Cases() {
  const std::size_t middle = GzipBytes(kText).size() / 2;
  RecordLayout extraBlock = Encrypted("b.txt");
  // The recorded gzip length does not count these eight bytes, so the record still restores and
  // both edits of it must succeed.
  extraBlock.data.append(8, '\0');
  return {
      {"check_value", {Gz("a.txt"), Flipped(Gz("b.txt"), 6)}, kTitle, 1, {"b.txt", kDamaged, "crafted.cra"}, false},
      {"data", {Flipped(Gz("b.txt"), middle), Gz("a.txt")}, kTitle, 1, {"b.txt", kDamaged}, false},
      {"length", {Gz("a.txt"), Flipped(Gz("b.txt"), 2)}, {"-o", "out.cra"}, 1, {"b.txt", kDamaged}, false},
      {"cipher_block_title", {Encrypted("a.txt"), Flipped(Encrypted("b.txt"), 24)}, kTitle, 1, {"b.txt"}, false},
      {"cipher_block_rekey", {Flipped(Encrypted("b.txt"), 24), Encrypted("a.txt")}, kReKey, 1, {"b.txt"}, false},
      {"cipher_block_decrypt", {Encrypted("a.txt"), Flipped(Encrypted("b.txt"), 24)}, kClear, 1, {"b.txt"}, false},
      {"extra_zero_block_rekey", {Encrypted("a.txt"), extraBlock}, kReKey, 0, {}, true},
      {"extra_zero_block_decrypt", {Encrypted("a.txt"), extraBlock}, kClear, 0, {}, true},
  };
}

class EditCarryTest : public ::testing::TestWithParam<EditCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteFileBytes(Path("other"), "open simsim\n"));
    ArchiveLayout layout;
    layout.records = GetParam().records;
    // The first record decides whether the document is built with a code, so the records of one
    // case have to be all encrypted or all plain.
    layout.document = BuiltDocument(user, GetParam().records.front().encrypted != 0);
    ASSERT_FALSE(layout.document.empty());
    ASSERT_TRUE(WriteFileBytes(Path("crafted.cra"), BuildArchive(layout)));
  }
  std::string Path(const std::string& name) const { return user.root() + "/" + name; }
  CairnResult Cairn(std::vector<std::string> args, const std::string& code = kCode) {
    CairnCall call(std::move(args), user.root());
    call.env = {{"LTPK_CODE", code}};
    return RunCairn(call);
  }

  IsolatedUser user;
};

TEST_P(EditCarryTest, NothingDamagedIsCarried) {
  const EditCase& c = GetParam();
  const auto before = ReadFileBytes(Path("crafted.cra"));
  std::vector<std::string> args = {"edit", "crafted.cra"};
  args.insert(args.end(), c.edit.begin(), c.edit.end());
  const CairnResult edited = Cairn(args);
  EXPECT_EQ(edited.status, c.status) << edited.err;
  const std::string err = WithoutLoadNotes(edited.err);
  for (const std::string& text : c.says) EXPECT_NE(err.find(text), std::string::npos) << text << " in\n" << err;
  if (c.status != 0) {
    EXPECT_EQ(ReadFileBytes(Path("crafted.cra")), before) << "the edited file stays as it was";
    EXPECT_FALSE(ReadFileBytes(Path("out.cra")));
  }
  EXPECT_EQ(user.TempEntries(), std::vector<std::string>{});
  if (!c.written) return;
  // What was written restores whole under its own code.
  const std::string code = c.edit.front() == "--decrypt" ? "" : "open simsim";
  // The code is passed explicitly because Cairn falls back to kCode, the old code, which is not
  // the one the re-keyed archive was written with.
  const CairnResult unpacked = Cairn({"extract", "out.cra", "unpacked"}, code);
  ASSERT_EQ(unpacked.status, 0) << unpacked.err;
  EXPECT_EQ(ReadFileBytes(Path("unpacked/a.txt")), kText);
  EXPECT_EQ(ReadFileBytes(Path("unpacked/b.txt")), kText);
}

INSTANTIATE_TEST_SUITE_P(Cli, EditCarryTest, ::testing::ValuesIn(Cases()),
                         [](const auto& row) { return std::string(row.param.label); });

TEST(EditCarry, RecordsTheDocumentDoesNotNameAreReportedAsLeftOut) {
  IsolatedUser user;
  ArchiveLayout layout;
  // stray.bin is whole and has an acceptable name, so the edit succeeds without it. In the next
  // test a record the document does not name has a bad name, and the whole archive is refused.
  layout.records = {Gz("a.txt"), Gz("stray.bin"), Gz("b.txt")};
  layout.document = BuiltDocument(user, false);
  ASSERT_FALSE(layout.document.empty());
  ASSERT_TRUE(WriteFileBytes(user.root() + "/crafted.cra", BuildArchive(layout)));
  const CairnResult edited = RunCairn({{"edit", "crafted.cra", "-o", "out.cra"}, user.root()});
  EXPECT_EQ(edited.status, 0) << edited.err;
  EXPECT_NE(edited.err.find("crafted.cra: not carried into the new file, as the document does not name them: "
                            "stray.bin"),
            std::string::npos)
      << edited.err;
  const CairnResult listed = RunCairn({{"edit", "--list", "out.cra"}, user.root()});
  EXPECT_EQ(listed.out.find("stray.bin"), std::string::npos) << listed.out;

  // An archive whose document names every record says nothing of the kind.
  const CairnResult again = RunCairn({{"edit", "out.cra", "--title", "T"}, user.root()});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.err.find("not carried"), std::string::npos) << again.err;
}

// An archive with a record an unpack could not write is refused with the record
// and the reason, and left as it was.
TEST(EditCarry, ARecordNameNoFileMayHaveIsNamedWithTheReason) {
  // The limit applies to the UTF-8 form: 85 of these characters would make exactly 255 bytes, and
  // the 86th goes over it.
  std::string katakana;
  for (int i = 0; i < 86; ++i) katakana += '\xB6';  // 86 CP932 bytes, 258 in UTF-8
  for (const std::string& name : {std::string("../evil"), katakana}) {
    IsolatedUser user;
    ArchiveLayout layout;
    layout.records = {Gz("a.txt"), Gz("b.txt"), Gz(name)};
    layout.document = BuiltDocument(user, false);
    ASSERT_FALSE(layout.document.empty());
    ASSERT_TRUE(WriteFileBytes(user.root() + "/crafted.cra", BuildArchive(layout)));
    const auto before = ReadFileBytes(user.root() + "/crafted.cra");
    const CairnResult edited = RunCairn({{"edit", "crafted.cra", "--title", "X"}, user.root()});
    EXPECT_EQ(edited.status, 1);
    EXPECT_NE(edited.err.find("cairn: crafted.cra cannot be read as a Cairn file"), std::string::npos) << edited.err;
    EXPECT_NE(edited.err.find(", record 3 at offset "), std::string::npos) << edited.err;
    EXPECT_NE(edited.err.find(": name is not a plain file name\n"), std::string::npos) << edited.err;
    EXPECT_EQ(ReadFileBytes(user.root() + "/crafted.cra"), before);
  }
}

// A refused code is told in one line: the records it does not open when it opens
// some, else that it is wrong (not also that no code was given).
TEST(EditCarry, ARefusedCodeIsToldInOneLine) {
  IsolatedUser user;
  ArchiveLayout layout;
  // kCode opens a.txt but not b.txt, and "wrong code" opens neither, so one archive serves both
  // kinds of refusal.
  layout.records = {Encrypted("a.txt"), Encrypted("b.txt", "another code")};
  layout.document = BuiltDocument(user, true);
  ASSERT_FALSE(layout.document.empty());
  ASSERT_TRUE(WriteFileBytes(user.root() + "/crafted.cra", BuildArchive(layout)));
  ASSERT_TRUE(WriteFileBytes(user.root() + "/wrong", "wrong code\n"));
  const auto before = ReadFileBytes(user.root() + "/crafted.cra");
  const std::pair<std::string, std::optional<std::string>> japanese = {"LANG", "ja_JP.UTF-8"};
  const struct {
    const char* label;
    std::vector<std::string> codeOption;
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
    std::string err;
  } cases[] = {
      {"opens some, from the environment", {}, {{"LTPK_CODE", kCode}},
       "cairn: crafted.cra: the code opens some of the attachments, but not these: b.txt\n"},
      {"opens some, from a file, in Japanese", {"--code-file", "code"}, {japanese},
       "cairn: crafted.cra: このコードで開ける添付ファイルもありますが、次のものは開けません: b.txt\n"},
      {"opens none", {"--code-file", "wrong"}, {}, "cairn: The encryption code is wrong.\n"},
      {"opens none, in Japanese", {}, {{"LTPK_CODE", "wrong code"}, japanese}, "cairn: 暗号コードが正しくありません。\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> args = {"edit", "crafted.cra", "--title", "X"};
    args.insert(args.end(), c.codeOption.begin(), c.codeOption.end());
    CairnCall call(args, user.root());
    call.env = c.env;
    const CairnResult edited = RunCairn(call);
    EXPECT_EQ(edited.status, 1);
    // Compared whole, not searched, so that a second line on standard error fails the test.
    EXPECT_EQ(edited.err, c.err);
    EXPECT_EQ(ReadFileBytes(user.root() + "/crafted.cra"), before);
  }
}

}  // namespace
}  // namespace ltc::test
