#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/authoring/mail_send.h"
#include "build_fixture.h"

namespace ltpk::test {
namespace {

using ltc::test::ReadFileBytes;
using ltc::test::WriteFileBytes;

// Operation 17 writes a small file where it was asked to.
void SaveWrites(OperationLog& oplog) {
  oplog.save = [](LTCHandle, int, const char* path, int) {
    return WriteFileBytes(ltc::Cp932ToUtf8OrRaw(path), "saved") ? 1 : 0;
  };
}

TEST_F(BuildTest, SendSavesUnderTheMailNameInAPrivateFolderUntilTheOutboxGoes) {
  ASSERT_TRUE(list.AddItem("http://h/a.zip"));
  fields.subtitle = "s";  // counts for the mail name though its box is off
  SaveWrites(oplog);
  std::string mailed;
  std::filesystem::path root;
  {
    MailOutbox outbox;
    ASSERT_TRUE(SendDocument(fields, list.entries(), link, ui, outbox));
    ASSERT_EQ(ui.mailed.size(), 1u);
    mailed = ui.mailed[0];
    EXPECT_EQ(ui.log, std::vector<std::string>{"S " + mailed});
    EXPECT_EQ(std::filesystem::path(mailed).filename(), "n - t - s.cr");
    EXPECT_EQ(oplog.calls.back(), "17 3 " + mailed + " 1");
    EXPECT_EQ(ReadFileBytes(mailed), "saved");
    // The outbox lives in the temporary folder, named LT..., for its owner only.
    root = std::filesystem::path(mailed).parent_path().parent_path();
    EXPECT_EQ(root.parent_path(), user.temp());
    EXPECT_TRUE(root.filename().string().starts_with("LT"));
    struct stat st {};
    ASSERT_EQ(::stat(root.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
  EXPECT_FALSE(std::filesystem::exists(root));
}

// 100 three-byte characters: "n - t - " and 81 of them and ".cr" is the longest whole name.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}
const std::string kLongSubtitle = Repeat("題", 100);
const std::string kLongFileName = "n - t - " + Repeat("題", 81) + ".cr";

TEST_F(BuildTest, SendTable) {
  struct Case {
    const char* label;
    std::string subtitle;
    bool local;
    int saveResult;
    bool mailResult;
    bool sent;
    std::string fileName;  // of the save, when there is one
  };
  ui.AddFile("/local/d.txt");
  const Case cases[] = {
      {"archive", "", true, 1, true, true, "n - t.cra"},
      {"a slash in the subtitle stays inside the file name", "a/b", false, 1, true, true, "n - t - a_b.cr"},
      {"a name too long for the file system is cut before its extension", kLongSubtitle, false, 1, true, true,
       kLongFileName},
      {"the mail program refuses", "", false, 1, false, false, "n - t.cr"},
      {"a failed save sends nothing", "", false, 0, true, false, "n - t.cr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MailOutbox outbox;
    list.RemoveAll();
    ASSERT_TRUE(list.AddItem(c.local ? "/local/d.txt" : "http://h/a.zip"));
    fields.subtitle = c.subtitle;
    ui.log.clear();
    ui.mailed.clear();
    ui.mailResult = c.mailResult;
    oplog.calls.clear();
    SaveAnswers(c.saveResult);
    EXPECT_EQ(SendDocument(fields, list.entries(), link, ui, outbox), c.sent);
    ASSERT_TRUE(oplog.calls.back().starts_with("17 3 "));
    const std::string saved = oplog.calls.back().substr(5, oplog.calls.back().rfind(' ') - 5);
    EXPECT_EQ(std::filesystem::path(saved).filename(), c.fileName);
    EXPECT_EQ(ui.mailed.size(), c.saveResult == 1 ? 1u : 0u);
    if (c.saveResult == 0) {
      EXPECT_EQ(ui.log, std::vector<std::string>{"M エラー stop: Cairnファイルを保存するときにエラーが発生しました"});
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(saved).parent_path()));
    }
  }
}

TEST_F(BuildTest, SendRefusedByTheChecksSavesNothing) {
  ASSERT_TRUE(list.AddItem("http://h/a.zip"));
  fields.name = "";
  MailOutbox outbox;
  EXPECT_FALSE(SendDocument(fields, list.entries(), link, ui, outbox));
  EXPECT_EQ(ui.log, std::vector<std::string>{"M 注意 exclamation: 名前はかならず入力してください。"});
  EXPECT_TRUE(oplog.calls.empty());
}

}  // namespace
}  // namespace ltpk::test
