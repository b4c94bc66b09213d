// Save and Send from the window write the document the fields and the list describe.
#include <gmock/gmock.h>

#include <QDate>
#include <QLineEdit>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "app/window/qt_text.h"
#include "window_fixture.h"

namespace ltpk::test {
namespace {

using ltc::test::ReadFileBytes;
using ltc::test::Sjis;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class SaveSendTest : public WindowTest {};

TEST_F(SaveSendTest, SaveWritesThePlainCairnToTheChosenFile) {
  // Both entries are URLs with no local file attached, and the result is the plain XML form, not
  // an archive.
  StartDialog({"http://a.example/dir/a.zip", "ftp://b.example/b.txt"});
  Edit("title")->setText("題");
  const std::string target = files / "out.cr";
  ui.chooserAnswers.push_back(target);
  Click("save");
  // The proposed name joins the fixture's name and the title typed above with " - ".
  EXPECT_THAT(ui.log, ElementsAre("C Cairn (*.cr) .cr [名前 - 題]"));
  const std::optional<std::string> bytes = ReadFileBytes(target);
  ASSERT_TRUE(bytes);
  EXPECT_THAT(*bytes, StartsWith("<?xml"));
  // The text in the file is Shift_JIS, so the Japanese parts are converted before the search; the
  // URL parts are ASCII and need no conversion.
  for (const std::string& part : {Sjis("名前 - 題"), Sjis("名前\\題"), std::string("/dir/a.zip"), std::string("b.example")})
    EXPECT_THAT(*bytes, HasSubstr(part));
}

TEST_F(SaveSendTest, ADottedNameGetsTheFiltersExtension) {
  StartDialog({"http://a.example/a.zip"});
  Edit("title")->setText("v1.0");
  // The ".0" at the end must not pass for an extension: "sample - v1.0" becomes "sample -
  // v1.0.cr".
  ui.chooserAnswers.push_back(files / "sample - v1.0");
  Click("save");
  EXPECT_THAT(ui.log, ElementsAre("C Cairn (*.cr) .cr [名前 - v1.0]"));
  EXPECT_TRUE(std::filesystem::exists(files / "sample - v1.0.cr"));
  EXPECT_FALSE(std::filesystem::exists(files / "sample - v1.0"));
}

TEST_F(SaveSendTest, AttachmentsSharingASaveNameAreRefusedByName) {
  ASSERT_EQ(::mkdir((files / "one").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((files / "two").c_str(), 0700), 0);
  // Queued before StartDialog because adding the second x.txt already asks for another save name.
  ui.dialogAnswers.push_back(std::nullopt);  // Cancel keeps the second x.txt
  StartDialog({MakeFile("one/x.txt"), MakeFile("two/x.txt")});
  // Drops what opening the dialog logged, so the check below sees the save alone. No chooser entry
  // is expected there: the refusal comes before a file is asked for.
  ui.log.clear();
  Click("save");
  EXPECT_THAT(ui.log, ElementsAre("M 注意 exclamation: 添付ファイルの保存名が重複しています。保存名を変更してください。（x.txt）"));
}

TEST_F(SaveSendTest, AFailedSaveSaysWhereAndWhy) {
  StartDialog({"http://a.example/a.zip"});
  // The folder "missing" is never created, so opening the target fails with ENOENT, whose system
  // text is the reason expected in the message.
  const std::string target = files / "missing/out.cr";
  ui.chooserAnswers.push_back(target);
  Click("save");
  EXPECT_THAT(ui.Messages(), ElementsAre("M エラー stop: Cairnファイルを保存するときにエラーが発生しました\nファイル: " + target +
                                         "\n理由: " + std::strerror(ENOENT)));
}

TEST_F(SaveSendTest, SaveTakesTheFieldsAsTheyAreShown) {
  StartDialog({"http://a.example/a.zip"});
  Edit("name")->setText("a/b");
  Click("save");
  EXPECT_THAT(ui.Messages(),
              ElementsAre("M 注意 exclamation: 名前、タイトルに不適切な文字が含まれています。(\\,:,/,\\\"..\\\"など）"));
  // The refused name stays in the field for the user to correct.
  EXPECT_EQ(dialog->name(), QStringLiteral("a/b"));
}

TEST_F(SaveSendTest, SaveWithTheEncryptionBoxComparesTheTwoCodes) {
  StartDialog({MakeFile("a.txt")});
  Click("encrypt");
  Edit("code")->setText("secret");
  // The codes differ only in the case of the last letter, so a comparison that ignored case would
  // let the save through.
  Edit("confirmation")->setText("secreT");
  Click("save");
  EXPECT_THAT(ui.Messages(), ElementsAre("M 注意 exclamation: 正式と確認の２つの暗号コードが異なっています"));
}

TEST_F(SaveSendTest, SendHandsTheArchiveToTheMailProgramUnderItsMailName) {
  // With a local file attached, the document goes out as an archive: extension .cra, and bytes
  // starting with CRAR.
  StartDialog({MakeFile("a.txt", "attached bytes")});
  Edit("title")->setText("題");
  Click("send");
  ASSERT_EQ(ui.log.size(), 1u);
  // Cuts off the "S " that the fake interface puts before the attachment's path.
  const std::string path = ui.log[0].substr(2);
  EXPECT_EQ(std::filesystem::path(path).filename().string(), "名前 - 題.cra");
  // The fake reads the attachment during the SendMail call, so these are the bytes present at the
  // hand-off.
  ASSERT_EQ(ui.mailedBytes.size(), 1u);
  EXPECT_THAT(ui.mailedBytes[0], StartsWith("CRAR"));
  // The file must outlive the send, since a mail program may read it later; it goes only when the
  // document is destroyed.
  EXPECT_TRUE(std::filesystem::exists(path));
  document.reset();  // the program ends
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SaveSendTest, SendOfAPlainCairnAddsItsExtension) {
  StartDialog({"http://a.example/a.zip"});
  // An empty title leaves the separator in place, so the mail name is "名前 - " followed by ".cr".
  Edit("title")->clear();
  Click("send");
  ASSERT_EQ(ui.log.size(), 1u);
  EXPECT_EQ(std::filesystem::path(ui.log[0].substr(2)).filename().string(), "名前 - .cr");
  EXPECT_THAT(ui.mailedBytes.at(0), StartsWith("<?xml"));
}

}  // namespace
}  // namespace ltpk::test
