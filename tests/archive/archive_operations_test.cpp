// Operations 17 (save kinds other than 1) and 19 through the bound table.
#include <string>

#include "archive_bytes.h"
#include "library_fixture.h"

namespace ltc::test {
namespace {

// Builds a small object tree through the operation table, saves it as an archive or a plain Cairn
// and loads it back. Objects are created first and then linked to their parents by id, so a test
// needs only the document's id to save the whole tree.
class ArchiveOperations : public LibraryTest {
 protected:
  // One task with one attachment source and one attached file.
  int BuildDocument(const std::string& attachmentPath) {
    const int document = Create(LTC_KIND_DOCUMENT);
    const int task = Create(LTC_KIND_TASK), source = Create(LTC_KIND_SOURCE);
    const int list = Create(LTC_KIND_FILE_LIST), file = Create(LTC_KIND_FILE);
    const int attachment = Create(LTC_KIND_ATTACHMENT);
    EXPECT_EQ(ops.SetTextProperty(handle, document, LTC_PROP_NAME, "doc"), 1);
    EXPECT_EQ(ops.SetTextProperty(handle, task, LTC_PROP_NAME, "task"), 1);
    EXPECT_EQ(ops.SetTextProperty(handle, task, LTC_PROP_DESTINATION_FOLDER, "down"), 1);
    EXPECT_EQ(ops.SetTextProperty(handle, source, LTC_PROP_NAME, "attached"), 1);
    EXPECT_EQ(ops.SetIntProperty(handle, source, LTC_PROP_PROTOCOL, LTC_CODE_ATTACHMENT), 1);
    EXPECT_EQ(ops.SetTextProperty(handle, list, LTC_PROP_NAME, "list"), 1);
    EXPECT_EQ(ops.SetTextProperty(handle, file, LTC_PROP_FILE_NAME, "payload.txt"), 1);
    // The attachment's name equals the file name set above, while the tests let its source path
    // end in payload-source. A load that yields payload.txt therefore took the name from here and
    // not from the path.
    EXPECT_EQ(ops.SetTextProperty(handle, attachment, LTC_PROP_NAME, "payload.txt"), 1);
    EXPECT_EQ(ops.SetTextProperty(handle, attachment, LTC_PROP_SOURCE_PATH, attachmentPath.c_str()), 1);
    EXPECT_EQ(ops.SetIntProperty(handle, list, LTC_PROP_FILES, file), 1);
    EXPECT_EQ(ops.SetIntProperty(handle, source, LTC_PROP_FILE_LISTS, list), 1);
    EXPECT_EQ(ops.SetIntProperty(handle, task, LTC_PROP_SOURCES, source), 1);
    EXPECT_EQ(ops.SetIntProperty(handle, task, LTC_PROP_ATTACHMENTS, attachment), 1);
    EXPECT_EQ(ops.SetIntProperty(handle, document, LTC_PROP_TASK_LIST, task), 1);
    return document;
  }

  ScopedTempDir dir_;
};

TEST_F(ArchiveOperations, EverySaveKindButOneWritesAnArchiveThatLoadsBack) {
  const std::string payload = dir_ / "payload-source";
  ASSERT_TRUE(WriteFileBytes(payload, "attached bytes\n"));
  for (const int kind : {0, 2, 3}) {
    SCOPED_TRACE(kind);
    // Drops what the round before loaded, so each save kind starts from an empty library.
    ops.ClearDocument(handle);
    const int document = BuildDocument(payload);
    ASSERT_EQ(ops.SetTextProperty(handle, document, LTC_PROP_ENCRYPTION_CODE, "code"), 1);
    const std::string archive = dir_ / ("saved" + std::to_string(kind) + ".cra");
    ASSERT_EQ(ops.SaveDocument(handle, document, archive.c_str(), kind), 1);
    // An unreadable archive becomes an empty string here and fails the size check below.
    const std::string bytes = ReadFileBytes(archive).value_or("");
    ASSERT_GT(bytes.size(), 40u);
    EXPECT_EQ(bytes.substr(0, 4), "CRAR");

    // The code set before the load is its key.
    ASSERT_EQ(ops.SetTextProperty(handle, document, LTC_PROP_ENCRYPTION_CODE, "code"), 1);
    ScopedTempDir folder;
    ASSERT_EQ(ops.LoadArchive(handle, archive.c_str(), folder.path().c_str()), 1);
    EXPECT_EQ(ReadFileBytes(folder / "payload.txt"), "attached bytes\n");
    // The id is looked up at the top level (parent -1) instead of reusing |document|, which was
    // given out before the load.
    const int loaded = ops.GetChildId(handle, -1, LTC_KIND_DOCUMENT, 0);
    EXPECT_EQ(ops.GetChildCount(handle, loaded, LTC_KIND_TASK), 1);
    EXPECT_EQ(Text(ops.GetChildId(handle, loaded, LTC_KIND_TASK, 0), LTC_PROP_NAME), "task");
  }
}

TEST_F(ArchiveOperations, PlainLoadAfterAnArchiveLoadCarriesNothing) {
  const std::string payload = dir_ / "payload-source";
  ASSERT_TRUE(WriteFileBytes(payload, "attached bytes\n"));
  const std::string archive = dir_ / "a.cra", plain = dir_ / "a.cr";
  ASSERT_EQ(ops.SaveDocument(handle, BuildDocument(payload), archive.c_str(), 2), 1);
  ScopedTempDir folder;
  ASSERT_EQ(ops.LoadArchive(handle, archive.c_str(), folder.path().c_str()), 1);
  // The loaded document, written as a plain Cairn, names its attachment.
  ASSERT_EQ(ops.SaveDocument(handle, ops.GetChildId(handle, -1, LTC_KIND_DOCUMENT, 0), plain.c_str(), 1), 1);
  // Shows that the plain file does refer to the attachment, so the refusals below concern a
  // reference with no data behind it and not a document without one.
  EXPECT_NE(ReadFileBytes(plain).value_or("").find("payload.txt"), std::string::npos);
  // A plain Cairn carries no attachment: loading it must not point into the archive loaded before.
  EXPECT_EQ(ops.LoadDocument(handle, plain.c_str()), 0);
  // A library that never loaded an archive gives the answer to expect for this file. The handle
  // used above must agree with it, or it still held the archive's attachments.
  LTCHandle fresh = ops.CreateLibrary();
  EXPECT_EQ(ops.LoadDocument(fresh, plain.c_str()), 0);
  ops.DestroyLibrary(fresh);
}

TEST_F(ArchiveOperations, LoadWithoutTheCodeFails) {
  const std::string payload = dir_ / "payload-source";
  ASSERT_TRUE(WriteFileBytes(payload, "secret bytes"));
  const int document = BuildDocument(payload);
  ASSERT_EQ(ops.SetTextProperty(handle, document, LTC_PROP_ENCRYPTION_CODE, "code"), 1);
  const std::string archive = dir_ / "coded.cra";
  ASSERT_EQ(ops.SaveDocument(handle, document, archive.c_str(), 2), 1);
  ops.ClearDocument(handle);  // drops the code
  // Puts a known text in the last-error record, so that the comparison at the end can tell an
  // untouched record from a rewritten one.
  MarkLastError();
  ScopedTempDir folder;
  EXPECT_EQ(ops.LoadArchive(handle, archive.c_str(), folder.path().c_str()), 0);
  EXPECT_TRUE(ListFolder(folder.path()).empty());
  EXPECT_EQ(LastError(), Marker()) << "archive failures leave the last-error text alone";
}

TEST_F(ArchiveOperations, SaveOfANonDocumentRaisesFive) {
  const std::string payload = dir_ / "payload-source";
  ASSERT_TRUE(WriteFileBytes(payload, "x"));
  BuildDocument(payload);
  const std::string archive = dir_ / "task.cra";
  // BuildDocument creates the document first and the task next, so the task's id is the document's
  // plus one as long as ids are handed out in sequence.
  const int task = ops.GetChildId(handle, -1, LTC_KIND_DOCUMENT, 0) + 1;
  EXPECT_EQ(ops.SaveDocument(handle, task, archive.c_str(), 2), 0);
  // Sjis turns the UTF-8 literal into Shift_JIS, the encoding in which the last-error text is
  // compared.
  EXPECT_EQ(LastError(), Sjis("保存タイプが正しくありません"));
  EXPECT_FALSE(ReadFileBytes(archive));
}

}  // namespace
}  // namespace ltc::test
