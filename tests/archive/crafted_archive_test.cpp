// Crafted archives against the load (which unpacks) and its check (which writes
// nothing): bombs with and without a recorded size, a record the document does
// not name, records under two codes, a damaged record after a sound one, more
// than the folder can hold, and two codes of one CP932 character.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "archive/extraction.h"
#include "archive_bytes.h"
#include "attachment_document.h"
#include "platform/failure_detail.h"
#include "record_bytes.h"
#include "test_env.h"

namespace ltc {
namespace {

namespace reason = archive_reason;
using test::NamedAttachment;
using test::Record;
using test::RecordLayout;

// 4 MiB of zeros, which gzip shrinks to a few kilobytes.
constexpr std::size_t kBombBytes = 4 << 20;

// One row serves both the load and the check, which must agree on the verdict, the reason and the
// record. Only the load looks at the folder contents before and after.
struct Crafted {
  const char* label;
  std::vector<RecordLayout> records;
  std::vector<NamedAttachment> named;  // what the document names
  std::string code;                    // given to the load
  std::map<std::string, std::string> before;  // files in the folder beforehand
  // What must come of it: the folder afterwards, and for a refusal its reason and record.
  std::map<std::string, std::string> after;
  std::string_view reason;  // empty: the load succeeds
  // Counted from 0. It is compared on success too, so -1 is also what a load without a failure
  // must report.
  int record = -1;
};
void PrintTo(const Crafted& c, std::ostream* os) { *os << c.label; }

std::string Gz(const std::string& plain) { return test::GzipBytes(plain); }

// The last argument is the length of the gzip stream taken before EncryptBytes, not the length of
// the enciphered bytes that are stored.
RecordLayout Encrypted(const std::string& name, const std::string& plain, const std::string& code) {
  const std::string gz = Gz(plain);
  return Record(name, test::EncryptBytes(gz, code), 1, 1, static_cast<std::uint32_t>(gz.size()));
}

// The check value fills the bytes from size - 8 to size - 5, so one bit of its third byte changes.
// The deflate data and the length stay sound, which leaves the check value as the only thing to
// refuse.
std::string BadCheckValue(const std::string& plain) {
  std::string gz = Gz(plain);
  gz[gz.size() - 6] ^= 1;
  return gz;
}

// The number beside a document name is its recorded size, and 0 counts as none. The first bomb
// restores to 4194304 bytes against a recorded 1000 and is refused, while the same bomb with size
// 0 is unpacked whole. Five restored bytes fall short of a recorded 6 but meet a recorded 5.
std::vector<Crafted> Cases() {
  const std::string bomb(kBombBytes, '\0');
  const std::string ed40 = "\xED\x40.txt";  // an NEC-selected IBM extension code of the character FA 5C
  return {
      {"bomb with a recorded size", {Record("a.bin", Gz(bomb))}, {{"a.bin", 1000}}, "", {}, {},
       reason::kBeyondSize, 0},
      {"bomb without a recorded size", {Record("a.bin", Gz(bomb))}, {{"a.bin", 0}}, "", {}, {{"a.bin", bomb}}, {}},
      {"recorded size above the restored one", {Record("a.txt", Gz("12345"))}, {{"a.txt", 6}}, "", {}, {},
       reason::kShortOfSize, 0},
      {"recorded size met exactly", {Record("a.txt", Gz("12345"))}, {{"a.txt", 5}}, "", {}, {{"a.txt", "12345"}}, {}},
      {"record the document does not name",
       {Record("photo.jpg", Gz("jpeg")), Record(".bashrc", Gz("rm -rf ~"))}, {{"photo.jpg"}}, "", {},
       {{"photo.jpg", "jpeg"}}, {}},
      {"records under two codes", {Encrypted("a.txt", "first", "key"), Encrypted("b.txt", "second", "other")},
       {{"a.txt"}, {"b.txt"}}, "key", {}, {}, reason::kCodeWrong, 1},
      {"encrypted record and no code", {Record("a.txt", Gz("plain")), Encrypted("b.txt", "second", "key")},
       {{"a.txt"}, {"b.txt"}}, "", {}, {}, reason::kCodeNeeded, 1},
      {"damaged record after a sound one",
       {Record("a.txt", Gz("new a")), Record("b.txt", BadCheckValue("new b"))}, {{"a.txt"}, {"b.txt"}}, "",
       {{"a.txt", "old a"}}, {{"a.txt", "old a"}}, reason::kBadGzip, 1},
      {"sound records replace the folder's files",
       {Record("a.txt", Gz("new a")), Record("b.txt", Gz("new b"))}, {{"a.txt"}, {"b.txt"}}, "",
       {{"a.txt", "old a"}}, {{"a.txt", "new a"}, {"b.txt", "new b"}}, {}},
      {"two codes of one character", {Record(ed40, Gz("x"))}, {{ed40}}, "", {}, {{"\xE7\xBA\x8A.txt", "x"}}, {}},
  };
}

// Comparing whole maps catches a missing file, an extra one and changed bytes alike, without
// regard to the order of the listing.
std::map<std::string, std::string> FolderContents(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const std::string& name : test::ListFolder(folder))
    files[name] = test::ReadFileBytes(folder + "/" + name).value_or("<unreadable>");
  return files;
}

class CraftedArchiveTest : public ::testing::TestWithParam<Crafted> {
 protected:
  std::string Write(const Crafted& c) {
    test::ArchiveLayout layout;
    layout.records = c.records;
    layout.document = test::CairnWithAttachments(c.named);
    const std::string path = user_.root() + "/crafted.cra";
    EXPECT_TRUE(test::WriteFileBytes(path, test::BuildArchive(layout)));
    return path;
  }
  // The pointer points into c and lives only as long as c does. A row without a code passes null
  // together with length 0.
  const char* Code(const Crafted& c) const { return c.code.empty() ? nullptr : c.code.c_str(); }

  test::IsolatedUser user_;
};

// The row with a damaged second record shows the rule: a.txt is sound and comes first, yet the
// folder must still hold "old a" afterwards, so no file may be replaced before the last record has
// proved good.
TEST_P(CraftedArchiveTest, LoadUnpacksAllOrNothing) {
  const Crafted& c = GetParam();
  const std::string archive = Write(c);
  const std::string folder = user_.root() + "/out";
  // create_directory returns false for a folder that exists, so this also proves that the folder
  // is new.
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  for (const auto& [name, bytes] : c.before) ASSERT_TRUE(test::WriteFileBytes(folder + "/" + name, bytes));
  CUAData document;
  ArchiveFailure failure;
  const int loaded = LoadArchive(archive.c_str(), folder.c_str(), document, Code(c),
                                 static_cast<int>(c.code.size()), &failure);
  EXPECT_EQ(loaded, c.reason.empty() ? 1 : 0);
  EXPECT_EQ(failure.reason, c.reason);
  EXPECT_EQ(failure.record, c.record);
  EXPECT_EQ(FolderContents(folder), c.after);
  // Whatever was unpacked on the way must be gone from the temporary folder, after a success as
  // well as a refusal.
  EXPECT_EQ(user_.TempEntries(), std::vector<std::string>{});
  if (!c.reason.empty()) {
    EXPECT_TRUE(document.tasks.empty()) << "a refused load leaves no document";
  }
}

TEST_P(CraftedArchiveTest, CheckFindsTheSameAndWritesNothing) {
  const Crafted& c = GetParam();
  const std::string archive = Write(c);
  // Listed after Write has put the archive there, so a difference later can only come from the
  // check.
  const std::vector<std::string> before = test::ListFolder(user_.root());
  CUAData document;
  ArchiveFailure failure;
  // The detail is kept outside the call's arguments and outlives it. Without the reset, text left
  // by an earlier row could satisfy the expectations below.
  ResetFailureDetail();
  const int sound = VerifyArchive(archive.c_str(), document, Code(c), static_cast<int>(c.code.size()), &failure);
  EXPECT_EQ(sound, c.reason.empty() ? 1 : 0);
  EXPECT_EQ(failure.reason, c.reason);
  EXPECT_EQ(failure.record, c.record);
  EXPECT_EQ(test::ListFolder(user_.root()), before);
  EXPECT_EQ(user_.TempEntries(), std::vector<std::string>{});
  if (!c.reason.empty()) {
    // The detail a tool prints: the record counted from 1, its offset and the reason.
    const std::string text = LastFailureDetail().reason;
    EXPECT_TRUE(text.starts_with("record " + std::to_string(c.record + 1) + " at offset ")) << text;
    EXPECT_TRUE(text.ends_with(": " + std::string(c.reason))) << text;
    // The text counts from 1 but this field counts from 0: for record 1 the text begins with
    // "record 2 at offset ".
    EXPECT_EQ(LastFailureDetail().record, c.record);
  }
}

// GoogleTest wants names of letters, digits and underscores, so "bomb with a recorded size"
// becomes bomb_with_a_recorded_size. Labels must still differ after this change, or two rows would
// share a name.
INSTANTIATE_TEST_SUITE_P(Archive, CraftedArchiveTest, ::testing::ValuesIn(Cases()), [](const auto& row) {
  std::string name = row.param.label;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

TEST(CraftedArchive, RecordsTheDocumentDoesNotNameAreListed) {
  test::IsolatedUser user;
  test::ArchiveLayout layout;
  layout.records = {Record("photo.jpg", Gz("jpeg")), Record(".bashrc", Gz("x")), Record("photo.jpg", Gz("older"))};
  layout.document = test::CairnWithAttachments({{"photo.jpg"}});
  const std::string path = user.root() + "/hidden.cra";
  ASSERT_TRUE(test::WriteFileBytes(path, test::BuildArchive(layout)));
  CUAData document;
  // Reading the document also fills archiveEntries, the list of records that UnnamedRecords holds
  // against the names in the document.
  ASSERT_EQ(ReadArchiveDocument(path.c_str(), document), 1);
  // The name goes to the last record of that name; the earlier ones are hidden.
  EXPECT_EQ(UnnamedRecords(document.archiveEntries, document), (std::vector<std::size_t>{0, 1}));
}

// The records themselves are empty; only the sizes named in the document are huge. A small archive
// is thus enough to claim more than the disk holds, and the refusal must rest on those sizes
// alone.
TEST(CraftedArchive, RecordedSizesBeyondTheFreeSpaceRefuseBeforeAnythingIsWritten) {
  test::IsolatedUser user;
  test::ScopedTempDir folder;
  struct statvfs fs {};
  ASSERT_EQ(statvfs(folder.path().c_str(), &fs), 0);
  const long long each = 2000000000;  // below INT_MAX, so recorded as it is
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize.
  const std::uint64_t available = static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
  // The division rounds down, so one more file would already pass the free space and the second
  // leaves a margin. With 5000000000 bytes free it gives 2 + 2 = 4 files, claiming 8000000000
  // bytes.
  const std::size_t count = static_cast<std::size_t>(available / each) + 2;
  ASSERT_LT(count, 100000u) << "the folder has more room than this test can fill";
  test::ArchiveLayout layout;
  std::vector<NamedAttachment> named;
  for (std::size_t i = 0; i < count; ++i) {
    layout.records.push_back(Record("f" + std::to_string(i), "", 0, 0));
    named.push_back({"f" + std::to_string(i), each});
  }
  layout.document = test::CairnWithAttachments(named);
  const std::string path = user.root() + "/big.cra";
  ASSERT_TRUE(test::WriteFileBytes(path, test::BuildArchive(layout)));
  CUAData document;
  ArchiveFailure failure;
  EXPECT_EQ(LoadArchive(path.c_str(), folder.path().c_str(), document, nullptr, 0, &failure), 0);
  EXPECT_EQ(failure.reason, reason::kNoSpace);
  EXPECT_TRUE(test::ListFolder(folder.path()).empty());
}

}  // namespace
}  // namespace ltc
