/*
 * Exercises the library's C-style entry points through a table of function pointers, checking
 * return values, the ids given to objects and the last-error text. Objects are named by small
 * integers that index a table inside the library: a test creates them, sets properties on them,
 * links them by passing one id as the value of another's property, and reads the result back.
 * ClearDocument drops the created ids, so ids held across it must be created again. Tests that
 * care about the error text first put a marker there, so that an untouched text can be told from a
 * rewritten one.
 */
#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <cstring>

#include "library_fixture.h"

namespace ltc::test {
namespace {

const std::string kBadId = Sjis("IDが正しくありません");

// The table is filled with 0xAB bytes first, so a null in Reserved5 proves that BindOperations
// wrote it; an entry it skipped would still read 0xAB. The module pointer and the code go in with
// recognisable values and must come out the same.
TEST(BindOperationsTest, FillsEveryEntryButFiveAndLeavesModuleAndCode) {
  LTCOperationTable table;
  std::memset(&table, 0xAB, sizeof table);
  void* module = reinterpret_cast<void*>(0x1);
  int code = 77;
  ASSERT_EQ(BindOperations("LTCLIBPR.dll", &module, &table, &code), 1);
  EXPECT_EQ(module, reinterpret_cast<void*>(0x1));
  EXPECT_EQ(code, 77);
  EXPECT_EQ(table.Reserved5, nullptr);
  EXPECT_EQ(table.CreateLibrary, &CreateLibrary);
  EXPECT_EQ(table.ClearDocument, &ClearDocument);
  EXPECT_EQ(table.GetChildId, &GetChildId);
  EXPECT_EQ(table.NoOp, &NoOp);
  // Callers index this table by layout, so its size is pinned at compile time: 22 pointers, or 176
  // bytes where a pointer takes 8. Adding or removing an entry stops the build here.
  static_assert(sizeof(LTCOperationTable) == 22 * sizeof(void*));
}

TEST(VersionTest, OnlyTheExactTripleIsAccepted) {
  // The start values would add up to 90 if nothing were written; the expected 1, 0, 5 gives 100 +
  // 0 + 5 = 105.
  int major = 0, minor = 9, build = 0;
  GetLibraryVersion(&major, &minor, &build);
  EXPECT_EQ(major * 100 + minor * 10 + build, 105);
  struct Case { int major, minor, build, expected; };
  // Each refused case differs from 1.0.5 in one component, and the build is tried both above and
  // below, so a check for "at least" or "at most" would fail.
  for (const Case c : {Case{1, 0, 5, 1}, Case{1, 0, 6, 0}, Case{1, 1, 5, 0}, Case{2, 0, 5, 0}, Case{1, 0, 4, 0}})
    EXPECT_EQ(CheckLibraryVersion(c.major, c.minor, c.build), c.expected) << c.major << c.minor << c.build;
}

using OperationsTest = LibraryTest;

// A core file would hold the encryption code: the process is not dumpable while a library keeps one.
TEST_F(OperationsTest, NotDumpableWhileAnEncryptionCodeIsSet) {
  // The flag must start at 1, or the change to 0 and back could not be seen.
  if (prctl(PR_GET_DUMPABLE) != 1) GTEST_SKIP() << "not dumpable to begin with";
  const int doc = Create(LTC_KIND_DOCUMENT);
  ASSERT_EQ(ops.SetTextProperty(handle, doc, LTC_PROP_ENCRYPTION_CODE, "secret"), 1);
  EXPECT_EQ(prctl(PR_GET_DUMPABLE), 0);
  ASSERT_EQ(ops.ClearDocument(handle), 1);
  EXPECT_EQ(prctl(PR_GET_DUMPABLE), 1);

  // The flag belongs to the whole process, while codes belong to libraries. With two libraries
  // holding a code, destroying one must not switch dumping back on; that happens once the last
  // code is gone, here by setting an empty text. A new document id is created because
  // ClearDocument dropped the old one.
  ASSERT_EQ(ops.SetTextProperty(handle, Create(LTC_KIND_DOCUMENT), LTC_PROP_ENCRYPTION_CODE, "again"), 1);
  LTCHandle other = ops.CreateLibrary();
  ASSERT_EQ(ops.SetTextProperty(other, ops.CreateObject(other, LTC_KIND_DOCUMENT), LTC_PROP_ENCRYPTION_CODE, "x"), 1);
  ops.DestroyLibrary(other);
  EXPECT_EQ(prctl(PR_GET_DUMPABLE), 0) << "the first library still keeps its code";
  ASSERT_EQ(ops.SetTextProperty(handle, Create(LTC_KIND_DOCUMENT), LTC_PROP_ENCRYPTION_CODE, ""), 1);
  EXPECT_EQ(prctl(PR_GET_DUMPABLE), 1);
}

// Ids 0, 1 and 2 stand for store, account and proxy, and creating those kinds returns them. The
// first new object gets 3, so the loop's kind + 2 holds as long as the kinds run upwards from
// LTC_KIND_DOCUMENT without a gap.
TEST_F(OperationsTest, StandingObjectsAndIdsInCreationOrder) {
  EXPECT_EQ(Create(LTC_KIND_STORE), 0);
  EXPECT_EQ(Create(LTC_KIND_ACCOUNT), 1);
  EXPECT_EQ(Create(LTC_KIND_PROXY), 2);
  for (int kind = LTC_KIND_DOCUMENT; kind <= LTC_KIND_BROWSE; ++kind) EXPECT_EQ(Create(kind), kind + 2);
}

TEST_F(OperationsTest, UnknownKindsGiveMinusOneAndRecordNothing) {
  MarkLastError();
  for (int kind : {0, 8, 12, -1, 1000}) EXPECT_EQ(Create(kind), -1) << kind;
  EXPECT_EQ(LastError(), Marker());
  // A refused kind uses up no id: after five refusals the first real object still gets 3.
  EXPECT_EQ(Create(LTC_KIND_TASK), 3);
}

// A library has one document, and creating it again adds another id for it, so a name set through
// one id is read through the other.
TEST_F(OperationsTest, TwoDocumentIdsShareOneDocument) {
  const int a = Create(LTC_KIND_DOCUMENT), b = Create(LTC_KIND_DOCUMENT);
  ASSERT_NE(a, b);
  ASSERT_EQ(ops.SetTextProperty(handle, a, LTC_PROP_NAME, "one"), 1);
  EXPECT_EQ(Text(b, LTC_PROP_NAME), "one");
}

TEST_F(OperationsTest, ClearDocumentRestartsIdsAndKeepsTheName) {
  const int doc = Create(LTC_KIND_DOCUMENT);
  const int task = Create(LTC_KIND_TASK);
  Create(LTC_KIND_SOURCE);  // never linked
  ASSERT_EQ(ops.SetTextProperty(handle, doc, LTC_PROP_NAME, "kept"), 1);
  ASSERT_EQ(ops.SetIntProperty(handle, doc, LTC_PROP_TASK_LIST, task), 1);
  ASSERT_EQ(ops.SetTextProperty(handle, doc, LTC_PROP_ENCRYPTION_CODE, "secret"), 1);
  ASSERT_EQ(ops.GetChildCount(handle, doc, LTC_KIND_TASK), 1);

  EXPECT_EQ(ops.ClearDocument(handle), 1);
  // This has to come before the next Create, which hands out the number 3 again and would make the
  // old id valid once more.
  EXPECT_EQ(ops.GetChildCount(handle, doc, LTC_KIND_TASK), -1) << "the old id is gone";
  const int again = Create(LTC_KIND_DOCUMENT);
  EXPECT_EQ(again, 3);
  EXPECT_EQ(Text(again, LTC_PROP_NAME), "kept");
  EXPECT_EQ(ops.GetChildCount(handle, again, LTC_KIND_TASK), 0);
}

// A count of 0 means a valid pair with no children, such as a task without folders. A result of -1
// means that the parent's kind does not hold that child kind, such as a source asked of a
// document.
TEST_F(OperationsTest, ChildCountsByKindPair) {
  const int doc = Create(LTC_KIND_DOCUMENT), task = Create(LTC_KIND_TASK), source = Create(LTC_KIND_SOURCE),
            list = Create(LTC_KIND_FILE_LIST), file = Create(LTC_KIND_FILE);
  ops.SetIntProperty(handle, doc, LTC_PROP_TASK_LIST, task);
  ops.SetIntProperty(handle, task, LTC_PROP_SOURCES, source);
  ops.SetIntProperty(handle, source, LTC_PROP_FILE_LISTS, list);
  ops.SetIntProperty(handle, list, LTC_PROP_FILES, file);
  ops.SetIntProperty(handle, list, LTC_PROP_FILES, Create(LTC_KIND_FILE));
  struct Case { int id, kind, expected; };
  for (const Case c : {Case{doc, LTC_KIND_TASK, 1}, Case{task, LTC_KIND_SOURCE, 1}, Case{task, LTC_KIND_FOLDER, 0},
                       Case{source, LTC_KIND_FILE_LIST, 1}, Case{list, LTC_KIND_FILE, 2}, Case{doc, LTC_KIND_SOURCE, -1},
                       Case{file, LTC_KIND_FILE, -1}, Case{task, LTC_KIND_FILE, -1}, Case{1, LTC_KIND_ACCOUNT, -1}})
    EXPECT_EQ(ops.GetChildCount(handle, c.id, c.kind), c.expected) << c.id << "/" << c.kind;
}

// The two calls report a bad id differently: GetChildCount returns -1 and GetChildId returns 0.
// One document is created, so 3 is the last valid id and 4 the first one past the end.
TEST_F(OperationsTest, ChildCountAndChildIdRefuseIdsOutsideTheTable) {
  Create(LTC_KIND_DOCUMENT);
  EXPECT_EQ(ops.GetChildCount(handle, 4, LTC_KIND_TASK), -1);
  EXPECT_EQ(LastError(), kBadId);
  for (int id : {-2, 4, 100}) {
    MarkLastError();
    EXPECT_EQ(ops.GetChildId(handle, id, LTC_KIND_TASK, 0), 0) << id;
    EXPECT_EQ(LastError(), kBadId) << id;
  }
  // Parent -1 is accepted when the document itself is asked for; with a task kind it counts as a
  // bad id.
  MarkLastError();
  EXPECT_EQ(ops.GetChildId(handle, -1, LTC_KIND_TASK, 0), 0) << "parent -1 with another kind raises 1";
  EXPECT_EQ(LastError(), kBadId);
}

TEST_F(OperationsTest, ChildIdsComeOnlyFromLoads) {
  EXPECT_EQ(ops.GetChildId(handle, -1, LTC_KIND_DOCUMENT, 0), -1) << "no document yet";
  // The task is created first and takes id 3, so the document gets 4. The lookup must therefore
  // return the document's real id and not a fixed 3.
  Create(LTC_KIND_TASK);
  const int doc = Create(LTC_KIND_DOCUMENT);
  EXPECT_EQ(ops.GetChildId(handle, -1, LTC_KIND_DOCUMENT, 0), doc);
  ops.SetIntProperty(handle, doc, LTC_PROP_TASK_LIST, 3);
  EXPECT_EQ(ops.GetChildId(handle, doc, LTC_KIND_TASK, 0), -1) << "built, not loaded";
  EXPECT_EQ(ops.GetChildId(handle, doc, LTC_KIND_TASK, 5), -1);
}

// The checks run in order: the id must exist, then it must be a document, then the document must
// have something to save. The first two leave their own texts; the last one returns 0 and leaves
// the text alone.
TEST_F(OperationsTest, SaveDocumentChecksIdAndKindFirst) {
  const int doc = Create(LTC_KIND_DOCUMENT);
  const int task = Create(LTC_KIND_TASK);
  const std::string path = user.root() + "/out.cr";
  EXPECT_EQ(ops.SaveDocument(handle, task, path.c_str(), 1), 0);
  EXPECT_EQ(LastError(), Sjis("保存タイプが正しくありません"));
  EXPECT_EQ(ops.SaveDocument(handle, task + 1, path.c_str(), 1), 0);
  EXPECT_EQ(LastError(), kBadId);
  MarkLastError();
  EXPECT_EQ(ops.SaveDocument(handle, doc, path.c_str(), 1), 0) << "a document without tasks is not saved";
  EXPECT_EQ(LastError(), Marker()) << "the writer's refusal does not reach the last-error text";
}

TEST_F(OperationsTest, SuccessLeavesTheLastErrorText) {
  MarkLastError();
  const int doc = Create(LTC_KIND_DOCUMENT);
  EXPECT_EQ(ops.PrepareLibrary(handle), 1);
  EXPECT_EQ(ops.NoOp(handle, 42), 1);
  EXPECT_EQ(ops.SetTextProperty(handle, doc, LTC_PROP_NAME, "n"), 1);
  EXPECT_EQ(ops.ClearDocument(handle), 1);
  EXPECT_EQ(LastError(), Marker());
}

TEST_F(OperationsTest, EveryPropertyOperationRaisesOneForABadId) {
  char buffer[16];
  int value = 0;
  // The operation runs while the arguments are evaluated, so its error text is already in place
  // when the lambda looks. Marking again at the end keeps one call's text from satisfying the
  // check of the next.
  const auto expectBadId = [&](int result, const char* what) {
    EXPECT_EQ(result, 0) << what;
    EXPECT_EQ(LastError(), kBadId) << what;
    MarkLastError();
  };
  MarkLastError();
  // Nothing has been created in this test, so 3 is the first id outside the table.
  expectBadId(ops.SetIntProperty(handle, 3, 1101, 111), "SetIntProperty");
  expectBadId(ops.SetTextProperty(handle, -1, 1011, "a"), "SetTextProperty");
  expectBadId(ops.GetIntProperty(handle, 3, 1101, &value), "GetIntProperty");
  expectBadId(ops.GetTextProperty(handle, 3, 1011, buffer, sizeof buffer), "GetTextProperty");
  expectBadId(ops.GetFolderText(handle, 3, 1202, 0, buffer, sizeof buffer), "GetFolderText");
  expectBadId(ops.GetStoreRecord(handle, 0, 10, 0, 3), "GetStoreRecord");
}

}  // namespace
}  // namespace ltc::test
