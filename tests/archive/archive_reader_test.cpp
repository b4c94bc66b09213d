#include "archive/archive_reader.h"
#include "archive/archive_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "archive/blowfish.h"
#include "archive/compression.h"
#include "platform/limits.h"
#include "archive_bytes.h"
#include "attachment_document.h"
#include "record_bytes.h"
#include "test_env.h"

namespace ltc {
namespace {

using test::ArchiveLayout;
using test::Record;
using test::RecordLayout;

class ArchiveReader : public ::testing::Test {
 protected:
  std::string Put(const std::string& name, const std::string& bytes) {
    const std::string path = user_.root() + "/" + name;
    EXPECT_TRUE(test::WriteFileBytes(path, bytes));
    return path;
  }
  std::string Gzip(const std::string& plain) {
    const std::string source = Put("plain.bin", plain), target = user_.root() + "/plain.gz";
    EXPECT_EQ(CompressFile(target.c_str(), source.c_str()), 1);
    const std::string gz = test::ReadFileBytes(target).value_or("");
    unlink(source.c_str());
    unlink(target.c_str());
    return gz;
  }
  static std::string Encrypt(const std::string& data, const std::string& code) {
    return test::EncryptBytes(data, code);
  }
  int ReadIndex(const std::string& bytes, ArchiveIndex& index) {
    const std::string path = Put("in.cra", bytes);
    return ReadArchiveIndex(path.c_str(), index);
  }
  // A small valid archive with two records.
  ArchiveLayout TwoRecords() {
    ArchiveLayout layout;
    layout.taskTable = {0, 1};
    layout.records = {Record("one.txt", Gzip("first attachment\n")), Record("two.bin", Gzip(std::string(3000, 'z')))};
    return layout;
  }

  // The library's temporary files standing in the temporary folder.
  std::vector<std::string> LtFiles() const {
    std::vector<std::string> names;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test for the LTxxxxxx names that TempFile gives.
    for (const std::string& n : user_.TempEntries())
      if (n.rfind("LT", 0) == 0) names.push_back(n);
    return names;
  }

  test::IsolatedUser user_;
};

TEST_F(ArchiveReader, IndexOfAValidArchive) {
  const ArchiveLayout layout = TwoRecords();
  const std::string bytes = test::BuildArchive(layout);
  ArchiveIndex index;
  ASSERT_EQ(ReadIndex(bytes, index), 1);
  EXPECT_EQ(index.taskTable, (std::vector<std::uint32_t>{0, 1}));
  ASSERT_EQ(index.entries.size(), 2u);
  EXPECT_EQ(index.entries[0].name, "one.txt");
  EXPECT_EQ(index.entries[1].name, "two.bin");
  EXPECT_EQ(index.byName.at("two.bin"), 1u);
  EXPECT_EQ(index.entries[1].recordSize, static_cast<std::int64_t>(14 + layout.records[1].data.size()));
  EXPECT_EQ(bytes[index.entries[0].offset], '\x01') << "the offset is the compressed flag's";
  ASSERT_LE(index.documentOffset + index.documentLength, bytes.size());
  EXPECT_EQ(bytes.substr(index.documentOffset, index.documentLength), layout.document);
  EXPECT_TRUE(LtFiles().empty()) << "the document is read from the archive, through no temporary file";
}

TEST_F(ArchiveReader, RefusesForgedOrDamagedArchives) {
  struct Case {
    const char* label;
    std::function<void(ArchiveLayout&)> change;
  };
  const Case cases[] = {
      {"magic", [](ArchiveLayout& s) { s.magic = "CRAX"; }},
      {"magic of zeros", [](ArchiveLayout& s) { s.magic = std::string(4, '\0'); }},
      {"version 2", [](ArchiveLayout& s) { s.version = 2; }},
      {"version 0", [](ArchiveLayout& s) { s.version = 0; }},
      {"no task", [](ArchiveLayout& s) { s.taskTable.clear(); }},
      {"65 tasks", [](ArchiveLayout& s) { s.taskTable.assign(65, 0); }},
      {"task-table value 513", [](ArchiveLayout& s) { s.taskTable = {0, 513}; }},
      {"name length 16384", [](ArchiveLayout& s) { s.records[0].name = std::string(16384, 'n'); }},
      {"negative count", [](ArchiveLayout& s) { s.count = 0x80000000u; }},
      {"count beyond the file", [](ArchiveLayout& s) { s.count = 0x7FFFFFFFu; }},
      {"count one too many", [](ArchiveLayout& s) { s.count = 3; }},
      {"document longer than the file", [](ArchiveLayout& s) { s.documentLength = 0xFFFFFFF0u; }},
      {"document one byte longer", [](ArchiveLayout& s) { s.documentLength = static_cast<std::uint32_t>(s.document.size() + 1); }},
      {"name longer than the file", [](ArchiveLayout& s) { s.records[1].nameLength = 16000; }},
      {"first check", [](ArchiveLayout& s) { s.badCheck = 0; }},
      {"check after the index", [](ArchiveLayout& s) { s.badCheck = 1; }},
      {"check before a record", [](ArchiveLayout& s) { s.badCheck = 4; }},
      {"check inside a record", [](ArchiveLayout& s) { s.badCheck = 5; }},
      {"closing check", [](ArchiveLayout& s) { s.badCheck = 6; }},
      {"index off its records", [](ArchiveLayout& s) { s.offsetShift = 1; }},
  };
  for (const Case& c : cases) {
    ArchiveLayout layout = TwoRecords();
    c.change(layout);
    ArchiveIndex index;
    EXPECT_EQ(ReadIndex(test::BuildArchive(layout), index), 0) << c.label;
    EXPECT_TRUE(index.entries.empty() && index.byName.empty() && index.documentLength == 0) << c.label;
    EXPECT_TRUE(LtFiles().empty()) << c.label;
  }
}

TEST_F(ArchiveReader, AcceptsTheLimits) {
  struct Case {
    const char* label;
    std::function<void(ArchiveLayout&)> change;
  };
  // These are the largest or smallest values still accepted, the counterparts of the refusals
  // above. The seed 0xFFFFFFF0 lies 16 below 2^32, so counting up from it by 16 or more wraps
  // round to zero in 32 bits, which must not be taken for damage.
  const Case cases[] = {
      {"64 tasks", [](ArchiveLayout& s) { s.taskTable.assign(64, 0); }},
      {"task-table value 512", [](ArchiveLayout& s) { s.taskTable = {0, 512}; }},
      {"name length 16383", [](ArchiveLayout& s) { s.records[0].name = std::string(16383, 'n'); }},
      {"no attachments", [](ArchiveLayout& s) { s.records.clear(); }},
      {"empty document", [](ArchiveLayout& s) { s.document.clear(); }},
      {"seed near the wrap", [](ArchiveLayout& s) { s.seed = 0xFFFFFFF0u; }},
  };
  for (const Case& c : cases) {
    ArchiveLayout layout = TwoRecords();
    c.change(layout);
    ArchiveIndex index;
    EXPECT_EQ(ReadIndex(test::BuildArchive(layout), index), 1) << c.label;
  }
}

TEST_F(ArchiveReader, TruncationAnywhereIsRefusedAndLeavesNoTemporaryFile) {
  const std::string bytes = test::BuildArchive(TwoRecords());
  // Runs from the empty file to the archive less its last byte. The assertions stop at the first
  // bad length, which keeps one fault from being reported for every later cut.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    ArchiveIndex index;
    ASSERT_EQ(ReadIndex(bytes.substr(0, cut), index), 0) << "cut at " << cut;
    ASSERT_TRUE(LtFiles().empty()) << "cut at " << cut;
  }
}

class ArchiveExtract : public ArchiveReader {
 protected:
  // Extracts the only record of an archive holding |record|; the result and what the output holds.
  std::pair<int, std::optional<std::string>> Extract(const RecordLayout& record, const char* code) {
    ArchiveLayout layout;
    layout.records = {record};
    const std::string bytes = test::BuildArchive(layout);
    const std::string archive = Put("one.cra", bytes);
    ArchiveIndex index;
    EXPECT_EQ(ReadArchiveIndex(archive.c_str(), index), 1);
    const std::string output = out_ / "out";
    // The offset comes from the index just read. If that read failed there is no entry, and at(0)
    // throws where plain indexing would be undefined behaviour.
    const int result = ExtractAttachment(archive.c_str(), output.c_str(), index.entries.at(0).offset, code,
                                         code ? static_cast<int>(std::strlen(code)) : 0);
    return {result, test::ReadFileBytes(output)};
  }
  test::ScopedTempDir out_;
};

TEST_F(ArchiveExtract, RestoresOnlyCompleteRecords) {
  const std::string plain = "attachment text\n" + std::string(40000, 'q') + "end";
  const std::string gz = Gzip(plain);
  std::string badCrc = gz;
  // A gzip stream ends in a 4-byte CRC followed by a 4-byte length. In a stream of 100 bytes the
  // CRC takes 92 to 95, and the bit flipped is in byte 94, so the data and the length stay right
  // and only the CRC can give the damage away.
  badCrc[gz.size() - 6] ^= 1;
  struct Case {
    const char* label;
    RecordLayout record;
    const char* code;
    std::optional<std::string> output;  // nothing: refused, no output file
  };
  // The numbers after the data are the compressed flag, the encrypted flag and the plain length.
  // Blowfish works on 8-byte blocks, so "raw" is stored as 8 bytes: a plain length of 3 cuts it
  // back to "raw", while 0 cuts nothing and leaves five zero bytes behind it. Taking 9 off the
  // gzip length loses the 8-byte trailer and the last byte of compressed data.
  const Case cases[] = {
      {"gzip", Record("a", gz), nullptr, plain},
      {"gzip, code given but not needed", Record("a", gz), "key", plain},
      {"stored as is", Record("a", "raw bytes", 0, 0), nullptr, std::string("raw bytes")},
      {"encrypted gzip", Record("a", Encrypt(gz, "key"), 1, 1, static_cast<std::uint32_t>(gz.size())), "key", plain},
      {"encrypted stored", Record("a", Encrypt("raw", "key"), 0, 1, 3u), "key", std::string("raw")},
      {"encrypted stored, plain length 0", Record("a", Encrypt("raw", "key"), 0, 1, 0u), "key", std::string("raw\0\0\0\0\0", 8)},
      {"wrong code", Record("a", Encrypt(gz, "key"), 1, 1, static_cast<std::uint32_t>(gz.size())), "kez", std::nullopt},
      {"no code", Record("a", Encrypt(gz, "key"), 1, 1, static_cast<std::uint32_t>(gz.size())), nullptr, std::nullopt},
      {"plain length cuts the stream", Record("a", Encrypt(gz, "key"), 1, 1, static_cast<std::uint32_t>(gz.size() - 9)), "key", std::nullopt},
      {"compressed flag, no gzip data", Record("a", "not gzip at all"), nullptr, std::nullopt},
      {"compressed flag, no data", Record("a", ""), nullptr, std::nullopt},
      {"check value", Record("a", badCrc), nullptr, std::nullopt},
      {"cut stream", Record("a", gz.substr(0, gz.size() - 4)), nullptr, std::nullopt},
      {"compressed flag 2", Record("a", gz, 2, 0), nullptr, std::nullopt},
      {"encrypted flag 2", Record("a", gz, 1, 2), "key", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto [result, output] = Extract(c.record, c.code);
    EXPECT_EQ(result, c.output ? 1 : 0) << c.label;
    EXPECT_EQ(output, c.output) << c.label;
    // Counting the folder's entries also catches a temporary file left beside the output, which
    // reading the output alone would miss.
    EXPECT_EQ(test::ListFolder(out_.path()).size(), c.output ? 1u : 0u) << c.label;
    // Clears the way for the next case, whose count would otherwise include this output.
    unlink((out_ / "out").c_str());
  }
  EXPECT_TRUE(LtFiles().empty());
}

TEST_F(ArchiveExtract, FailureLeavesAnExistingFileAsItWas) {
  ASSERT_TRUE(test::WriteFileBytes(out_ / "out", "old contents"));
  EXPECT_EQ(Extract(Record("a", "not gzip"), nullptr).first, 0);
  EXPECT_EQ(test::ReadFileBytes(out_ / "out"), "old contents");
}

TEST_F(ArchiveExtract, ReplacesALinkAtTheTargetWithoutFollowingIt) {
  const std::string victim = Put("victim", "must stay");
  ASSERT_EQ(symlink(victim.c_str(), (out_ / "out").c_str()), 0);
  EXPECT_EQ(Extract(Record("a", Gzip("new")), nullptr), std::make_pair(1, std::optional<std::string>("new")));
  EXPECT_EQ(test::ReadFileBytes(victim), "must stay");
  struct stat st {};
  // Reading the output follows a link, so the contents alone cannot show that the link is gone.
  // lstat looks at the entry itself, where stat would report the regular file behind it.
  ASSERT_EQ(lstat((out_ / "out").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST_F(ArchiveExtract, BadOffsetsAndPathsFail) {
  ArchiveLayout layout;
  layout.records = {Record("a", Gzip("x"))};
  const std::string archive = Put("one.cra", test::BuildArchive(layout));
  const std::string output = out_ / "out";
  // The archive is valid, so only the offset is at fault: before the start, too large for 32 bits,
  // or past the end of a file this small.
  for (const std::int64_t offset : {std::int64_t{-1}, std::int64_t{1} << 40, std::int64_t{1000000}})
    EXPECT_EQ(ExtractAttachment(archive.c_str(), output.c_str(), offset, nullptr, 0), 0) << offset;
  const std::string missing = out_ / "none/out";
  EXPECT_EQ(ExtractAttachment(archive.c_str(), missing.c_str(), 0, nullptr, 0), 0);
  EXPECT_TRUE(test::ListFolder(out_.path()).empty());
}

// Names that would reach outside the extraction folder, or that hold control
// characters, refuse the load before anything is written when the document
// names them; a record the document cannot name (XML holds no NUL or ESC) is
// never written at all.
TEST_F(ArchiveReader, LoadRefusesNamesThatAreNoPlainFileNames) {
  struct Case {
    std::string name;
    bool named;  // the document names the record
  };
  // The NUL case passes its length because a string built from a bare literal would end at the
  // NUL. The 0x7f literal is split since the b would otherwise be read as another hex digit of the
  // escape.
  const Case cases[] = {{"a/b", true},   {"a\\b", true},  {"C:x", true},         {"..", true},
                        {".", true},     {"", true},       {"/etc/x", true},      {"\\x", true},
                        {"a\nb", true},  {"a\tb", true},   {"a\x7f" "b", true},     {std::string("a\0b", 3), false},
                        {"\x1b]0;x\x07", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.name));
    ArchiveLayout layout = TwoRecords();
    layout.records[1].name = c.name;
    // The first record keeps its good name in every case, so its absence after a refusal shows
    // that the names were checked before the first file was written.
    layout.document = test::CairnWithAttachments(
        c.named ? std::vector<test::NamedAttachment>{{"one.txt"}, {c.name}} : std::vector<test::NamedAttachment>{{"one.txt"}});
    const std::string archive = Put("bad.cra", test::BuildArchive(layout));
    test::ScopedTempDir folder;
    CUAData document;
    EXPECT_EQ(LoadArchive(archive.c_str(), folder.path().c_str(), document, nullptr, 0), c.named ? 0 : 1);
    EXPECT_EQ(test::ListFolder(folder.path()), c.named ? std::vector<std::string>{} : std::vector<std::string>{"one.txt"});
    EXPECT_TRUE(LtFiles().empty());
  }
}

TEST_F(ArchiveReader, ADoubleByteNameMayEndInTheBackslashByte) {
  const std::string so = test::Sjis("ソ");  // 0x83 0x5C
  // The second byte, 0x5C, is the ASCII backslash. A name check that went byte by byte would
  // refuse this name as it refuses a\b above, so it has to step over double-byte characters whole.
  ASSERT_EQ(so, "\x83\x5C");
  ArchiveLayout layout = TwoRecords();
  layout.records[1].name = so + ".txt";
  layout.document = test::CairnWithAttachments({{"one.txt"}, {so + ".txt"}});
  const std::string archive = Put("so.cra", test::BuildArchive(layout));
  test::ScopedTempDir folder;
  CUAData document;
  EXPECT_EQ(LoadArchive(archive.c_str(), folder.path().c_str(), document, nullptr, 0), 1);
  // The archive holds the name in Shift_JIS, but the file on disk is expected under its UTF-8
  // name.
  EXPECT_EQ(test::ListFolder(folder.path()), (std::vector<std::string>{"one.txt", "ソ.txt"}));
}

// Reads of many lengths through the read-ahead buffer, after seeks back and
// forth across its edges, give the file's bytes; a read past the end fails; a
// second reader of the same file keeps a position of its own.
TEST(ArchiveInput, ReadsThroughItsBufferAndEachReaderHasItsOwnPosition) {
  test::ScopedTempDir dir;
  std::string bytes(3 * kArchiveReadBytes + 123, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131) ^ (i >> 9));
  const std::string path = dir / "input.bin";
  ASSERT_TRUE(test::WriteFileBytes(path, bytes));
  std::optional<ArchiveInput> in = ArchiveInput::Open(path);
  ASSERT_TRUE(in);
  EXPECT_EQ(in->size(), bytes.size());
  struct Step {
    std::uint64_t at;
    std::size_t size;
  };
  const std::uint64_t edge = kArchiveReadBytes;
  const Step steps[] = {{0, 14},           {14, 4096},      {edge - 6, 12},    {5, 1},
                        {edge, edge},      {edge + 1, 2 * edge}, {bytes.size() - 10, 10}, {0, bytes.size()},
                        {2 * edge - 1, 2}, {100, 0}};
  for (const Step& step : steps) {
    SCOPED_TRACE("at " + std::to_string(step.at) + ", " + std::to_string(step.size) + " bytes");
    ASSERT_TRUE(in->Seek(step.at));
    std::string got(step.size, '\0');
    ASSERT_TRUE(in->Read(got.data(), got.size()));
    EXPECT_TRUE(got == bytes.substr(step.at, step.size));
    EXPECT_EQ(in->position(), step.at + step.size);
  }
  ASSERT_TRUE(in->Seek(bytes.size() - 4));
  char past[8];
  EXPECT_FALSE(in->Read(past, sizeof past));
  EXPECT_FALSE(in->Seek(bytes.size() + 1));

  ASSERT_TRUE(in->Seek(edge + 3));
  ArchiveInput other = in->Reader();
  EXPECT_EQ(other.position(), 0u);
  std::string head(16, '\0');
  ASSERT_TRUE(other.Read(head.data(), head.size()));
  EXPECT_EQ(head, bytes.substr(0, 16));
  EXPECT_EQ(in->position(), edge + 3);
  std::string next(8, '\0');
  ASSERT_TRUE(in->Read(next.data(), next.size()));
  EXPECT_EQ(next, bytes.substr(edge + 3, 8));
}

}  // namespace
}  // namespace ltc
