// Plain save and load: exact bytes, round trips, and the operations 17 and 18.
#include <gtest/gtest.h>

#include <ctime>

#include "library_fixture.h"
#include "xml/cairn_reader.h"
#include "xml_test_util.h"

namespace ltc::test {
namespace {

// Throws when the file cannot be read, so a test stops there instead of comparing against an empty
// text.
std::string Fixture(const std::string& name) {
  auto bytes = ReadFileBytes(std::string(LTPK_TEST_FIXTURES) + "/xml/" + name);
  if (!bytes) throw std::runtime_error("missing fixture " + name);
  return *bytes;
}

// Works through the library's operations on object ids: the helpers build a tree of objects below
// |document|, and SaveBytes turns that tree into bytes to compare.
class PlainFileTest : public LibraryTest {
 protected:
  // The C library takes up the TZ value held by |zone| when tzset runs, so the call must come
  // after that member is built.
  void SetUp() override {
    LibraryTest::SetUp();
    tzset();
  }
  void TearDown() override {
    LibraryTest::TearDown();
    tzset();
  }

  // Takes UTF-8 and hands over CP932. A failed ASSERT leaves just this helper and not the calling
  // test, so the property number in the message is what tells which call went wrong.
  void SetText(int id, int property, const std::string& utf8) {
    ASSERT_EQ(ops.SetTextProperty(handle, id, property, Sjis(utf8).c_str()), 1) << property;
  }
  void SetInt(int id, int property, int value) {
    ASSERT_EQ(ops.SetIntProperty(handle, id, property, value), 1) << property;
  }
  // Attaches the new object by storing its id in the parent's property. The check is an EXPECT
  // because ASSERT cannot be used in a function that returns a value.
  int Link(int parent, int property, int kind) {
    const int id = Create(kind);
    EXPECT_EQ(ops.SetIntProperty(handle, parent, property, id), 1) << property;
    return id;
  }
  // Adds a source of |protocol| with one file list and returns the list.
  int AddSource(int task, int protocol, const char* server) {
    const int source = Link(task, LTC_PROP_SOURCES, LTC_KIND_SOURCE);
    SetInt(source, LTC_PROP_PROTOCOL, protocol);
    SetText(source, LTC_PROP_SERVER_NAME, server);
    SetText(source, LTC_PROP_NAME, std::string("source ") + server);
    return Link(source, LTC_PROP_FILE_LISTS, LTC_KIND_FILE_LIST);
  }
  // |document| must hold the id to save. A missing file comes back as a text that no saved
  // document equals, so the failure shows up in the caller's comparison.
  std::string SaveBytes(const std::string& name) {
    const std::string path = dir / name;
    EXPECT_EQ(ops.SaveDocument(handle, document, path.c_str(), 1), 1);
    return ReadFileBytes(path).value_or("<no file>");
  }

  // Members are built after the LibraryTest base and before SetUp, so both variables are in place
  // by the time LibraryTest::SetUp runs.
  ScopedEnv dataDir{"LTPK_DATA_DIR", std::string(LTPK_TEST_DATA_DIR)};
  ScopedEnv zone{"TZ", std::string("JST-9")};
  ScopedTempDir dir;
  int document = -1;
};

TEST_F(PlainFileTest, SmallDocumentGivesTheExactBytes) {
  document = Create(LTC_KIND_DOCUMENT);
  // In CP932 this is 83 5C 87 40 FB FC. The second byte has the code of a backslash, so handling
  // the text byte by byte as if it were ASCII would damage it.
  SetText(document, LTC_PROP_NAME, "ソ①髙");
  SetInt(document, LTC_PROP_LOCATION, LTC_CODE_LOCAL);
  const int task = Link(document, LTC_PROP_TASK_LIST, LTC_KIND_TASK);
  SetText(task, LTC_PROP_NAME, "task");
  SetInt(task, LTC_PROP_DESTINATION_TYPE, LTC_CODE_SAVE);
  // The path has two parts, Lattice and dl. ALoadedDocumentIsWalkedByIds loads the same fixture
  // and finds them as two folders.
  SetText(task, LTC_PROP_DESTINATION_FOLDER, "\\Lattice\\dl");
  SetInt(task, LTC_PROP_OPEN, 1);
  const int source = Link(task, LTC_PROP_SOURCES, LTC_KIND_SOURCE);
  SetText(source, LTC_PROP_NAME, "web");
  SetInt(source, LTC_PROP_PROTOCOL, LTC_CODE_HTTP);
  SetText(source, LTC_PROP_SERVER_NAME, "www.example.com");
  const int list = Link(source, LTC_PROP_FILE_LISTS, LTC_KIND_FILE_LIST);
  SetText(list, LTC_PROP_NAME, "files");
  SetInt(list, LTC_PROP_METHOD, LTC_CODE_GET);
  const int file = Link(list, LTC_PROP_FILES, LTC_KIND_FILE);
  SetText(file, LTC_PROP_FILE_NAME, "ソ①髙.txt");
  SetText(file, LTC_PROP_REMOTE_NAME, "/pub/a.txt");
  EXPECT_EQ(SaveBytes("small.cr"), Fixture("small.cr"));
}

// Every element and attribute that a load reads back, written again byte for
// byte. The archive flag and entry stand for the archive that would carry it.
TEST_F(PlainFileTest, EveryElementIsReadAndWrittenBackUnchanged) {
  const std::string fixture = Fixture("every_element.cr");
  const std::string path = dir / "every.cr";
  ASSERT_TRUE(WriteFileBytes(path, fixture));
  // Both rounds read the same file into a new CUAData, so the second shows whether something kept
  // from the first read changes the result.
  for (int round = 0; round < 2; ++round) {
    CUAData loaded;
    loaded.archive = 1;
    // The entry goes into the list and into the name map, where 0 is its position in the list.
    // Both are filled before the read.
    loaded.archiveEntries.push_back({"a.bin", 40, 1248});
    loaded.archiveEntryByName["a.bin"] = 0;
    ASSERT_EQ(ReadDocumentFile(path, loaded), 1);
    EXPECT_EQ(WriteToBytes(loaded), fixture);
  }
}

// The first save writes objects built call by call and the later two write loaded ones, so equal
// bytes show that a load gives back what the writer wrote. A value that the writer leaves out
// would go unnoticed here.
TEST_F(PlainFileTest, BuildSaveLoadSaveGivesTheSameBytes) {
  document = Create(LTC_KIND_DOCUMENT);
  SetText(document, LTC_PROP_NAME, "ソ①髙 & <名前>");
  SetText(document, LTC_PROP_CREATOR, "作成者");
  SetText(document, LTC_PROP_COMMENT, "一行目\r\n二行目");
  SetInt(document, LTC_PROP_LOCATION, LTC_CODE_REMOTE);
  for (int i = 0; i < 2; ++i) {
    const int browse = Link(document, LTC_PROP_BROWSE_LIST, LTC_KIND_BROWSE);
    SetText(browse, LTC_PROP_BROWSE_TARGET, "http://example.com/" + std::to_string(i));
    SetText(browse, LTC_PROP_BROWSE_TITLE, "題" + std::to_string(i));
    SetText(browse, LTC_PROP_BROWSE_DESCRIPTION, "\"quoted\"");
    // The two flags are opposite within an entry, 0 and 1 first, then 1 and 0, so a load that
    // swapped them would change the bytes.
    SetInt(browse, LTC_PROP_BROWSE_REMOTE, i);
    SetInt(browse, LTC_PROP_BROWSE_FAVORITE, 1 - i);
  }
  const int task = Link(document, LTC_PROP_TASK_LIST, LTC_KIND_TASK);
  SetText(task, LTC_PROP_NAME, "タスク");
  SetInt(task, LTC_PROP_DESTINATION_TYPE, LTC_CODE_ZIP);
  SetText(task, LTC_PROP_DESTINATION_FOLDER, "\\data\\ソ");
  SetText(task, LTC_PROP_ZIP_FILE_NAME, "out.zip");
  SetInt(task, LTC_PROP_OPEN, 1);
  SetInt(task, LTC_PROP_UPDATE_RULE, LTC_CODE_UPDATE_UP2DATE);
  SetInt(task, LTC_PROP_SYNCHRONIZE, 1);

  const int http = AddSource(task, LTC_CODE_HTTP, "www.example.com");
  SetText(http, LTC_PROP_NAME, "web files");
  SetText(http, LTC_PROP_LOCAL_FOLDER, "local\\表");
  SetInt(http, LTC_PROP_UPDATE_RULE, LTC_CODE_UPDATE_FORCE);
  SetInt(http, LTC_PROP_SYNCHRONIZE, 1);
  const int file = Link(http, LTC_PROP_FILES, LTC_KIND_FILE);
  SetText(file, LTC_PROP_FILE_NAME, "①.txt");
  SetText(file, LTC_PROP_REMOTE_NAME, "/pub/髙.txt");
  SetText(file, LTC_PROP_BROWSE_ID, "b1");
  SetInt(file, LTC_PROP_FILE_TIME, 1036972800);
  SetInt(file, LTC_PROP_UPDATE_RULE, LTC_CODE_UPDATE_IFNOTEXIST);
  SetInt(file, LTC_PROP_TRANSFER_MODE, LTC_CODE_ASCII);
  SetInt(file, LTC_PROP_UNCOMPRESS, LTC_CODE_UNCOMPRESS_ZIP);

  const int ftp = AddSource(task, LTC_CODE_FTP, "ftp.example.com");
  // The writer puts method and mode on an ftp file list but not on an http one, so this source is
  // what brings the list's two attributes into the bytes.
  SetInt(ftp, LTC_PROP_METHOD, LTC_CODE_MGET);
  SetInt(ftp, LTC_PROP_TRANSFER_MODE, LTC_CODE_BINARY);
  SetText(Link(ftp, LTC_PROP_FILES, LTC_KIND_FILE), LTC_PROP_REMOTE_NAME, "f");

  const int attach = AddSource(task, LTC_CODE_ATTACHMENT, "");
  SetText(Link(attach, LTC_PROP_FILES, LTC_KIND_FILE), LTC_PROP_FILE_NAME, "a.bin");

  const std::string first = SaveBytes("first.cr");
  ASSERT_EQ(ops.LoadDocument(handle, (dir / "first.cr").c_str()), 1);
  document = 3;  // a load gives the document id 3
  EXPECT_EQ(Text(document, LTC_PROP_NAME), Sjis("ソ①髙 & <名前>"));
  EXPECT_EQ(SaveBytes("second.cr"), first);
  ASSERT_EQ(ops.LoadDocument(handle, (dir / "second.cr").c_str()), 1);
  EXPECT_EQ(SaveBytes("third.cr"), first);
}

// Ids follow the tree downwards: document 3, task 4, source 5, file list 6, file 7. The
// destination's two folders take no id from this sequence; they are reached through the task's id
// and an index.
TEST_F(PlainFileTest, ALoadedDocumentIsWalkedByIds) {
  const std::string path = dir / "small.cr";
  ASSERT_TRUE(WriteFileBytes(path, Fixture("small.cr")));
  ASSERT_EQ(ops.LoadDocument(handle, path.c_str()), 1);
  ASSERT_EQ(ops.LoadDocument(handle, path.c_str()), 1);  // a second load replaces the first
  EXPECT_EQ(ops.GetChildId(handle, -1, LTC_KIND_DOCUMENT, 0), 3);
  EXPECT_EQ(ops.GetChildCount(handle, 3, LTC_KIND_TASK), 1);
  EXPECT_EQ(ops.GetChildId(handle, 3, LTC_KIND_TASK, 0), 4);
  EXPECT_EQ(ops.GetChildCount(handle, 4, LTC_KIND_FOLDER), 2);
  char folder[64] = {};
  EXPECT_EQ(ops.GetFolderText(handle, 4, LTC_PROP_DESTINATION_FOLDER, 1, folder, sizeof folder), 1);
  EXPECT_STREQ(folder, "dl");
  EXPECT_EQ(ops.GetChildId(handle, 4, LTC_KIND_SOURCE, 0), 5);
  EXPECT_EQ(ops.GetChildId(handle, 5, LTC_KIND_FILE_LIST, 0), 6);
  EXPECT_EQ(ops.GetChildId(handle, 6, LTC_KIND_FILE, 0), 7);
  // The list holds one file, so index 1 is past the end and gives -1.
  EXPECT_EQ(ops.GetChildId(handle, 6, LTC_KIND_FILE, 1), -1);
  EXPECT_EQ(Text(7, LTC_PROP_FILE_NAME), Sjis("ソ①髙.txt"));
  EXPECT_EQ(Text(5, LTC_PROP_SERVER_NAME), "www.example.com");
  // The next new object takes the id after 7, the last loaded one, although the file was loaded
  // twice.
  EXPECT_EQ(Create(LTC_KIND_TASK), 8);
}

TEST_F(PlainFileTest, FailuresAreResult0AndLeaveTheLastErrorText) {
  document = Create(LTC_KIND_DOCUMENT);
  // Plants a known text that the check at the end expects to find again, so one of the failing
  // calls below replacing it would be caught.
  MarkLastError();
  const std::string path = dir / "out.cr";
  EXPECT_EQ(ops.SaveDocument(handle, document, path.c_str(), 1), 0);  // no task: row 2
  EXPECT_FALSE(ReadFileBytes(path));
  EXPECT_EQ(ops.SaveDocument(handle, document, "\x81", 1), 0);  // a path without a file-system form
  const std::string hostile = dir / "hostile.cr";
  // The name refers to an external entity that points at a local file. The load has to fail as a
  // whole rather than give a document with that content in it.
  ASSERT_TRUE(WriteFileBytes(hostile, "<?xml version='1.0'?><!DOCTYPE x [<!ENTITY e SYSTEM '/etc/passwd'>]>"
                                      "<Lattice xmlns='x-schema:lattice'><version>1</version><location>local"
                                      "</location><name>&e;</name><tasklist/></Lattice>"));
  EXPECT_EQ(ops.LoadDocument(handle, hostile.c_str()), 0);
  EXPECT_EQ(ops.LoadDocument(handle, (dir / "none.cr").c_str()), 0);
  EXPECT_EQ(LastError(), Marker());
}

}  // namespace
}  // namespace ltc::test
