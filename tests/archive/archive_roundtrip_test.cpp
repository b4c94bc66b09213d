/*
 * Saves documents with attachments into archive files and loads them back, using real files in
 * temporary folders. Build makes a document from lists of names and bytes, Save and Load pass it
 * through SaveArchive and LoadArchive, and the outcome is compared with those same bytes, with
 * fields read straight from the archive, or with the recorded failure details. Several tests load
 * an archive, alter the document or the files under it and save again, so that records are carried
 * from one archive into the next. The hooks are plain functions that reach test state through
 * globals or a context pointer, so TearDown has to remove them before that state goes away.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "archive/archive_file.h"
#include "archive/archive_layout.h"
#include "archive/archive_failure.h"
#include "archive/archive_reader.h"
#include "archive/archive_threads.h"
#include "archive/archive_writer.h"
#include "archive/blowfish.h"
#include "archive/compression.h"
#include "archive_bytes.h"
#include "model/exceptions.h"
#include "platform/failure_detail.h"
#include "platform/limits.h"
#include "platform/notify.h"
#include "test_env.h"

namespace ltc {
namespace {

// Half text, half noise, in 4 KiB blocks.
std::string Mixed(std::size_t n, std::uint32_t seed = 7) {
  std::string s(n, '\0');
  // The generator steps once per byte, in text blocks too, so a byte depends on its position and
  // the seed alone: Mixed(1000) is an exact prefix of Mixed(1001).
  std::uint32_t x = seed;
  for (std::size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    // Bytes 0 to 4095 are text, 4096 to 8191 noise, and so on. A string of up to 4096 bytes is
    // therefore pure text and the same for any seed. The sentence is 30 characters long, which is
    // what the modulus relies on.
    s[i] = (i / 4096) % 2 ? static_cast<char>(x >> 24) : "a cairn of stones on the hill\n"[i % 30];
  }
  return s;
}

// Serves both as the input that Build writes to disk and as the expected content after a load.
struct Attached {
  std::string name;
  std::string bytes;
};

// Messages the library showed while a test ran.
std::vector<std::string>* g_messages = nullptr;
// A plain function cannot reach the fixture, so it goes through g_messages; with that null, a
// message is dropped.
void RecordMessage(const char* text, void*) {
  if (g_messages) g_messages->push_back(text);
}

// Gives a test its own user environment, source folder and output folder, and collects the
// messages shown while it runs.
class ArchiveRoundTrip : public ::testing::Test {
 protected:
  // The pointer is set before the hook goes in, so the first message already has somewhere to go.
  void SetUp() override {
    g_messages = &messages_;
    InstallMessageHook(RecordMessage, nullptr);
  }
  // The hooks go before the pointer is cleared and before messages_ is destroyed. The progress
  // hook is removed here as well because a test may end with one still installed, as the
  // cancelling test does.
  void TearDown() override {
    InstallMessageHook(nullptr, nullptr);
    InstallProgressHook(nullptr, nullptr);
    g_messages = nullptr;
  }

  // A document with one task per entry of |tasks|, each with an attachment
  // source and the given attachments, whose files are written to a folder of their own.
  void Build(CUAData& document, const std::vector<std::vector<Attached>>& tasks) {
    document.name = "archive test";
    for (std::size_t t = 0; t < tasks.size(); ++t) {
      // Each task gets one source with one file list, and that list names the same files as the
      // task's attachments, in the same order.
      Task* task = document.Make<Task>();
      task->name = "task" + std::to_string(t);
      task->destinationFolder = "folder" + std::to_string(t);
      Source* source = document.Make<Source>();
      source->name = "attached";
      source->protocol = Protocol::kAttachment;
      FileList* list = document.Make<FileList>();
      list->name = "list";
      for (const Attached& a : tasks[t]) {
        // The task number in front keeps files apart when two tasks use the same attachment name:
        // "a" of task 1 is written as "1-a".
        const std::string path = files_ / (std::to_string(t) + "-" + a.name);
        // A failed ASSERT leaves Build but not the calling test, which would go on with a
        // half-built document. It also requires that Build return void.
        ASSERT_TRUE(test::WriteFileBytes(path, a.bytes));
        Attachment* attachment = document.Make<Attachment>();
        attachment->name = a.name;
        attachment->sourcePath = path;
        // The true size is recorded here; tests about wrong sizes overwrite it afterwards.
        attachment->size = static_cast<int>(a.bytes.size());
        task->attachments.push_back(attachment);
        File* file = document.Make<File>();
        file->name = a.name;
        list->files.push_back(file);
      }
      source->fileLists.push_back(list);
      task->sources.push_back(source);
      document.tasks.push_back(task);
    }
  }
  // An empty code means a save in clear, any other code an encrypted one. The check does not stop
  // the test, so the path is returned even when the save failed.
  std::string Save(CUAData& document, const std::string& name, const std::string& code = "") {
    const std::string path = out_ / name;
    EXPECT_EQ(SaveArchive(path.c_str(), document, code.empty() ? 0 : 1, code.c_str(), static_cast<int>(code.size())), 1);
    return path;
  }
  // Returns the result unchecked, since callers expect 1 or 0 depending on the case. The length is
  // passed beside the pointer, taken from the string itself.
  int Load(const std::string& archive, const std::string& folder, CUAData& document, const std::string& code = "") {
    return LoadArchive(archive.c_str(), folder.c_str(), document, code.c_str(), static_cast<int>(code.size()));
  }
  // Overwrites the same two files on each call, so the result is read into memory before
  // returning. Comparing it with a record works because the same input has to give the same
  // stream.
  std::string Gzip(const std::string& plain) {
    const std::string source = files_ / "gz-source", target = files_ / "gz-target";
    EXPECT_TRUE(test::WriteFileBytes(source, plain));
    EXPECT_EQ(CompressFile(target.c_str(), source.c_str()), 1);
    return test::ReadFileBytes(target).value_or("");
  }
  // Changes a byte in the middle of the data of each record of |archive| named in
  // |names|; returns the index position of the record named |wanted| (-1: none).
  int Damage(const std::string& archive, const std::vector<std::string>& names, const std::string& wanted) {
    ArchiveIndex index;
    EXPECT_EQ(ReadArchiveIndex(archive.c_str(), index), 1);
    std::string bytes = test::ReadFileBytes(archive).value_or("");
    int found = -1;
    for (std::size_t i = 0; i < index.entries.size(); ++i) {
      const ArchiveEntry& e = index.entries[i];
      if (e.name == wanted) found = static_cast<int>(i);
      // One bit is flipped in place, so lengths and offsets in the archive still agree and just
      // the data is wrong. With a 14-byte header and a record of 114 bytes, the byte changed is at
      // offset + 14 + 50. An empty |names| writes the archive back as it was.
      if (std::find(names.begin(), names.end(), e.name) != names.end())
        bytes[static_cast<std::size_t>(e.offset + kRecordHeaderBytes + (e.recordSize - kRecordHeaderBytes) / 2)] ^= 0x20;
    }
    EXPECT_TRUE(test::WriteFileBytes(archive, bytes));
    return found;
  }
  // Lists the entries of the user's temporary folder whose names begin with LT; the tests expect
  // none once a save or load has ended, whether it worked or not.
  std::vector<std::string> LtFiles() const {
    std::vector<std::string> names;
    for (const std::string& n : user_.TempEntries())
      if (n.rfind("LT", 0) == 0) names.push_back(n);
    return names;
  }

  // Declared first, so it is set up before the two folders below and torn down after them.
  test::IsolatedUser user_;
  // Attachment sources and archives live in separate folders, so a listing of out_ shows exactly
  // what the saves left there.
  test::ScopedTempDir files_, out_;
  std::vector<std::string> messages_;
};

// Pins the layout byte by byte in the smallest case, one task and no attachment. Numbers are read
// as 32-bit fields at fixed positions, which hold only for these counts.
TEST_F(ArchiveRoundTrip, DocumentWithoutAttachmentsIsHeaderDocumentAndChecks) {
  CUAData document;
  Build(document, {{}});
  const std::string bytes = *test::ReadFileBytes(Save(document, "plain.cra"));
  const std::uint32_t seed = test::GetU32(bytes, 12);
  const std::uint32_t length = test::GetU32(bytes, 36);
  // 40 bytes stand before the document and a 4-byte check after it. This must hold before the last
  // field can be located, hence the ASSERT.
  ASSERT_EQ(bytes.size(), 44u + length);
  EXPECT_EQ(bytes.substr(0, 4), "CRAR");
  EXPECT_EQ(test::GetU32(bytes, 4), 1u);
  EXPECT_EQ(test::GetU32(bytes, 8), 0u);
  EXPECT_LT(seed, 32768u);
  // A check is the previous one plus its own position, starting from the seed. With seed 100 the
  // check at 16 is 116 and the one at 32 is 148; with a document of 500 bytes the last stands at
  // 540 and is 688.
  EXPECT_EQ(test::GetU32(bytes, 16), seed + 16);
  EXPECT_EQ(test::GetU32(bytes, 20), 1u);  // T
  EXPECT_EQ(test::GetU32(bytes, 24), 0u);  // first attachment of the task
  EXPECT_EQ(test::GetU32(bytes, 28), 0u);  // N
  EXPECT_EQ(test::GetU32(bytes, 32), seed + 16 + 32);
  EXPECT_EQ(bytes.substr(40, 5), "<?xml");
  const std::size_t last = bytes.size() - 4;
  EXPECT_EQ(test::GetU32(bytes, last), seed + 16 + 32 + static_cast<std::uint32_t>(last));
  // Saving also updates the caller's document: it is marked as an archive, without encryption.
  EXPECT_EQ(document.archive, 1);
  EXPECT_EQ(document.encryption, 0);
  EXPECT_TRUE(LtFiles().empty());
  EXPECT_EQ(test::ListFolder(out_.path()), std::vector<std::string>{"plain.cra"});
}

// The records hold exactly CompressFile's gzip stream, or its Blowfish encryption.
TEST_F(ArchiveRoundTrip, RecordsHoldTheGzipStreamOfEachFile) {
  // Three attachments and then two, one of them empty, so that the second task's first index is 3
  // and an empty file is seen to get a record of its own.
  const std::vector<std::vector<Attached>> tasks = {
      {{"a.txt", "alpha"}, {"b.bin", Mixed(70000, 1)}, {"empty", ""}}, {{"d.txt", "delta"}, {"e.bin", Mixed(9000, 2)}}};
  // Covers no code, a code shorter than a cipher block and one of exactly two blocks of 8 bytes.
  for (const std::string code : {"", "secret", "16-byte-code-xyz"}) {
    SCOPED_TRACE(code);
    CUAData document;
    Build(document, tasks);
    const std::string bytes = *test::ReadFileBytes(Save(document, "two.cra", code));
    EXPECT_EQ(test::GetU32(bytes, 20), 2u);
    EXPECT_EQ(test::GetU32(bytes, 24), 0u);
    // With two tasks, a first-attachment index per task follows the task count, and the attachment
    // count moves from 28 to 32. The pairs of offset and size begin at 36.
    EXPECT_EQ(test::GetU32(bytes, 28), 3u);
    EXPECT_EQ(test::GetU32(bytes, 32), 5u);
    // Runs on across the tasks, because the index is one flat list: the second task's first record
    // is k = 3, with its offset at 60 and its size at 64.
    std::size_t k = 0;
    for (const auto& task : tasks) {
      for (const Attached& a : task) {
        const std::size_t offset = test::GetU32(bytes, 36 + 8 * k), size = test::GetU32(bytes, 40 + 8 * k);
        ASSERT_LT(offset + size, bytes.size());
        // The name and its length stand directly before the record, outside its recorded size. For
        // "a.txt" the length is at offset - 9 and the name at offset - 5.
        EXPECT_EQ(test::GetU32(bytes, offset - 4 - a.name.size()), a.name.size());
        EXPECT_EQ(bytes.substr(offset - a.name.size(), a.name.size()), a.name);
        const std::string gz = Gzip(a.bytes);
        // Within the 14-byte record header, byte 0 flags compression, bytes 1 to 4 hold the gzip
        // length, byte 5 flags encryption and bytes 6 to 9 hold the stored length.
        const std::uint32_t plain = test::GetU32(bytes, offset + 1), stored = test::GetU32(bytes, offset + 6);
        EXPECT_EQ(bytes[offset], 1) << "compressed";
        EXPECT_EQ(bytes[offset + 5], code.empty() ? 0 : 1) << "encrypted";
        EXPECT_EQ(plain, gz.size());
        EXPECT_EQ(size, 14 + stored);
        std::string data = bytes.substr(offset + 14, stored);
        if (!code.empty()) {
          // Blowfish works on blocks of 8 bytes, so the stored length is rounded up: a stream of
          // 25 bytes is stored as 32, and the 7 bytes added are zero.
          EXPECT_EQ(stored, (plain + 7) / 8 * 8);
          CBlowfish bf;
          bf.SetKey(code.data(), static_cast<std::int32_t>(code.size()));
          bf.DecryptBuffer(data.data(), data.data(), stored);
          EXPECT_EQ(data.substr(plain), std::string(stored - plain, '\0'));
          // The padding has to come off before the comparison, as the gzip length does not count
          // it.
          data.resize(plain);
        }
        EXPECT_EQ(data, gz) << a.name;
        ++k;
      }
    }
  }
}

TEST_F(ArchiveRoundTrip, LoadRestoresEveryAttachment) {
  struct Case {
    const char* label;
    std::vector<std::vector<Attached>> tasks;
    std::string code;
  };
  // The cases include a task without attachments between two others, which would shift later
  // attachments if the task boundaries were lost, and a code with bytes outside ASCII.
  const Case cases[] = {
      {"empty file", {{{"empty.dat", ""}}}, ""},
      {"small, with code", {{{"small.txt", "small attachment\n"}}}, "pass"},
      {"several tasks", {{{"a", "1"}, {"b", Mixed(20000)}}, {}, {{"c", Mixed(100, 3)}}}, ""},
      {"several tasks, with code", {{{"a", "1"}, {"b", Mixed(20000)}}, {{"c", ""}}}, "x"},
      {"multi-MiB", {{{"big.bin", Mixed(5 << 20)}}}, ""},
      {"multi-MiB, with code", {{{"big.bin", Mixed(5 << 20, 9)}, {"tail", "t"}}}, "\x83\x5C\x83\x5C code"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CUAData saved;
    Build(saved, c.tasks);
    const std::string archive = Save(saved, "rt.cra", c.code);
    test::ScopedTempDir folder;
    CUAData loaded;
    ASSERT_EQ(Load(archive, folder.path(), loaded, c.code), 1);
    ASSERT_EQ(loaded.tasks.size(), c.tasks.size());
    EXPECT_EQ(loaded.encryption, c.code.empty() ? 0 : 1);
    // A loaded document remembers where it came from; later saves take the carried records from
    // that path.
    EXPECT_EQ(loaded.sourceArchivePath, archive);
    std::size_t total = 0;
    for (std::size_t t = 0; t < c.tasks.size(); ++t) {
      ASSERT_EQ(loaded.tasks[t]->attachments.size(), c.tasks[t].size());
      for (std::size_t i = 0; i < c.tasks[t].size(); ++i) {
        const Attachment& a = *loaded.tasks[t]->attachments[i];
        EXPECT_EQ(a.name, c.tasks[t][i].name);
        EXPECT_EQ(a.carried, 1);
        EXPECT_EQ(test::ReadFileBytes(folder / a.name), c.tasks[t][i].bytes) << a.name;
        ++total;
      }
    }
    EXPECT_EQ(loaded.archiveEntries.size(), total);
    // All tasks unpack into one folder, so the names within a case must differ. Equal counts then
    // show that nothing besides the attachments was written.
    EXPECT_EQ(test::ListFolder(folder.path()).size(), total);
    EXPECT_TRUE(LtFiles().empty());
  }
}

TEST_F(ArchiveRoundTrip, WrongOrMissingCodeIsRefused) {
  CUAData saved;
  Build(saved, {{{"a.txt", Mixed(30000)}, {"b.txt", "second"}}});
  const std::string archive = Save(saved, "coded.cra", "right");
  // A different code, one cut short, one with a character added, and none at all.
  for (const std::string code : {"wrong", "righ", "right!", ""}) {
    test::ScopedTempDir folder;
    CUAData loaded;
    EXPECT_EQ(Load(archive, folder.path(), loaded, code), 0) << code;
    // Neither a file nor an index entry may stay behind, so a refused load cannot be taken for a
    // partial one.
    EXPECT_TRUE(test::ListFolder(folder.path()).empty()) << code;
    EXPECT_TRUE(loaded.archiveEntries.empty());
  }
  EXPECT_TRUE(LtFiles().empty());
}

TEST_F(ArchiveRoundTrip, TruncatedArchiveIsRefusedAtEveryLength) {
  CUAData saved;
  Build(saved, {{{"a.txt", "first"}, {"b.txt", Mixed(2000)}}});
  const std::string bytes = *test::ReadFileBytes(Save(saved, "whole.cra", "k"));
  const std::string cut = out_ / "cut.cra";
  test::ScopedTempDir folder;
  // Runs from an empty file to one that lacks just its last byte, so each field and record gets
  // cut at every position. The folder can be shared by all rounds because each one asserts that it
  // is still empty.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    ASSERT_TRUE(test::WriteFileBytes(cut, bytes.substr(0, n)));
    CUAData loaded;
    ASSERT_EQ(Load(cut, folder.path(), loaded, "k"), 0) << n;
    ASSERT_TRUE(LtFiles().empty()) << n;
    ASSERT_TRUE(test::ListFolder(folder.path()).empty()) << n;
  }
}

TEST_F(ArchiveRoundTrip, LoadedArchiveSavesAgainWithItsCarriedAttachments) {
  CUAData first;
  Build(first, {{{"a.txt", "carried one"}, {"b.bin", Mixed(50000)}}, {{"c.txt", "carried three"}}});
  const std::string original = Save(first, "first.cra", "code");

  CUAData loaded;
  test::ScopedTempDir unpacked;
  // The attachments of |loaded| now count as carried: their content is to come from first.cra and
  // not from the files Build wrote.
  ASSERT_EQ(Load(original, unpacked.path(), loaded, "code"), 1);
  // A new attachment beside the carried ones, saved without a code this time.
  const std::string newFile = files_ / "new.txt";
  ASSERT_TRUE(test::WriteFileBytes(newFile, "brand new"));
  Attachment* added = loaded.Make<Attachment>();
  added->name = "new.txt";
  added->sourcePath = newFile;
  loaded.tasks[1]->attachments.push_back(added);
  // The file list gets a matching entry, as Build does for the attachments it makes.
  loaded.tasks[1]->sources[0]->fileLists[0]->files.push_back(loaded.Make<File>());
  loaded.tasks[1]->sources[0]->fileLists[0]->files.back()->name = "new.txt";

  // Again under a new name, then twice over itself.
  const std::string second = Save(loaded, "second.cra");
  // The target exists already in these rounds, so they also cover replacing an earlier archive.
  for (int round = 0; round < 2; ++round) ASSERT_EQ(SaveArchive(second.c_str(), loaded, 0, "", 0), 1) << round;
  CUAData reloaded;
  test::ScopedTempDir again;
  // The archive is in clear, and a code given for it does no harm; the load further down shows
  // that it opens without one too.
  ASSERT_EQ(Load(second, again.path(), reloaded, "code"), 1);
  EXPECT_EQ(test::ListFolder(again.path()), (std::vector<std::string>{"a.txt", "b.bin", "c.txt", "new.txt"}));
  for (const char* name : {"a.txt", "b.bin", "c.txt"})
    EXPECT_EQ(test::ReadFileBytes(again / name), test::ReadFileBytes(unpacked / name)) << name;
  EXPECT_EQ(test::ReadFileBytes(again / "new.txt"), "brand new");

  // Saved in clear, the carried records were deciphered as they were copied: one
  // archive never holds records under two codes.
  CUAData noCode;
  test::ScopedTempDir clear;
  ASSERT_EQ(Load(second, clear.path(), noCode, ""), 1);
  for (const char* name : {"a.txt", "b.bin", "c.txt"})
    EXPECT_EQ(test::ReadFileBytes(clear / name), test::ReadFileBytes(unpacked / name)) << name;
  EXPECT_TRUE(LtFiles().empty());
}

// The plain length and the stored data of each record of |path|, in index order.
std::vector<std::pair<std::uint32_t, std::string>> RecordData(const std::string& path) {
  ArchiveIndex index;
  EXPECT_EQ(ReadArchiveIndex(path.c_str(), index), 1);
  const std::string bytes = test::ReadFileBytes(path).value_or("");
  std::vector<std::pair<std::uint32_t, std::string>> records;
  for (const ArchiveEntry& e : index.entries) {
    // Puts four bytes together with the lowest first: 01 02 00 00 gives 513. The cast to an
    // unsigned byte keeps values from 0x80 up from being sign-extended into the higher bits.
    const auto word = [&](std::size_t at) {
      std::uint32_t v = 0;
      for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
      return v;
    };
    const std::size_t at = static_cast<std::size_t>(e.offset);
    // The stored length is used for the data, so the padding of an encrypted record is included
    // and compared as well.
    records.emplace_back(word(at + 1), bytes.substr(at + kRecordHeaderBytes, word(at + 6)));
  }
  return records;
}

// Files of every size around the block and batch limits, saved on 1, 2 and 8
// threads (several in flight on one pool): the records are the same on any count
// of two or more, the files of one block or less the same on one thread too, and
// everything comes back.
TEST_F(ArchiveRoundTrip, ManyFilesInFlightHoldTheRecordsOfAnyThreadCount) {
  constexpr std::size_t kBlock = kDeflateBlockBytes;
  std::vector<Attached> files;
  for (std::size_t i = 0; i < 320; ++i) files.push_back({"empty" + std::to_string(i), ""});  // more than a batch holds
  // One byte below, at and above a block, then an exact multiple and a multiple with a short rest,
  // where a mistake in cutting or joining blocks would show.
  for (const std::size_t bytes : {kBlock - 1, kBlock, kBlock + 1, 3 * kBlock, 2 * kBlock + 77})
    files.push_back({"edge" + std::to_string(bytes), Mixed(bytes, static_cast<std::uint32_t>(bytes))});
  // The multiplier scatters the sizes so that neighbours differ widely: i = 1 gives 7920 bytes and
  // i = 10 gives 39200.
  for (std::size_t i = 0; i < 120; ++i)
    files.push_back({"small" + std::to_string(i), Mixed((i * 7919) % 40000 + i, static_cast<std::uint32_t>(i))});
  files.push_back({"last", "the last one"});
  for (const std::string code : {"", "in flight"}) {
    SCOPED_TRACE(code);
    std::vector<std::vector<std::pair<std::uint32_t, std::string>>> records;
    for (const int threads : {1, 2, 8}) {
      SetArchiveThreadCount(static_cast<unsigned>(threads));
      CUAData document;
      Build(document, {files});
      records.push_back(RecordData(Save(document, "many" + std::to_string(threads) + ".cra", code)));
      // Set back before the ASSERT, which would leave the test at once on failure.
      SetArchiveThreadCount(0);
      ASSERT_EQ(records.back().size(), files.size());
    }
    // Holds with a code too, so enciphering must give the same bytes for the same stream and code.
    EXPECT_EQ(records[1], records[2]) << "2 and 8 threads";
    // Larger files are left out here, since the streams made on one thread and on several may
    // differ for them.
    for (std::size_t k = 0; k < files.size(); ++k)
      if (files[k].bytes.size() <= kBlock) {
        EXPECT_EQ(records[0][k], records[2][k]) << files[k].name;
      }

    CUAData loaded;
    test::ScopedTempDir unpacked;
    ASSERT_EQ(Load(out_ / "many8.cra", unpacked.path(), loaded, code), 1);
    for (const Attached& a : files) EXPECT_EQ(test::ReadFileBytes(unpacked / a.name), a.bytes) << a.name;
  }
}

// A file that grows, shrinks or goes after the save looked at it is no true copy:
// the save fails, on one thread and on several, small or cut into blocks.
TEST_F(ArchiveRoundTrip, AFileChangedWhileSavedFailsTheSave) {
  // Sizes of the file when the document is built and after the hook has run; kRemoved in |after|
  // stands for deletion.
  struct Change {
    const char* label;
    std::size_t before, after;
  };
  // SIZE_MAX cannot be the size of a real test file, so it is free to mark removal.
  constexpr std::size_t kBlock = kDeflateBlockBytes, kRemoved = SIZE_MAX;
  const Change changes[] = {{"small, grew", 1000, 1001},           {"small, shrank", 1000, 999},
                            {"small, grew past a block", kBlock, kBlock + 1}, {"large, grew", 3 * kBlock, 3 * kBlock + 1},
                            {"large, shrank", 3 * kBlock + 9, 2 * kBlock},
                            {"small, removed", 1000, kRemoved}, {"large, removed", 3 * kBlock, kRemoved}};
  // Changes one file from inside the save. The progress hook has the signature of a plain
  // function, so the object comes in as the context pointer and must outlive the installed hook.
  struct Changer {
    std::string path, bytes;
    bool remove;
    static int Hook(long long, long long, void* context) {
      auto* self = static_cast<Changer*>(context);
      if (!self->path.empty() && self->remove) {
        EXPECT_EQ(std::remove(self->path.c_str()), 0);
      } else if (!self->path.empty()) {
        EXPECT_TRUE(test::WriteFileBytes(self->path, self->bytes));
      }
      // An empty path marks the change as done, so later reports pass without touching the file
      // again.
      self->path.clear();
      // A nonzero result lets the save go on, so that a failure comes from the changed file and
      // not from a cancellation.
      return 1;
    }
  };
  for (const Change& c : changes) {
    for (const int threads : {1, 8}) {
      SCOPED_TRACE(testing::Message() << c.label << ", " << threads << " threads");
      CUAData document;
      // The changing file stands between two that stay as they are, so the save has work before
      // and after it when it fails.
      Build(document, {{{"before", "x"}, {"changing", Mixed(c.before)}, {"after", Mixed(5000)}}});
      const bool remove = c.after == kRemoved;
      // Both contents come from the same seed, so one is a prefix of the other and the length is
      // all that differs.
      Changer changer{document.tasks[0]->attachments[1]->sourcePath, remove ? "" : Mixed(c.after), remove};
      InstallProgressHook(&Changer::Hook, &changer);  // at the save's first report, before any record
      SetArchiveThreadCount(static_cast<unsigned>(threads));
      const std::string target = out_ / "changed.cra";
      EXPECT_EQ(SaveArchive(target.c_str(), document, 0, "", 0), 0);
      SetArchiveThreadCount(0);
      InstallProgressHook(nullptr, nullptr);
      EXPECT_FALSE(test::ReadFileBytes(target));
      EXPECT_TRUE(LtFiles().empty());
    }
  }
}

TEST_F(ArchiveRoundTrip, CarriedRecordsEndUnderTheNewArchivesCodeOnly) {
  struct Case {
    const char* label;
    std::string first, known, next;  // the first archive's code, the code the save is told, the new code
    bool saved;
  };
  const Case cases[] = {
      {"same code: copied as they are", "old", "old", "old", true},
      {"another code: re-keyed", "old", "old", "new", true},
      {"clear to a code: enciphered", "", "", "new", true},
      {"a code to clear: deciphered", "old", "old", "", true},
      {"old code not known, another code: refused", "old", "", "new", false},
      {"old code not known, the same code: not guessed", "old", "", "old", false},
      {"old code not known, clear: refused", "old", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CUAData first;
    Build(first, {{{"a.txt", "carried one"}, {"b.bin", Mixed(70000)}}});
    const std::string original = Save(first, "first.cra", c.first);
    CUAData loaded;
    test::ScopedTempDir unpacked;
    ASSERT_EQ(Load(original, unpacked.path(), loaded, c.first), 1);
    EXPECT_EQ(loaded.sourceArchiveCode.view(), c.first);
    // Replaces the code that the load remembered, so a case can act as if the document had lost
    // it.
    ASSERT_TRUE(loaded.sourceArchiveCode.Set(c.known));
    const std::string second = out_ / "second.cra";
    ASSERT_EQ(SaveArchive(second.c_str(), loaded, c.next.empty() ? 0 : 1, c.next.c_str(),
                          static_cast<int>(c.next.size())),
              c.saved ? 1 : 0);
    EXPECT_TRUE(LtFiles().empty());
    if (!c.saved) {
      EXPECT_FALSE(test::ReadFileBytes(second));
      continue;
    }
    // Every record opens under the new code, and only under it; no gzip stream was made again.
    CUAData reloaded;
    test::ScopedTempDir again;
    ASSERT_EQ(Load(second, again.path(), reloaded, c.next), 1);
    for (const char* name : {"a.txt", "b.bin"})
      EXPECT_EQ(test::ReadFileBytes(again / name), test::ReadFileBytes(unpacked / name)) << name;
    // Skipped when the new archive is in clear, because that one opens whatever code is given.
    if (!c.next.empty() && c.first != c.next) {
      CUAData wrong;
      test::ScopedTempDir refused;
      EXPECT_EQ(Load(second, refused.path(), wrong, c.first), 0);
    }
    // The gzip length must stay the same in each case. The stored data must match when the code
    // did not change and differ when it did: 100 clear bytes become 104 enciphered ones.
    const auto before = RecordData(original), after = RecordData(second);
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(before[i].first, after[i].first) << i;
      if (c.first == c.next) EXPECT_EQ(before[i].second, after[i].second) << i;
      else EXPECT_NE(before[i].second, after[i].second) << i;
    }
    // A failed save leaves an existing target alone, so an archive from this case would spoil the
    // check of a later refused one.
    std::remove(second.c_str());
  }
}

// A save that carries records fails as a load does: the reason, the record, and
// the source archive named as the file (never the target, which stays unwritten).
TEST_F(ArchiveRoundTrip, CarriedRecordFailuresNameTheSourceArchiveAndTheRecord) {
  struct Case {
    const char* label;
    std::string code;                                               // the source archive's
    // Runs between the load and the second save, with the source archive's path and the loaded
    // document.
    std::function<void(const std::string& source, CUAData& loaded)> change;  // after the load
    std::string_view reason;
    int systemError;
    bool namesSource;
  };
  const Case cases[] = {
      {"source archive deleted", "", [](const std::string& source, CUAData&) { std::remove(source.c_str()); },
       archive_reason::kCannotOpen, ENOENT, true},
      {"source archive replaced by another",
       "",
       [this](const std::string&, CUAData&) {
         // Saved under the same name as the first archive, so the path is still valid but the
         // remembered offsets and names no longer match what is there.
         CUAData other;
         Build(other, {{{"zz.txt", "another archive, other names and offsets"}}});
         Save(other, "first.cra");
       },
       archive_reason::kSourceChanged, 0, true},
      {"source opened without its code", "k",
       [](const std::string&, CUAData& loaded) { loaded.sourceArchiveCode.Clear(); }, archive_reason::kCodeNeeded, 0,
       true},
      {"no source archive", "", [](const std::string&, CUAData& loaded) { loaded.sourceArchivePath.clear(); },
       archive_reason::kNoSourceArchive, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CUAData first;
    Build(first, {{{"a.txt", "carried one"}, {"b.bin", Mixed(5000)}}});
    const std::string source = Save(first, "first.cra", c.code);
    CUAData loaded;
    test::ScopedTempDir unpacked;
    ASSERT_EQ(Load(source, unpacked.path(), loaded, c.code), 1);
    c.change(source, loaded);
    const std::string target = out_ / "again.cra";
    // Clears what earlier cases left, so the details read below belong to this save.
    ResetFailureDetail();
    EXPECT_EQ(SaveArchive(target.c_str(), loaded, 0, "", 0), 0);
    EXPECT_FALSE(test::ReadFileBytes(target));
    const FailureDetail& d = LastFailureDetail();
    EXPECT_NE(d.reason.find(c.reason), std::string::npos) << d.reason;
    EXPECT_EQ(d.path, c.namesSource ? source : "");
    EXPECT_EQ(d.systemError, c.systemError);
    // Records are taken in order, so the first attachment is the one named, whatever the cause.
    EXPECT_EQ(d.item, "a.txt");
    EXPECT_EQ(d.itemProblem, ItemProblem::kRecordNotSound);
    // The other two causes concern the archive as a whole, so no record position is checked for
    // them. The field counts from 0 while the text counts from 1, hence record 0 and "record 1".
    if (c.reason != archive_reason::kCannotOpen && c.reason != archive_reason::kNoSourceArchive) {
      EXPECT_EQ(d.record, 0);
      EXPECT_EQ(d.reason.rfind("record 1 at offset ", 0), 0u) << d.reason;
    }
    std::remove(source.c_str());
  }
  EXPECT_TRUE(messages_.empty());
}

// Every carried record is read once: copied, and checked on the way (small ones
// on worker threads, one larger than the read-ahead window as it streams), so
// that a record damaged after the load fails the save and names itself.
TEST_F(ArchiveRoundTrip, CarriedRecordsAreCheckedAsTheyAreCopied) {
  std::vector<Attached> attached;
  // The sizes run from 3000 to 6783 bytes, so all forty stay small while still differing from one
  // another.
  for (int i = 0; i < 40; ++i) attached.push_back({"s" + std::to_string(i), Mixed(3000 + 97 * i, i)});
  // Much of the content is noise that hardly compresses, so the size has to exceed the window by a
  // good margin.
  attached.push_back({"big.bin", Mixed(kCarryWindowBytes + 300000, 99)});
  struct Case {
    const char* label;
    std::string damaged;  // the record whose data is changed after the load; none: all sound
    std::string first, next;
    unsigned threads;
  };
  const Case cases[] = {
      {"sound, copied as they are", "", "", "", 8},
      {"sound, re-keyed on one thread", "", "k", "n", 1},
      {"sound, re-keyed on eight", "", "k", "n", 8},
      {"sound, enciphered", "", "", "n", 8},
      {"sound, deciphered", "", "k", "", 8},
      {"a small record, copied as it is", "s17", "", "", 8},
      {"a small record on one thread", "s3", "", "", 1},
      {"a small record under the same code", "s17", "k", "k", 8},
      {"a small record, re-keyed", "s39", "k", "n", 8},
      {"the large record, copied as it is", "big.bin", "", "", 8},
      {"the large record under the same code", "big.bin", "k", "k", 8},
      {"the large record, re-keyed", "big.bin", "k", "n", 8},
      {"the large record, enciphered", "big.bin", "", "n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SetArchiveThreadCount(c.threads);
    CUAData first;
    Build(first, {attached});
    const std::string source = Save(first, "first.cra", c.first);
    CUAData loaded;
    test::ScopedTempDir unpacked;
    ASSERT_EQ(Load(source, unpacked.path(), loaded, c.first), 1);
    // Done after the load, which checks records itself and would refuse the archive if it were
    // damaged earlier.
    const int damagedRecord = c.damaged.empty() ? -1 : Damage(source, {c.damaged}, c.damaged);
    if (!c.damaged.empty()) {
      ASSERT_GE(damagedRecord, 0);
    }
    const std::string target = out_ / "second.cra";
    ResetFailureDetail();
    ArchiveFailure failure;
    const int saved = SaveArchive(target.c_str(), loaded, c.next.empty() ? 0 : 1, c.next.c_str(),
                                  static_cast<int>(c.next.size()), &failure);
    SetArchiveThreadCount(0);
    EXPECT_TRUE(LtFiles().empty());
    if (c.damaged.empty()) {
      ASSERT_EQ(saved, 1) << LastFailureDetail().reason;
      CUAData reloaded;
      test::ScopedTempDir again;
      ASSERT_EQ(Load(target, again.path(), reloaded, c.next), 1);
      for (const Attached& a : attached) EXPECT_EQ(test::ReadFileBytes(again / a.name), a.bytes) << a.name;
    } else {
      EXPECT_EQ(saved, 0);
      EXPECT_FALSE(test::ReadFileBytes(target));
      // The reason is the same with a code: a changed enciphered byte still deciphers to
      // something, and it is the gzip stream that then fails its check.
      EXPECT_EQ(failure.reason, archive_reason::kBadGzip);
      EXPECT_EQ(failure.record, damagedRecord);
      const FailureDetail& d = LastFailureDetail();
      EXPECT_EQ(d.path, source);
      EXPECT_EQ(d.item, c.damaged);
      EXPECT_EQ(d.itemProblem, ItemProblem::kRecordNotSound);
    }
    std::remove(target.c_str());
    std::remove(source.c_str());
  }
  EXPECT_TRUE(messages_.empty());
}

// A check restores small records on worker threads: the first damaged record in
// the archive's order is the one told, however the threads ran, and every sound
// record before it restored to its size.
TEST_F(ArchiveRoundTrip, ACheckTellsTheFirstDamagedRecord) {
  std::vector<Attached> attached;
  for (int i = 0; i < 60; ++i) {
    attached.push_back({"s" + std::to_string(i), Mixed(2000 + 131 * i, i)});
    // The large record goes between the small ones, after s29. It has index 30, and from there on
    // a small record's index is one above its number: s51 is at 52.
    if (i == 29) attached.push_back({"big.bin", Mixed(kCarryWindowBytes + 5000, 3)});
  }
  struct Case {
    const char* label;
    std::vector<std::string> damaged;
    std::string told;  // empty: all sound
    std::string code;
  };
  const Case cases[] = {
      {"all sound", {}, "", ""},
      {"all sound, with a code", {}, "", "k"},
      {"two damaged", {"s51", "s7"}, "s7", ""},
      {"two damaged, with a code", {"s58", "s12"}, "s12", "k"},
      {"the large one and a later small one", {"s59", "big.bin"}, "big.bin", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CUAData first;
    Build(first, {attached});
    const std::string source = Save(first, "checked.cra", c.code);
    const int told = Damage(source, c.damaged, c.told);
    for (const unsigned threads : {1u, 8u}) {
      SetArchiveThreadCount(threads);
      std::optional<ArchiveLoad> load = ArchiveLoad::Open(source.c_str());
      ASSERT_TRUE(load);
      CUAData document;
      // The document must be taken over first, because the check fills in the index entries that
      // it holds.
      ASSERT_EQ(load->AdoptDocument(document), 1);
      ArchiveFailure failure;
      const int sound = load->VerifyAttachments(document, c.code.c_str(), static_cast<int>(c.code.size()), &failure);
      SetArchiveThreadCount(0);
      EXPECT_EQ(sound, c.told.empty() ? 1 : 0) << threads;
      if (c.told.empty()) {
        for (std::size_t i = 0; i < attached.size(); ++i)
          EXPECT_EQ(document.archiveEntries[i].restoredSize, static_cast<std::int64_t>(attached[i].bytes.size())) << i;
      } else {
        EXPECT_EQ(failure.reason, archive_reason::kBadGzip) << threads;
        EXPECT_EQ(failure.record, told) << threads;
      }
    }
    std::remove(source.c_str());
  }
}

TEST_F(ArchiveRoundTrip, RefusedSavesLeaveNoFile) {
  // |change| spoils a document that would otherwise save, so each refusal has a single cause.
  struct Case {
    const char* label;
    std::function<void(CUAData&)> change;
    int encrypt;
    std::string code;
  };
  const Case cases[] = {
      {"remote location", [](CUAData& d) { d.localLocation = 0; }, 0, ""},
      {"missing source file", [](CUAData& d) { d.tasks[0]->attachments[0]->sourcePath += ".gone"; }, 0, ""},
      {"empty source path", [](CUAData& d) { d.tasks[0]->attachments[0]->sourcePath.clear(); }, 0, ""},
      {"name with a slash", [](CUAData& d) { d.tasks[0]->attachments[0]->name = "sub/a.txt"; }, 0, ""},
      {"name with a backslash", [](CUAData& d) { d.tasks[0]->attachments[0]->name = "..\\a.txt"; }, 0, ""},
      {"name with a drive", [](CUAData& d) { d.tasks[0]->attachments[0]->name = "C:a.txt"; }, 0, ""},
      {"encrypt without a code", [](CUAData&) {}, 1, ""},
      {"65 tasks", [](CUAData& d) { while (d.tasks.size() < 65) d.tasks.push_back(d.tasks[0]); }, 0, ""},
  };
  for (const Case& c : cases) {
    CUAData document;
    // The source file is written under a good name before the change, so the bad attachment names
    // below are refused for the name itself and not for a missing file.
    Build(document, {{{"a.txt", "payload"}}});
    c.change(document);
    const std::string target = out_ / "refused.cra";
    EXPECT_EQ(SaveArchive(target.c_str(), document, c.encrypt, c.code.c_str(), static_cast<int>(c.code.size())), 0)
        << c.label;
    EXPECT_TRUE(test::ListFolder(out_.path()).empty()) << c.label;
    EXPECT_TRUE(LtFiles().empty()) << c.label;
  }
  // These refusals are told through the return value, without a message to the user; the document
  // without tasks is handled otherwise.
  EXPECT_TRUE(messages_.empty());
}

TEST_F(ArchiveRoundTrip, FailedSaveLeavesTheOldArchive) {
  const std::string target = out_ / "keep.cra";
  ASSERT_TRUE(test::WriteFileBytes(target, "old archive"));
  CUAData document;
  Build(document, {{{"a.txt", "payload"}}});
  // The path exists, so a test for existence alone would let it through; the save has to fail
  // without having touched the target.
  document.tasks[0]->attachments[0]->sourcePath = files_.path();  // a folder, not a file
  EXPECT_EQ(SaveArchive(target.c_str(), document, 0, "", 0), 0);
  EXPECT_EQ(test::ReadFileBytes(target), "old archive");
  EXPECT_EQ(test::ListFolder(out_.path()), std::vector<std::string>{"keep.cra"});
}

TEST_F(ArchiveRoundTrip, WriterErrorIsShownAndNothingWritten) {
  CUAData document;  // no task: the writer refuses it
  const std::string target = out_ / "none.cra";
  EXPECT_EQ(SaveArchive(target.c_str(), document, 0, "", 0), 0);
  // Comparing the whole list shows that the message came exactly once.
  EXPECT_EQ(messages_, std::vector<std::string>{CUAException::MessageFor(ua_error::kNoTask)});
  EXPECT_TRUE(test::ListFolder(out_.path()).empty());
  EXPECT_TRUE(LtFiles().empty());
}

// A progress hook that asks to stop once |stopAfter| reports have come.
int g_reports = 0;
int g_stopAfter = 0;
int CountingProgress(long long done, long long total, void*) {
  EXPECT_LE(done, total);
  // The count goes up before the comparison: with a limit of 1 the first report already stops the
  // work, with 4 three reports pass and the fourth stops it.
  return ++g_reports < g_stopAfter ? 1 : 0;
}

TEST_F(ArchiveRoundTrip, CancelledOperationsLeaveNothing) {
  CUAData document;
  // The files are large enough that the work is still under way at the fourth report.
  Build(document, {{{"a.bin", Mixed(3 << 20)}, {"b.bin", Mixed(3 << 20, 5)}}});
  // Saved before the hook goes in, so there is a complete archive for the cancelled loads to read.
  const std::string archive = Save(document, "full.cra");
  InstallProgressHook(CountingProgress, nullptr);
  for (const int stopAfter : {1, 2, 4}) {
    SCOPED_TRACE(stopAfter);
    g_reports = 0;
    g_stopAfter = stopAfter;
    messages_.clear();
    const std::string target = out_ / "cancelled.cra";
    EXPECT_EQ(SaveArchive(target.c_str(), document, 1, "key", 3), 0);
    EXPECT_FALSE(test::ReadFileBytes(target));
    EXPECT_EQ(messages_, std::vector<std::string>{CUAException::MessageFor(ua_error::kUserCancelled)});

    // The counter starts again for the load, while the limit stays as set for this round.
    g_reports = 0;
    messages_.clear();
    test::ScopedTempDir folder;
    CUAData loaded;
    EXPECT_EQ(Load(archive, folder.path(), loaded), 0);
    EXPECT_TRUE(test::ListFolder(folder.path()).empty());
    EXPECT_EQ(messages_, std::vector<std::string>{CUAException::MessageFor(ua_error::kUserCancelled)});
  }
  EXPECT_TRUE(LtFiles().empty());
  // A limit out of reach lets the load run to its end with the hook in place, which shows that the
  // earlier failures came from the hook's answer.
  g_stopAfter = 1000000;
  g_reports = 0;
  test::ScopedTempDir folder;
  CUAData loaded;
  EXPECT_EQ(Load(archive, folder.path(), loaded), 1);
  EXPECT_GT(g_reports, 2);
}

// A load refuses a record that restores to another size than the document
// records, so a save records each new attachment's true size where the caller
// recorded a wrong one (0, nothing recorded, stays 0).
TEST_F(ArchiveRoundTrip, SavedSizesAreTheFilesSoTheArchiveLoadsAgain) {
  CUAData document;
  Build(document, {{{"a.txt", "fifteen bytes.\n"}, {"b.txt", "unrecorded"}}});
  // Build recorded the true sizes, 15 and 10; they are replaced by a wrong one and by 0.
  document.tasks[0]->attachments[0]->size = 1;
  document.tasks[0]->attachments[1]->size = 0;
  const std::string archive = Save(document, "sizes.cra");
  // The correction is made in the caller's document, not just in the archive.
  EXPECT_EQ(document.tasks[0]->attachments[0]->size, 15);
  EXPECT_EQ(document.tasks[0]->attachments[1]->size, 0);
  CUAData loaded;
  test::ScopedTempDir folder;
  ASSERT_EQ(Load(archive, folder.path(), loaded), 1);
  EXPECT_EQ(loaded.tasks.at(0)->attachments.at(0)->size, 15);
  EXPECT_EQ(test::ReadFileBytes(folder / "a.txt"), "fifteen bytes.\n");
}

}  // namespace
}  // namespace ltc
