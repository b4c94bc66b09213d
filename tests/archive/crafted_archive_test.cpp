// Crafted archives against the load (which unpacks) and its check (which writes
// nothing): bombs with and without a recorded size, a record the document does
// not name, records under two codes, a damaged record after a sound one, names
// longer than a file name, more than the folder's disk can hold, and two codes
// of one CP932 character.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "archive/archive_threads.h"
#include "archive/extraction.h"
#include "archive_bytes.h"
#include "attachment_document.h"
#include "platform/failure_detail.h"
#include "platform/file_system_probe.h"
#include "platform/limits.h"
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

// The document of the archive at |path|, its entries with it, unpacking nothing. 1, or 0.
int AdoptedDocument(const std::string& path, CUAData& document) {
  std::optional<ArchiveLoad> load = ArchiveLoad::Open(path.c_str());
  return load ? load->AdoptDocument(document) : 0;
}

struct Crafted {
  const char* label;
  std::vector<RecordLayout> records;
  std::vector<NamedAttachment> named;  // what the document names
  std::string code;                    // given to the load
  std::map<std::string, std::string> before;  // files in the folder beforehand
  // What must come of it: the folder afterwards, and for a refusal its reason and record.
  std::map<std::string, std::string> after;
  std::string_view reason;  // empty: the load succeeds
  int record = -1;
  std::vector<std::int64_t> restored = {};  // on success: what each named record restored to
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

std::vector<Crafted> Cases() {
  const std::string bomb(kBombBytes, '\0');
  const std::string ed40 = "\xED\x40.txt";  // an NEC-selected IBM extension code of the character FA 5C
  return {
      // A recorded size that disagrees bounds nothing: the record comes out whole.
      {"bomb with a recorded size", {Record("a.bin", Gz(bomb))}, {{"a.bin", 1000}}, "", {}, {{"a.bin", bomb}}, {},
       -1, {kBombBytes}},
      {"bomb without a recorded size", {Record("a.bin", Gz(bomb))}, {{"a.bin", 0}}, "", {}, {{"a.bin", bomb}}, {}},
      {"recorded size above the restored one", {Record("a.txt", Gz("12345"))}, {{"a.txt", 6}}, "", {},
       {{"a.txt", "12345"}}, {}, -1, {5}},
      {"recorded size met exactly", {Record("a.txt", Gz("12345"))}, {{"a.txt", 5}}, "", {}, {{"a.txt", "12345"}}, {},
       -1, {5}},
      {"name longer than a file name", {Record("ok.txt", Gz("new")), Record(std::string(300, 'n'), Gz("x"))},
       {{"ok.txt"}, {std::string(300, 'n')}}, "", {{"ok.txt", "old"}}, {{"ok.txt", "old"}}, reason::kNameTooLong, 1},
      // 124 bytes in the archive's code page, 364 in the file system's.
      {"half-width katakana too long for a file name",
       {Record("ok.txt", Gz("new")), Record(std::string(120, '\xB1') + ".txt", Gz("x"))},
       {{"ok.txt"}, {std::string(120, '\xB1') + ".txt"}}, "", {{"ok.txt", "old"}}, {{"ok.txt", "old"}},
       reason::kNameTooLong, 1},
      {"name as long as a file name may be", {Record(std::string(255, 'n'), Gz("x"))}, {{std::string(255, 'n')}}, "",
       {}, {{std::string(255, 'n'), "x"}}, {}},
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

// The archive's thread count for a scope.
struct ThreadCount {
  explicit ThreadCount(unsigned threads) { SetArchiveThreadCount(threads); }
  ~ThreadCount() { SetArchiveThreadCount(0); }
  ThreadCount(const ThreadCount&) = delete;
  ThreadCount& operator=(const ThreadCount&) = delete;
};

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
  const char* Code(const Crafted& c) const { return c.code.empty() ? nullptr : c.code.c_str(); }
  static void ExpectRestored(const CUAData& document, const Crafted& c) {
    if (c.restored.empty()) return;
    std::vector<std::int64_t> restored;
    for (const ArchiveEntry& entry : document.archiveEntries) restored.push_back(entry.restoredSize);
    EXPECT_EQ(restored, c.restored);
  }

  test::IsolatedUser user_;
};

// On one thread, and with the small records restored several at a time on four.
TEST_P(CraftedArchiveTest, LoadUnpacksAllOrNothing) {
  const Crafted& c = GetParam();
  const std::string archive = Write(c);
  for (const unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    const ThreadCount count(threads);
    const std::string folder = user_.root() + "/out" + std::to_string(threads);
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
    EXPECT_EQ(user_.TempEntries(), std::vector<std::string>{});
    if (!c.reason.empty()) {
      EXPECT_TRUE(document.tasks.empty()) << "a refused load leaves no document";
    }
    ExpectRestored(document, c);
  }
}

TEST_P(CraftedArchiveTest, CheckFindsTheSameAndWritesNothing) {
  const Crafted& c = GetParam();
  const std::string archive = Write(c);
  const std::vector<std::string> before = test::ListFolder(user_.root());
  CUAData document;
  ArchiveFailure failure;
  ResetFailureDetail();
  // The check as the library runs it: the document adopted, every record it names restored into nothing.
  std::optional<ArchiveLoad> load = ArchiveLoad::Open(archive.c_str(), &failure);
  const int sound = load && load->AdoptDocument(document, &failure) &&
                            load->VerifyAttachments(document, Code(c), static_cast<int>(c.code.size()), &failure)
                        ? 1
                        : 0;
  EXPECT_EQ(sound, c.reason.empty() ? 1 : 0);
  EXPECT_EQ(failure.reason, c.reason);
  EXPECT_EQ(failure.record, c.record);
  EXPECT_EQ(test::ListFolder(user_.root()), before);
  EXPECT_EQ(user_.TempEntries(), std::vector<std::string>{});
  ExpectRestored(document, c);
  if (!c.reason.empty()) {
    // The detail a tool prints: the record counted from 1, its offset and the reason.
    const std::string text = LastFailureDetail().reason;
    EXPECT_TRUE(text.starts_with("record " + std::to_string(c.record + 1) + " at offset ")) << text;
    EXPECT_TRUE(text.ends_with(": " + std::string(c.reason))) << text;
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
  ASSERT_EQ(AdoptedDocument(path, document), 1);
  // The name goes to the last record of that name; the earlier ones are hidden.
  EXPECT_EQ(UnnamedRecords(document.archiveEntries, document), (std::vector<std::size_t>{0, 1}));
}

// The document section is read where it stands in the archive: no temporary file,
// and a refusal inside it names the archive and the offset in it.
TEST(CraftedArchive, TheDocumentIsReadInPlace) {
  test::IsolatedUser user;
  test::ArchiveLayout layout;
  layout.records = {Record("photo.jpg", Gz("jpeg"))};
  layout.document = test::CairnWithAttachments({{"photo.jpg"}});
  const std::string path = user.root() + "/in_place.cra";
  const std::string bytes = test::BuildArchive(layout);
  ASSERT_TRUE(test::WriteFileBytes(path, bytes));
  CUAData document;
  ASSERT_EQ(AdoptedDocument(path, document), 1);
  ASSERT_EQ(document.tasks.size(), 1u);
  EXPECT_EQ(user.TempEntries(), std::vector<std::string>{});

  // A start tag with more attributes than any Cairn element has, in the document.
  std::string attributes;
  for (int i = 0; i < 300; ++i) attributes += " a" + std::to_string(i) + "=\"\"";
  const std::string tag = "<Crowded" + attributes + "/>";
  const std::size_t close = layout.document.rfind("</");
  ASSERT_NE(close, std::string::npos);
  layout.document.insert(close, tag);
  const std::string crowded = test::BuildArchive(layout);
  ASSERT_TRUE(test::WriteFileBytes(path, crowded));
  ResetFailureDetail();
  CUAData refused;
  EXPECT_EQ(AdoptedDocument(path, refused), 0);
  const FailureDetail& d = LastFailureDetail();
  EXPECT_EQ(d.path, path);
  EXPECT_EQ(d.reason, "an element holds more attributes than a Cairn has");
  EXPECT_EQ(d.offset, static_cast<std::int64_t>(crowded.find("<Crowded"))) << "the offset in the archive";
  EXPECT_EQ(user.TempEntries(), std::vector<std::string>{});
}

// The document's number holds 32 bits: a record of 4 GiB and more is compared
// by its length modulo 2^32.
TEST(CraftedArchive, RecordedSizesCompareModulo2To32) {
  constexpr std::int64_t k4GiB = std::int64_t{1} << 32;
  const struct {
    std::uint64_t recorded;
    std::int64_t restored;
    bool disagrees;
  } cases[] = {
      {5, 5, false},          {1000, 4194304, true}, {6, 5, true},
      {0, 7, false},          // nothing recorded
      {5, -1, false},         // not restored
      {1, k4GiB + 1, false},  {2, k4GiB + 1, true},  {k4GiB + 1, 1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SizeDisagrees(c.recorded, c.restored), c.disagrees) << c.recorded << " " << c.restored;
}

// A name that fits a file name but makes a path in the folder longer than a
// path may be is refused before anything is written.
TEST(CraftedArchive, ANameTooLongForAPathInTheFolderIsRefused) {
  test::IsolatedUser user;
  std::string folder = user.root();
  while (folder.size() + 201 < PATH_MAX - 1) folder += "/" + std::string(200, 'd');
  ASSERT_TRUE(std::filesystem::create_directories(folder));
  const std::string name(250, 'n');
  test::ArchiveLayout layout;
  layout.records = {Record("ok.txt", Gz("new")), Record(name, Gz("x"))};
  layout.document = test::CairnWithAttachments({{"ok.txt"}, {name}});
  const std::string path = user.root() + "/deep.cra";
  ASSERT_TRUE(test::WriteFileBytes(path, test::BuildArchive(layout)));
  CUAData document;
  ArchiveFailure failure;
  ResetFailureDetail();
  EXPECT_EQ(LoadArchive(path.c_str(), folder.c_str(), document, nullptr, 0, &failure), 0);
  EXPECT_EQ(failure.reason, reason::kPathTooLong);
  EXPECT_EQ(failure.record, 1);
  EXPECT_EQ(LastFailureDetail().systemError, ENAMETOOLONG);
  EXPECT_TRUE(test::ListFolder(folder).empty());
}

// The disk fills as the bomb is restored: the restore stops before the free
// space runs out, and nothing of the folder changes.
TEST(CraftedArchive, ARestoreStopsBeforeTheDiskIsFull) {
  test::IsolatedUser user;
  test::ScopedTempDir folder;
  ASSERT_TRUE(test::WriteFileBytes(folder / "a.txt", "old a"));
  test::ArchiveLayout layout;
  layout.records = {Record("a.txt", Gz("new a")), Record("b.bin", Gz(std::string(kBombBytes, '\0')))};
  layout.document = test::CairnWithAttachments({{"a.txt"}, {"b.bin", 1000}});
  const std::string path = user.root() + "/bomb.cra";
  ASSERT_TRUE(test::WriteFileBytes(path, test::BuildArchive(layout)));
  // The disk has room for the reserve and 3 MiB more, less what the files hold.
  SetFreeSpaceProbe([](int fd) -> std::optional<std::uint64_t> {
    struct stat st {};
    if (fstat(fd, &st) != 0) return std::nullopt;
    const std::uint64_t room = kFreeSpaceReserveBytes + (3u << 20);
    return room - std::min<std::uint64_t>(room, static_cast<std::uint64_t>(st.st_size));
  });
  CUAData document;
  ArchiveFailure failure;
  ResetFailureDetail();
  const int loaded = LoadArchive(path.c_str(), folder.path().c_str(), document, nullptr, 0, &failure);
  SetFreeSpaceProbe({});
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(failure.reason, reason::kFreeSpaceLow);
  EXPECT_EQ(failure.record, 1);
  EXPECT_EQ(LastFailureDetail().systemError, ENOSPC);
  EXPECT_EQ(LastFailureDetail().path, folder / "b.bin");
  EXPECT_EQ(FolderContents(folder.path()), (std::map<std::string, std::string>{{"a.txt", "old a"}}));
}

// Many small records, several in flight on four threads, with longer ones
// between them (each restored with every thread): all of them come out, or a
// damaged one anywhere refuses the whole load, names its record and leaves the
// folder as it was, whichever records were still in flight.
TEST(CraftedArchive, ManyRecordsOnSeveralThreadsComeOutWholeOrNotAtAll) {
  constexpr int kRecords = 60;
  test::IsolatedUser user;
  std::vector<std::string> plain;
  for (int i = 0; i < kRecords; ++i) {
    // Every 16th record stores more than one block (noise); the others a few KiB of text.
    const bool noise = i % 16 == 5;
    const std::size_t size = noise ? (600u << 10) + static_cast<std::size_t>(i) : 1000u + 97u * static_cast<unsigned>(i);
    std::string bytes(size, '\0');
    std::uint32_t state = 2463534242u + static_cast<std::uint32_t>(i);
    for (std::size_t k = 0; k < size; ++k) {
      state ^= state << 13, state ^= state >> 17, state ^= state << 5;
      bytes[k] = noise ? static_cast<char>(state) : "record text "[k % 12];
    }
    plain.push_back(std::move(bytes));
  }
  for (const int damaged : {-1, 0, 21, 37, kRecords - 1}) {
    for (const unsigned threads : {1u, 4u}) {
      SCOPED_TRACE("damaged " + std::to_string(damaged) + ", " + std::to_string(threads) + " threads");
      test::ArchiveLayout layout;
      std::vector<NamedAttachment> named;
      for (int i = 0; i < kRecords; ++i) {
        const std::string name = "f" + std::to_string(i) + ".txt";
        layout.records.push_back(Record(name, i == damaged ? BadCheckValue(plain[i]) : Gz(plain[i])));
        named.push_back({name});
      }
      layout.document = test::CairnWithAttachments(named);
      const std::string archive = user.root() + "/many.cra";
      ASSERT_TRUE(test::WriteFileBytes(archive, test::BuildArchive(layout)));
      const std::string folder = user.root() + "/out";
      std::filesystem::remove_all(folder);
      ASSERT_TRUE(std::filesystem::create_directory(folder));
      ASSERT_TRUE(test::WriteFileBytes(folder + "/f3.txt", "the user's"));
      const ThreadCount count(threads);
      CUAData document;
      ArchiveFailure failure;
      ResetFailureDetail();
      const int loaded = LoadArchive(archive.c_str(), folder.c_str(), document, nullptr, 0, &failure);
      EXPECT_EQ(user.TempEntries(), std::vector<std::string>{});
      if (damaged < 0) {
        EXPECT_EQ(loaded, 1);
        std::map<std::string, std::string> expected;
        for (int i = 0; i < kRecords; ++i) expected["f" + std::to_string(i) + ".txt"] = plain[i];
        EXPECT_TRUE(FolderContents(folder) == expected) << "the files differ from the records";
        ASSERT_EQ(document.archiveEntries.size(), static_cast<std::size_t>(kRecords));
        for (int i = 0; i < kRecords; ++i)
          EXPECT_EQ(document.archiveEntries[i].restoredSize, static_cast<std::int64_t>(plain[i].size())) << i;
      } else {
        EXPECT_EQ(loaded, 0);
        EXPECT_EQ(failure.reason, reason::kBadGzip);
        EXPECT_EQ(failure.record, damaged);
        EXPECT_EQ(LastFailureDetail().record, damaged);
        EXPECT_EQ(FolderContents(folder), (std::map<std::string, std::string>{{"f3.txt", "the user's"}}));
      }
    }
  }
}

}  // namespace
}  // namespace ltc
