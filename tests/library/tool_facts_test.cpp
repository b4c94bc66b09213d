// The facts for tools in the public header: record heads, the archive's document
// without unpacking, record checks, and the fields no property reads back.
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "library_fixture.h"

namespace ltc::test {
namespace {

// SaveArchive builds a complete document and writes it in both formats, Records lists the heads of
// the archive's records, and LeftTemporaryFiles shows what a call left behind. The tests then read
// or damage the saved files directly.
class ToolFacts : public LibraryTest {
 protected:
  // One task whose attachment source carries |payload|; saved as an archive (with |code|) and as a .cr.
  void SaveArchive(const std::string& payload, const char* code) {
    // A failed ASSERT leaves this helper but not the test that called it, so the test goes on with
    // whatever was written so far.
    ASSERT_TRUE(WriteFileBytes(dir / "payload", payload));
    // Restarting the ids lets one test save several times, and gives the document 3 and the task 4
    // on each run.
    ops.ClearDocument(handle);
    const int document = Create(LTC_KIND_DOCUMENT), task = Create(LTC_KIND_TASK);
    const int source = Create(LTC_KIND_SOURCE), list = Create(LTC_KIND_FILE_LIST), file = Create(LTC_KIND_FILE);
    const int attachment = Create(LTC_KIND_ATTACHMENT), browse = Create(LTC_KIND_BROWSE);
    ops.SetTextProperty(handle, task, LTC_PROP_DESTINATION_FOLDER, "down");
    ops.SetIntProperty(handle, source, LTC_PROP_PROTOCOL, LTC_CODE_ATTACHMENT);
    ops.SetIntProperty(handle, list, LTC_PROP_METHOD, LTC_CODE_MGET);
    ops.SetIntProperty(handle, list, LTC_PROP_TRANSFER_MODE, LTC_CODE_BINARY);
    // The file entry and the attachment carry the same name, p.txt, which is also the name
    // expected in the archive record.
    ops.SetTextProperty(handle, file, LTC_PROP_FILE_NAME, "p.txt");
    ops.SetIntProperty(handle, file, LTC_PROP_UNCOMPRESS, LTC_CODE_UNCOMPRESS_ZIP);
    ops.SetTextProperty(handle, attachment, LTC_PROP_NAME, "p.txt");
    ops.SetTextProperty(handle, attachment, LTC_PROP_SOURCE_PATH, (dir / "payload").c_str());
    // Deliberately not the payload's size, so a later test can see that saving replaces it.
    ops.SetIntProperty(handle, attachment, LTC_PROP_ATTACHMENT_SIZE, 77);
    ops.SetTextProperty(handle, browse, LTC_PROP_BROWSE_TITLE, "home");
    ops.SetIntProperty(handle, browse, LTC_PROP_BROWSE_FAVORITE, 1);
    // The links form the chain document, task, source, file list, file, with the attachment
    // hanging from the task and the browse entry from the document.
    ops.SetIntProperty(handle, list, LTC_PROP_FILES, file);
    ops.SetIntProperty(handle, source, LTC_PROP_FILE_LISTS, list);
    ops.SetIntProperty(handle, task, LTC_PROP_SOURCES, source);
    ops.SetIntProperty(handle, task, LTC_PROP_ATTACHMENTS, attachment);
    ops.SetIntProperty(handle, document, LTC_PROP_TASK_LIST, task);
    ops.SetIntProperty(handle, document, LTC_PROP_BROWSE_LIST, browse);
    // A null code leaves the document without one, which gives a plain archive.
    if (code) {
      ASSERT_EQ(ops.SetTextProperty(handle, document, LTC_PROP_ENCRYPTION_CODE, code), 1);
    }
    ASSERT_EQ(ops.SaveDocument(handle, document, archive.c_str(), 2), 1);
    ASSERT_EQ(ops.SaveDocument(handle, document, plain.c_str(), 1), 1);
  }

  // The callback is a plain function pointer, so the lambda captures nothing and reaches the
  // vector through the context argument. The result code goes out through the pointer and the
  // records come back by value.
  std::vector<LTCArchiveRecord> Records(int* result) {
    std::vector<LTCArchiveRecord> records;
    *result = ReadArchiveRecords(
        archive.c_str(),
        [](const LTCArchiveRecord* r, void* context) {
          LTCArchiveRecord kept = *r;
          EXPECT_STREQ(r->name, "p.txt");
          // The kept copy drops its name pointer after checking it, so no test relies on that text
          // once the callback has returned.
          kept.name = nullptr;
          static_cast<std::vector<LTCArchiveRecord>*>(context)->push_back(kept);
        },
        &records);
    return records;
  }

  // The library's temporary files left in the temporary folder (which also holds |dir|).
  std::vector<std::string> LeftTemporaryFiles() const {
    // The fixture's own folder lies in the same place, so entries are picked by the prefix LT
    // instead of expecting the folder to be empty.
    std::vector<std::string> left;
    for (const std::string& name : user.TempEntries())
      if (name.starts_with("LT")) left.push_back(name);
    return left;
  }

  // Must stay above the two paths, whose initialisers use it; members are initialised in the order
  // they are declared.
  ScopedTempDir dir;
  const std::string archive = dir / "a.cra";
  const std::string plain = dir / "a.cr";
};

TEST_F(ToolFacts, RecordHeadsOfPlainAndEncryptedArchives) {
  const std::string payload(3000, 'x');
  // The cast gives both list elements the type const char*; a bare nullptr would keep the list
  // type from being deduced.
  for (const char* code : {static_cast<const char*>(nullptr), "key"}) {
    SCOPED_TRACE(code ? "encrypted" : "plain");
    SaveArchive(payload, code);
    int result = 0;
    const std::vector<LTCArchiveRecord> records = Records(&result);
    ASSERT_EQ(result, LTC_ARCHIVE_READ);
    ASSERT_EQ(records.size(), 1u);
    const LTCArchiveRecord& r = records[0];
    EXPECT_EQ(r.compressed, 1);
    EXPECT_EQ(r.encrypted, code ? 1 : 0);
    // A record takes 14 bytes more than its stored data.
    EXPECT_EQ(r.recordSize, 14 + static_cast<long long>(r.storedLength));
    // Encrypted data is rounded up to whole blocks of 8 bytes: 21 becomes (21 + 7) / 8 * 8 = 24,
    // and 24 stays 24, with no extra block added.
    EXPECT_EQ(r.storedLength, code ? (r.plainLength + 7) / 8 * 8 : r.plainLength);
    // The heads are read without a code, so the restored length of an encrypted record is unknown
    // and given as -1.
    EXPECT_EQ(r.restoredLength, code ? -1 : 3000);
    EXPECT_LT(r.plainLength, 3000u);
  }
}

// A readable file of the other format is told apart from a damaged archive, while a missing file
// counts as damaged. Cutting a single byte off the end is enough to be noticed.
TEST_F(ToolFacts, WhatIsNotAnArchiveAndWhatIsDamaged) {
  SaveArchive("bytes", nullptr);
  int result = 0;
  Records(&result);
  ASSERT_EQ(result, LTC_ARCHIVE_READ);
  EXPECT_EQ(ReadArchiveRecords(plain.c_str(), nullptr, nullptr), LTC_ARCHIVE_NOT_ARCHIVE);
  EXPECT_EQ(ReadArchiveRecords((dir / "missing").c_str(), nullptr, nullptr), LTC_ARCHIVE_DAMAGED);
  std::string bytes = ReadFileBytes(archive).value();
  bytes.pop_back();
  ASSERT_TRUE(WriteFileBytes(archive, bytes));
  EXPECT_EQ(ReadArchiveRecords(archive.c_str(), nullptr, nullptr), LTC_ARCHIVE_DAMAGED);
  EXPECT_EQ(LeftTemporaryFiles(), std::vector<std::string>{});
}

TEST(ToolFactsSniff, AnArchiveIsKnownByItsFirstFourBytes) {
  const struct {
    const char* label;
    std::string head;
    int result;
  } cases[] = {
      {"the magic alone", "CRAR", 1},
      {"the magic and more", std::string("CRAR\1\0\0\0", 8), 1},
      {"cut short", "CRA", 0},
      {"a plain document", "<?xml", 0},
      {"another letter case", "crar", 0},
      {"nothing", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(IsArchiveHead(c.head.data(), static_cast<int>(c.head.size())), c.result);
  }
  EXPECT_EQ(IsArchiveHead(nullptr, 4), 0);
  EXPECT_EQ(IsArchiveHead("CRAR", -1), 0);
}

TEST_F(ToolFacts, CodeTestAndCompleteCheckOfARecord) {
  SaveArchive(std::string(5000, 'y'), "key");
  int result = 0;
  const long long offset = Records(&result).at(0).offset;
  struct Case {
    const char* code;
    int test, verify;
  };
  for (const Case& c : {Case{"key", LTC_RECORD_SOUND, LTC_RECORD_SOUND},
                        Case{"kex", LTC_RECORD_CODE_WRONG, LTC_RECORD_CODE_WRONG},
                        Case{"", LTC_RECORD_CODE_NEEDED, LTC_RECORD_CODE_NEEDED}}) {
    SCOPED_TRACE(c.code);
    const int length = static_cast<int>(std::string(c.code).size());
    EXPECT_EQ(TestArchiveCode(archive.c_str(), offset, c.code, length), c.test);
    EXPECT_EQ(VerifyArchiveRecord(archive.c_str(), offset, c.code, length), c.verify);
    // Several records with one call: each as alone, a place where no record starts damaged.
    const long long offsets[] = {offset, offset + 1, offset};
    int results[3] = {};
    EXPECT_EQ(TestArchiveCodes(archive.c_str(), offsets, 3, c.code, length, results), 1);
    EXPECT_EQ(std::vector<int>(results, results + 3), (std::vector<int>{c.test, LTC_RECORD_DAMAGED, c.test}));
  }
  int none = 0;
  EXPECT_EQ(TestArchiveCodes(archive.c_str(), nullptr, 1, "key", 3, &none), 0);
  EXPECT_EQ(TestArchiveCodes((dir / "none.cra").c_str(), &offset, 1, "key", 3, &none), 1);
  EXPECT_EQ(none, LTC_RECORD_DAMAGED);
  // A byte of the data changed: the code still opens the first block, the check value fails.
  std::string bytes = ReadFileBytes(archive).value();
  bytes[bytes.size() - 20] ^= 1;
  ASSERT_TRUE(WriteFileBytes(archive, bytes));
  EXPECT_EQ(TestArchiveCode(archive.c_str(), offset, "key", 3), LTC_RECORD_SOUND);
  EXPECT_EQ(VerifyArchiveRecord(archive.c_str(), offset, "key", 3), LTC_RECORD_DAMAGED);
  EXPECT_EQ(VerifyArchiveRecord(archive.c_str(), offset + 1, "key", 3), LTC_RECORD_DAMAGED);
  EXPECT_EQ(LeftTemporaryFiles(), std::vector<std::string>{});
}

// The codes of a loaded archive are tested in the file its load holds open while
// the path names that file, and in whatever the path names once it is replaced.
TEST_F(ToolFacts, CodesOfTheLoadedArchive) {
  SaveArchive("carried", "other");
  int result = 0;
  const long long otherOffset = Records(&result).at(0).offset;
  const std::string other = dir / "other.cra";
  ASSERT_EQ(std::rename(archive.c_str(), other.c_str()), 0);
  SaveArchive("carried", "key");
  const long long offset = Records(&result).at(0).offset;
  ASSERT_EQ(LoadArchiveDocument(handle, archive.c_str()), 1);
  const auto test = [&](long long at, const char* code) {
    int results[2] = {-99, -99};
    const long long offsets[] = {at, at + 1};
    EXPECT_EQ(TestLoadedArchiveCodes(handle, archive.c_str(), offsets, 2, code, static_cast<int>(std::strlen(code)),
                                     results),
              1);
    EXPECT_EQ(results[1], LTC_RECORD_DAMAGED) << "no record starts there";
    return results[0];
  };
  struct Case {
    const char* label;
    std::function<void()> change;
    long long at;
    const char* code;
    int result;
  };
  const Case cases[] = {
      {"the loaded file, its code", [] {}, offset, "key", LTC_RECORD_SOUND},
      {"the loaded file, another code", [] {}, offset, "kex", LTC_RECORD_CODE_WRONG},
      {"no code", [] {}, offset, "", LTC_RECORD_CODE_NEEDED},
      {"replaced by another archive", [&] { ASSERT_EQ(std::rename(other.c_str(), archive.c_str()), 0); },
       otherOffset, "other", LTC_RECORD_SOUND},
      {"the replaced file's code", [] {}, otherOffset, "key", LTC_RECORD_CODE_WRONG},
      {"removed", [&] { ASSERT_EQ(std::remove(archive.c_str()), 0); }, otherOffset, "other", LTC_RECORD_DAMAGED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    c.change();
    EXPECT_EQ(test(c.at, c.code), c.result);
  }
  int none = 0;
  EXPECT_EQ(TestLoadedArchiveCodes(nullptr, archive.c_str(), &offset, 1, "key", 3, &none), 0);
  EXPECT_EQ(TestLoadedArchiveCodes(handle, archive.c_str(), nullptr, 1, "key", 3, &none), 0);
}

// The code a check asks for once the document is taken: what the source gave,
// and how often it was asked.
struct AskedCode {
  std::string code;
  bool gives = true;
  int asked = 0;
};
int GiveAskedCode(void* context, const char** code, int* codeLength) {
  auto& asked = *static_cast<AskedCode*>(context);
  ++asked.asked;
  *code = asked.code.c_str();
  *codeLength = static_cast<int>(asked.code.size());
  return asked.gives ? 1 : 0;
}

// A check that asks for the code reads the archive once: the code is asked for
// once the document is taken, never for a document the reader refuses, and a
// source that gives none ends the check with no failure detail.
TEST_F(ToolFacts, CheckAsksForTheCodeOnceTheDocumentIsTaken) {
  SaveArchive(std::string(5000, 'y'), "key");
  struct Case {
    const char* label;
    AskedCode source;
    int result;
    bool detail;  // a failure detail is left
  };
  for (Case c : {Case{"the code", {"key"}, LTC_RECORD_SOUND, false},
                 Case{"another code", {"kex"}, LTC_RECORD_CODE_WRONG, true},
                 Case{"no code", {""}, LTC_RECORD_CODE_NEEDED, true},
                 Case{"none given", {"key", false}, LTC_RECORD_CODE_NEEDED, false}}) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(CheckArchiveAsking(handle, archive.c_str(), GiveAskedCode, &c.source), c.result);
    EXPECT_EQ(c.source.asked, 1);
    LTCFailureDetail detail{};
    EXPECT_EQ(GetFailureDetail(&detail), c.detail ? 1 : 0);
    // Only a sound check leaves the document: its attachment is there to be read.
    LTCAttachmentFacts facts{};
    const int task = ops.GetChildId(handle, ops.GetChildId(handle, -1, LTC_KIND_DOCUMENT, 0), LTC_KIND_TASK, 0);
    EXPECT_EQ(task > 0 && GetAttachmentFacts(handle, task, 0, &facts) == 1, c.result == LTC_RECORD_SOUND);
  }
  // The document section refused: nothing is asked.
  std::string bytes = ReadFileBytes(archive).value();
  const std::size_t element = bytes.find("<task");
  ASSERT_NE(element, std::string::npos);
  bytes[element + 2] = 'u';
  ASSERT_TRUE(WriteFileBytes(archive, bytes));
  AskedCode source{"key"};
  EXPECT_EQ(CheckArchiveAsking(handle, archive.c_str(), GiveAskedCode, &source), LTC_RECORD_DAMAGED);
  EXPECT_EQ(source.asked, 0);
  EXPECT_EQ(LeftTemporaryFiles(), std::vector<std::string>{});
}

// The records and the document in one read: the records as ReadArchiveRecords
// gives them, the document as LoadArchiveDocument loads it; a file that is no
// sound archive leaves the handle's document as it was.
TEST_F(ToolFacts, RecordsAndDocumentInOneRead) {
  using Fields = std::tuple<std::string, long long, long long, int, int, unsigned, unsigned, long long>;
  const auto collect = [](const LTCArchiveRecord* r, void* context) {
    static_cast<std::vector<Fields>*>(context)->emplace_back(r->name, r->offset, r->recordSize, r->compressed,
                                                             r->encrypted, r->plainLength, r->storedLength,
                                                             r->restoredLength);
  };
  const std::string other = dir / "other.cra";
  const auto taskCount = [&] {
    return ops.GetChildCount(handle, ops.GetChildId(handle, -1, LTC_KIND_DOCUMENT, 0), LTC_KIND_TASK);
  };
  struct Case {
    const char* label;
    const char* code;
    std::function<void(std::string&)> change;  // of the archive's bytes
    const std::string* path;
    int result;
    bool visits, loads;
  };
  const auto cut = [](std::string& bytes) { bytes.pop_back(); };
  const auto refuse = [](std::string& bytes) { bytes[bytes.find("<task") + 2] = 'u'; };
  const std::string missing = dir / "missing";
  const Case cases[] = {
      {"a sound archive", nullptr, {}, &other, LTC_ARCHIVE_READ, true, true},
      {"an encrypted one", "key", {}, &other, LTC_ARCHIVE_READ, true, true},
      {"a plain Cairn", nullptr, {}, &plain, LTC_ARCHIVE_NOT_ARCHIVE, false, false},
      {"no file", nullptr, {}, &missing, LTC_ARCHIVE_DAMAGED, false, false},
      {"cut short", nullptr, cut, &other, LTC_ARCHIVE_DAMAGED, false, false},
      {"its document refused", nullptr, refuse, &other, LTC_ARCHIVE_DOCUMENT_REFUSED, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SaveArchive(std::string(3000, 'x'), c.code);
    std::string bytes = ReadFileBytes(archive).value();
    if (c.change) c.change(bytes);
    ASSERT_TRUE(WriteFileBytes(other, bytes));
    std::vector<Fields> expected, visited;
    const int read = ReadArchiveRecords(c.path->c_str(), collect, &expected);
    // The handle holds the saved document, with a second task.
    ASSERT_EQ(ops.SetIntProperty(handle, 3, LTC_PROP_TASK_LIST, Create(LTC_KIND_TASK)), 1);
    ASSERT_EQ(taskCount(), 2);
    EXPECT_EQ(LoadArchiveRecords(handle, c.path->c_str(), collect, &visited), c.result);
    EXPECT_EQ(read, c.result == LTC_ARCHIVE_DOCUMENT_REFUSED ? LTC_ARCHIVE_READ : c.result);
    EXPECT_EQ(visited, c.visits ? expected : std::vector<Fields>{});
    EXPECT_EQ(visited.size(), c.visits ? 1u : 0u);
    LTCAttachmentFacts attachment{};
    EXPECT_EQ(GetAttachmentFacts(handle, 4, 0, &attachment) == 1 && attachment.carried == 1, c.loads);
    LTCFailureDetail detail{};
    const bool failed = c.result == LTC_ARCHIVE_DAMAGED || c.result == LTC_ARCHIVE_DOCUMENT_REFUSED;
    EXPECT_EQ(GetFailureDetail(&detail), failed ? 1 : 0);
    if (c.loads) {
      EXPECT_EQ(taskCount(), 1) << "the loaded document replaced the handle's";
      // Its carried record saves from the archive it was loaded from.
      if (c.code) {
        ASSERT_EQ(SetCarriedCode(handle, c.code, static_cast<int>(std::strlen(c.code))), 1);
      }
      EXPECT_EQ(ops.SaveDocument(handle, 3, (dir / "again.cra").c_str(), 2), 1);
    } else if (c.result != LTC_ARCHIVE_DOCUMENT_REFUSED) {
      EXPECT_EQ(taskCount(), 2) << "the handle's document stayed";
    }
  }
  EXPECT_EQ(LoadArchiveRecords(nullptr, other.c_str(), nullptr, nullptr), LTC_ARCHIVE_DAMAGED);
  EXPECT_EQ(LeftTemporaryFiles(), std::vector<std::string>{});
}

// A document loaded on a trial handle becomes another handle's as if that one had
// loaded it: ids, carried records and source archive go with it; the target's old
// document goes, and the trial handle is left empty.
TEST_F(ToolFacts, MovedDocumentIsTheTargetsAsLoaded) {
  SaveArchive("carried", nullptr);
  const LTCHandle trial = ops.CreateLibrary();
  ASSERT_NE(trial, nullptr);
  ASSERT_EQ(LoadArchiveDocument(trial, archive.c_str()), 1);
  // The target's own document: the one just saved, with a second task.
  const int document = Create(LTC_KIND_DOCUMENT);
  ASSERT_EQ(ops.SetIntProperty(handle, document, LTC_PROP_TASK_LIST, Create(LTC_KIND_TASK)), 1);
  ASSERT_EQ(ops.GetChildCount(handle, document, LTC_KIND_TASK), 2);

  EXPECT_FALSE(ltclib::MoveDocument(nullptr, handle));
  EXPECT_FALSE(ltclib::MoveDocument(trial, nullptr));
  ASSERT_TRUE(ltclib::MoveDocument(trial, handle));
  EXPECT_EQ(ops.GetChildCount(handle, 3, LTC_KIND_TASK), 1) << "the target's old document went";
  LTCAttachmentFacts attachment{};
  ASSERT_EQ(GetAttachmentFacts(handle, 4, 0, &attachment), 1);
  EXPECT_STREQ(attachment.name, "p.txt");
  EXPECT_EQ(attachment.carried, 1) << "the record is carried from the archive the trial read";
  char text[64] = {};
  EXPECT_EQ(ReadTextProperty(handle, 8, LTC_PROP_BROWSE_TITLE, text, sizeof text), 1);
  EXPECT_STREQ(text, "home");
  EXPECT_EQ(ops.GetChildCount(trial, 3, LTC_KIND_TASK), 0) << "the trial handle is empty";
  EXPECT_EQ(GetAttachmentFacts(trial, 4, 0, &attachment), 0);
  // The moved document saves with its carried record, read from the source archive.
  const std::string again = dir / "again.cra";
  EXPECT_EQ(ops.SaveDocument(handle, 3, again.c_str(), 2), 1);
  ops.DestroyLibrary(trial);
}

TEST_F(ToolFacts, ArchiveDocumentWithoutUnpacking) {
  SaveArchive("carried", "key");
  int result = 0;
  const long long offset = Records(&result).at(0).offset;
  // The archive was saved with a code, yet its document loads without one being given.
  ASSERT_EQ(LoadArchiveDocument(handle, archive.c_str()), 1);
  EXPECT_EQ(ops.GetChildId(handle, -1, LTC_KIND_DOCUMENT, 0), 3);

  LTCDocumentFacts document{};
  ASSERT_EQ(GetDocumentFacts(handle, 3, &document), 1);
  EXPECT_EQ(document.encrypted, 1);
  EXPECT_EQ(GetDocumentFacts(handle, 4, &document), 0);  // the task

  LTCAttachmentFacts attachment{};
  // Attachments are addressed by the task's id and a position, not by an id of their own. That is
  // why the browse entry has id 8 after a load, though it was created as 9.
  ASSERT_EQ(GetAttachmentFacts(handle, 4, 0, &attachment), 1);
  EXPECT_STREQ(attachment.name, "p.txt");
  // The save recorded the file's own size in place of the 77 it was given.
  EXPECT_EQ(attachment.size, 7);
  EXPECT_EQ(attachment.carried, 1);
  // The same offset the record listing gave, so it can be passed on to the record checks.
  EXPECT_EQ(attachment.offset, offset);
  // Position 1 is past the single attachment, and id 3 is the document, which is not a task.
  EXPECT_EQ(GetAttachmentFacts(handle, 4, 1, &attachment), 0);
  EXPECT_EQ(GetAttachmentFacts(handle, 3, 0, &attachment), 0);

  // Fields that only the set operations reach: ids 5 source, 6 file list, 7 file, 8 browse entry.
  int value = 0;
  EXPECT_EQ(ops.GetIntProperty(handle, 6, LTC_PROP_METHOD, &value), 0);
  ASSERT_EQ(ReadIntProperty(handle, 6, LTC_PROP_METHOD, &value), 1);
  EXPECT_EQ(value, LTC_CODE_MGET);
  ASSERT_EQ(ReadIntProperty(handle, 6, LTC_PROP_TRANSFER_MODE, &value), 1);
  EXPECT_EQ(value, LTC_CODE_BINARY);
  ASSERT_EQ(ReadIntProperty(handle, 7, LTC_PROP_UNCOMPRESS, &value), 1);
  EXPECT_EQ(value, 1);  // the stored kind: zip
  ASSERT_EQ(ReadIntProperty(handle, 8, LTC_PROP_BROWSE_FAVORITE, &value), 1);
  EXPECT_EQ(value, 1);
  char text[64] = {};
  ASSERT_EQ(ReadTextProperty(handle, 8, LTC_PROP_BROWSE_TITLE, text, sizeof text), 1);
  EXPECT_STREQ(text, "home");
  // Readable ones still answer, unreadable ones do not, and nothing is recorded.
  ASSERT_EQ(ReadTextProperty(handle, 5, LTC_PROP_NAME, text, sizeof text), 1);
  // Unlike the operations in the table, these readers leave the last-error text alone when they
  // refuse an id or a property.
  MarkLastError();
  EXPECT_EQ(ReadIntProperty(handle, 999, LTC_PROP_METHOD, &value), 0);
  EXPECT_EQ(ReadTextProperty(handle, 7, LTC_PROP_BROWSE_TITLE, text, sizeof text), 0);
  EXPECT_EQ(LastError(), Marker());

  // Nothing was unpacked, and a plain .cr with no archive read has no attachments to find.
  EXPECT_EQ(ListFolder(dir.path()), (std::vector<std::string>{"a.cr", "a.cra", "payload"}));
  // The file exists and holds the same document, but loading it this way is refused because it is
  // not an archive.
  EXPECT_EQ(LoadArchiveDocument(handle, plain.c_str()), 0);
}

// Each field of a file's facts is what the property reads give for it: files
// made through the operations with every field set differently, and the same
// files saved and loaded back.
TEST_F(ToolFacts, FileFactsAreThePropertyReadsOfEachFile) {
  struct FileCase {
    const char* label;
    const char* name;
    const char* remote;
    const char* browseId;
    int mode, update, synchronize, uncompress;
    int time;  // -1: none set
  };
  const FileCase cases[] = {
      {"nothing set but a name", "a.txt", nullptr, nullptr, 0, 0, -1, 0, -1},
      {"every text and code", "b.dat", "/pub/b.dat", "b1", LTC_CODE_BINARY, LTC_CODE_UPDATE_FORCE, 1,
       LTC_CODE_UNCOMPRESS_ZIP, -1},
      {"ascii, up to date, a time", "c.txt", "c remote", nullptr, LTC_CODE_ASCII, LTC_CODE_UPDATE_UP2DATE, 0,
       LTC_CODE_UNCOMPRESS_NONE, 86400 * 365},
      {"if not there, synchronized", "d.bin", nullptr, "d", LTC_CODE_AUTO, LTC_CODE_UPDATE_IFNOTEXIST, 1, 0, 0},
  };
  ops.ClearDocument(handle);
  const int document = Create(LTC_KIND_DOCUMENT), task = Create(LTC_KIND_TASK);
  const int source = Create(LTC_KIND_SOURCE), list = Create(LTC_KIND_FILE_LIST);
  ops.SetTextProperty(handle, task, LTC_PROP_DESTINATION_FOLDER, "down");
  ops.SetIntProperty(handle, source, LTC_PROP_PROTOCOL, LTC_CODE_FTP);
  ops.SetTextProperty(handle, source, LTC_PROP_SERVER_NAME, "example.com");
  std::vector<int> made;
  for (const FileCase& c : cases) {
    const int file = Create(LTC_KIND_FILE);
    made.push_back(file);
    ops.SetTextProperty(handle, file, LTC_PROP_FILE_NAME, c.name);
    if (c.remote) ops.SetTextProperty(handle, file, LTC_PROP_REMOTE_NAME, c.remote);
    if (c.browseId) ops.SetTextProperty(handle, file, LTC_PROP_BROWSE_ID, c.browseId);
    if (c.mode) ops.SetIntProperty(handle, file, LTC_PROP_TRANSFER_MODE, c.mode);
    if (c.update) ops.SetIntProperty(handle, file, LTC_PROP_UPDATE_RULE, c.update);
    if (c.synchronize >= 0) ops.SetIntProperty(handle, file, LTC_PROP_SYNCHRONIZE, c.synchronize);
    if (c.uncompress) ops.SetIntProperty(handle, file, LTC_PROP_UNCOMPRESS, c.uncompress);
    if (c.time >= 0) ops.SetIntProperty(handle, file, LTC_PROP_FILE_TIME, c.time);
    ops.SetIntProperty(handle, list, LTC_PROP_FILES, file);
  }
  ops.SetIntProperty(handle, source, LTC_PROP_FILE_LISTS, list);
  ops.SetIntProperty(handle, task, LTC_PROP_SOURCES, source);
  ops.SetIntProperty(handle, document, LTC_PROP_TASK_LIST, task);

  // Made objects have ids of their own; loaded ones are found by their place.
  const auto expectReadsAlike = [&](int listId, const std::vector<int>& files, const char* when) {
    SCOPED_TRACE(when);
    ASSERT_EQ(files.size(), std::size(cases));
    for (int n = 0; n < static_cast<int>(std::size(cases)); ++n) {
      SCOPED_TRACE(cases[n].label);
      const int file = files[static_cast<std::size_t>(n)];
      LTCFileFacts facts{};
      ASSERT_EQ(GetFileFacts(handle, listId, n, &facts), 1);
      const auto text = [&](int property) {
        char buffer[LTC_READ_TEXT_BYTES + 1] = {};
        return ReadTextProperty(handle, file, property, buffer, LTC_READ_TEXT_BYTES) == 1 ? std::string(buffer)
                                                                                         : std::string("<none>");
      };
      const auto number = [&](int property) {
        int value = -1;
        return ReadIntProperty(handle, file, property, &value) == 1 ? std::optional<int>(value) : std::nullopt;
      };
      EXPECT_EQ(facts.name, text(LTC_PROP_FILE_NAME));
      EXPECT_EQ(facts.remoteName, text(LTC_PROP_REMOTE_NAME));
      EXPECT_EQ(facts.browseId, text(LTC_PROP_BROWSE_ID));
      EXPECT_EQ(facts.transferMode, number(LTC_PROP_TRANSFER_MODE));
      EXPECT_EQ(facts.updateRule, number(LTC_PROP_UPDATE_RULE));
      EXPECT_EQ(facts.synchronize, number(LTC_PROP_SYNCHRONIZE));
      EXPECT_EQ(facts.uncompress, number(LTC_PROP_UNCOMPRESS));
      EXPECT_EQ(facts.hasTime, number(LTC_PROP_HAS_TIME));
      const std::optional<int> time = number(LTC_PROP_FILE_TIME);
      EXPECT_EQ(facts.timeSet == 1, time.has_value());
      if (time) {
        EXPECT_EQ(facts.time, *time);
      }
      EXPECT_EQ(facts.timeSet == 1, cases[n].time >= 0);
    }
    LTCFileFacts none{};
    EXPECT_EQ(GetFileFacts(handle, listId, static_cast<int>(std::size(cases)), &none), 0);
    EXPECT_EQ(GetFileFacts(handle, listId, -1, &none), 0);
    EXPECT_EQ(GetFileFacts(handle, files.front(), 0, &none), 0);  // no list
    EXPECT_EQ(GetFileFacts(handle, listId, 0, nullptr), 0);
    EXPECT_EQ(GetFileFacts(nullptr, listId, 0, &none), 0);
  };
  expectReadsAlike(list, made, "made");
  ASSERT_EQ(ops.SaveDocument(handle, document, plain.c_str(), 1), 1);
  ASSERT_EQ(ops.LoadDocument(handle, plain.c_str()), 1);
  const int loadedDocument = ops.GetChildId(handle, -1, LTC_KIND_DOCUMENT, 0);
  const int loadedTask = ops.GetChildId(handle, loadedDocument, LTC_KIND_TASK, 0);
  const int loadedSource = ops.GetChildId(handle, loadedTask, LTC_KIND_SOURCE, 0);
  const int loadedList = ops.GetChildId(handle, loadedSource, LTC_KIND_FILE_LIST, 0);
  std::vector<int> loaded;
  for (int n = 0; n < static_cast<int>(std::size(cases)); ++n)
    loaded.push_back(ops.GetChildId(handle, loadedList, LTC_KIND_FILE, n));
  expectReadsAlike(loadedList, loaded, "loaded");
}

// Needs no library handle, so it runs without the fixture.
TEST(ToolFactsMessages, FormatMessageRows) {
  EXPECT_EQ(std::string(GetFormatMessageText(39)), Sjis("ケルンアーカイブのファイルが正しくありません"));
  EXPECT_EQ(std::string(GetFormatMessageText(100)), Sjis("エラーが生じました"));
}

}  // namespace
}  // namespace ltc::test
