// Documents saved by BuildAndSave through the real library, loaded back through the table.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "build_fixture.h"

namespace ltpk::test {
namespace {

using ltc::test::ReadFileBytes;
using ltc::test::Sjis;
using ltc::test::WriteFileBytes;

// Gives the tests a library handle, loaded, to read saved files back into. The base set-up runs
// first and the base teardown last, so the handle is created and destroyed while the inherited
// fixture is ready.
class SaveRoundTripTest : public BuildTest {
 protected:
  void SetUp() override {
    BuildTest::SetUp();
    loaded = ops.CreateLibrary();
    ASSERT_NE(loaded, nullptr);
  }
  void TearDown() override {
    ops.DestroyLibrary(loaded);
    BuildTest::TearDown();
  }

  // The loaded document as lines: every object with its readable texts, children indented.
  std::vector<std::string> Tree() {
    // Walks document, task, source, file list and file, asking the library for a child count and
    // then for the id at each position. The lines therefore follow the library's own child order,
    // which the tests compare too. The document is looked up with -1 as its parent id.
    std::vector<std::string> lines;
    const int doc = ops.GetChildId(loaded, -1, LTC_KIND_DOCUMENT, 0);
    lines.push_back("document " + Text(loaded, doc, LTC_PROP_NAME) + " | " + Text(loaded, doc, LTC_PROP_CREATOR) +
                    " | " + Text(loaded, doc, LTC_PROP_COMMENT));
    for (int t = 0; t < ops.GetChildCount(loaded, doc, LTC_KIND_TASK); ++t) {
      const int task = ops.GetChildId(loaded, doc, LTC_KIND_TASK, t);
      lines.push_back(" task " + Text(loaded, task, LTC_PROP_NAME) + " | " +
                      Text(loaded, task, LTC_PROP_DESTINATION_FOLDER) + " | open " +
                      std::to_string(Int(loaded, task, LTC_PROP_OPEN)));
      for (int s = 0; s < ops.GetChildCount(loaded, task, LTC_KIND_SOURCE); ++s) {
        const int source = ops.GetChildId(loaded, task, LTC_KIND_SOURCE, s);
        lines.push_back("  source " + std::to_string(Int(loaded, source, LTC_PROP_PROTOCOL)) + " " +
                        Text(loaded, source, LTC_PROP_NAME) + " | " + Text(loaded, source, LTC_PROP_SERVER_NAME));
        for (int l = 0; l < ops.GetChildCount(loaded, source, LTC_KIND_FILE_LIST); ++l) {
          const int fileList = ops.GetChildId(loaded, source, LTC_KIND_FILE_LIST, l);
          lines.push_back("   list " + Text(loaded, fileList, LTC_PROP_NAME));
          for (int f = 0; f < ops.GetChildCount(loaded, fileList, LTC_KIND_FILE); ++f) {
            const int file = ops.GetChildId(loaded, fileList, LTC_KIND_FILE, f);
            lines.push_back("    file " + Text(loaded, file, LTC_PROP_FILE_NAME) + " | " +
                            Text(loaded, file, LTC_PROP_REMOTE_NAME));
          }
        }
      }
    }
    return lines;
  }

  // A file of |size| bytes of every value, written under |name| in the output folder.
  std::string LocalFile(const std::string& name, std::size_t size, std::string* bytes) {
    // The generator has a fixed start value, so a given size produces the same bytes on every run;
    // the unsigned product wraps, and the top eight bits become the byte. The caller receives the
    // content through bytes for the later comparison.
    bytes->clear();
    std::uint32_t x = 12345;
    for (std::size_t i = 0; i < size; ++i) {
      x = x * 1103515245u + 12345u;
      bytes->push_back(static_cast<char>(x >> 24));
    }
    const std::string path = out / name;
    // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void.
    EXPECT_TRUE(WriteFileBytes(path, *bytes));
    return path;
  }

  LTCHandle loaded = nullptr;
};

// Items are grouped by server: both files of f.example end up under one source, although the HTTP
// item was added between them. So a.zip, c.html, b.zip is read back as a.zip, b.zip, c.html.
TEST_F(SaveRoundTripTest, CairnFileLoadsBackWithItsSourcesInOrder) {
  for (const char* item : {"ftp://f.example/pub/a.zip", "http://w.example/c.html", "ftp://f.example/b.zip"})
    ASSERT_TRUE(list.AddItem(item));
  fields.name = "名前";
  fields.title = "題名";
  // Given without an extension; the file is then expected at doc.cr.
  const std::string path = out / "doc";
  ASSERT_TRUE(Build(path));
  EXPECT_TRUE(ui.log.empty());
  const auto bytes = ReadFileBytes(path + ".cr");
  ASSERT_TRUE(bytes);
  EXPECT_NE(bytes->find(Sjis("名前 - 題名")), std::string::npos) << "texts are written in code page 932";

  ASSERT_EQ(ops.LoadDocument(loaded, Sjis(path + ".cr").c_str()), 1);
  EXPECT_EQ(Tree(), (std::vector<std::string>{
                        "document 名前 - 題名 | 名前 | LatticePackwrightProで作成したケルンです。",
                        " task タスク | 名前\\題名 | open 1",
                        "  source 131 f.example | f.example",
                        "   list ファイルリスト",
                        "    file a.zip | /pub/a.zip",
                        "    file b.zip | /b.zip",
                        "  source 132 w.example | w.example",
                        "   list ファイルリスト",
                        "    file c.html | /c.html",
                    }));
}

// A local file travels inside the archive. It lands in an attachment source with an empty server
// name, placed after the HTTP source although it was added first, and its remote name is the save
// name and not the local path. The 70000 bytes go past 65536, so a length cut to 16 bits would
// show up.
TEST_F(SaveRoundTripTest, ArchiveCarriesTheLocalFileByteForByte) {
  std::string bytes;
  const std::string local = LocalFile("データ.bin", 70000, &bytes);
  ASSERT_TRUE(list.AddItem(local));
  ASSERT_TRUE(list.AddItem("http://w.example/c.html"));
  const std::string path = out / "doc.cra";
  ASSERT_TRUE(Build(path));
  EXPECT_TRUE(ui.log.empty());

  const std::string unpacked = out / "unpacked";
  ASSERT_EQ(::mkdir(unpacked.c_str(), 0700), 0);
  ASSERT_EQ(ops.LoadArchive(loaded, Sjis(path).c_str(), Sjis(unpacked).c_str()), 1);
  EXPECT_EQ(ReadFileBytes(unpacked + "/データ.bin"), bytes);
  EXPECT_EQ(Tree(), (std::vector<std::string>{
                        "document n - t | n | LatticePackwrightProで作成したケルンです。",
                        " task タスク | n\\t | open 1",
                        "  source 132 w.example | w.example",
                        "   list ファイルリスト",
                        "    file c.html | /c.html",
                        "  source 133 添付 | ",
                        "   list 添付ファイルリスト",
                        "    file データ.bin | データ.bin",
                    }));
}

TEST_F(SaveRoundTripTest, EncryptedArchiveLoadsBackUnderItsCode) {
  std::string bytes;
  ASSERT_TRUE(list.AddItem(LocalFile("a.bin", 5000, &bytes)));
  fields.encrypt = true;
  fields.code = fields.confirmation = "鍵key";
  const std::string path = out / "doc.cra";
  ASSERT_TRUE(Build(path));
  EXPECT_TRUE(ui.log.empty());
  // Without the code the file does not come back.
  const std::string withoutCode = out / "without-code";
  ASSERT_EQ(::mkdir(withoutCode.c_str(), 0700), 0);
  // A separate handle keeps this attempt from leaving anything behind in loaded, which is used for
  // the second load.
  const LTCHandle other = ops.CreateLibrary();
  ops.LoadArchive(other, Sjis(path).c_str(), Sjis(withoutCode).c_str());
  ops.DestroyLibrary(other);
  // The result of the load is not looked at; what counts is that the file, if there is one,
  // differs.
  EXPECT_NE(ReadFileBytes(withoutCode + "/a.bin"), bytes);

  const std::string unpacked = out / "unpacked";
  ASSERT_EQ(::mkdir(unpacked.c_str(), 0700), 0);
  // The code is a property of a document object, so one is created in loaded and given the code
  // before LoadArchive reads the file.
  ops.SetTextProperty(loaded, ops.CreateObject(loaded, LTC_KIND_DOCUMENT), LTC_PROP_ENCRYPTION_CODE,
                      Sjis("鍵key").c_str());
  ASSERT_EQ(ops.LoadArchive(loaded, Sjis(path).c_str(), Sjis(unpacked).c_str()), 1);
  EXPECT_EQ(ReadFileBytes(unpacked + "/a.bin"), bytes);
}

// The subfolder is not kept: one.txt and sub/two.txt come back side by side in the unpacked folder
// under their bare names.
TEST_F(SaveRoundTripTest, AddedFolderSavesAsItsFiles) {
  ASSERT_EQ(::mkdir((out / "folder").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((out / "folder/sub").c_str(), 0700), 0);
  ASSERT_TRUE(WriteFileBytes(out / "folder/one.txt", "one"));
  ASSERT_TRUE(WriteFileBytes(out / "folder/sub/two.txt", "two"));
  ui.questionAnswers = {true};
  ASSERT_TRUE(list.AddItem(out / "folder"));
  ASSERT_EQ(list.size(), 2u);
  const std::string path = out / "doc.cra";
  ASSERT_TRUE(Build(path));
  EXPECT_EQ(ui.log.size(), 1u);  // the folder question only

  const std::string unpacked = out / "unpacked";
  ASSERT_EQ(::mkdir(unpacked.c_str(), 0700), 0);
  ASSERT_EQ(ops.LoadArchive(loaded, Sjis(path).c_str(), Sjis(unpacked).c_str()), 1);
  EXPECT_EQ(ReadFileBytes(unpacked + "/one.txt"), "one");
  EXPECT_EQ(ReadFileBytes(unpacked + "/two.txt"), "two");
}

// Two failures are tried: a target folder that does not exist, and a local file that can no longer
// be read. Both make Build return false with a single message.
TEST_F(SaveRoundTripTest, FailedSaveIsToldOnceAndLeavesTheOldFile) {
  ASSERT_TRUE(list.AddItem("http://w.example/c.html"));
  EXPECT_FALSE(Build(out / "missing-folder/doc.cr"));
  EXPECT_EQ(ui.log.size(), 1u);

  // An archive whose local file went away after it was added.
  std::string bytes;
  const std::string local = LocalFile("gone.bin", 10, &bytes);
  ASSERT_TRUE(list.AddItem(local));
  // Removed after AddItem, which would refuse a missing file, so that the loss first matters while
  // saving.
  ASSERT_EQ(::unlink(local.c_str()), 0);
  const std::string path = out / "doc.cra";
  // Puts a file where the archive is to go, so the last check can tell that a failed save does not
  // truncate or replace it.
  ASSERT_TRUE(WriteFileBytes(path, "old"));
  ui.log.clear();
  EXPECT_FALSE(Build(path));
  EXPECT_EQ(ui.log.size(), 1u);
  EXPECT_EQ(ReadFileBytes(path), "old");
}

}  // namespace
}  // namespace ltpk::test
