// Long saves show their progress, can be cancelled quietly, and library messages reach a box.
#include <gmock/gmock.h>

#include <QProgressDialog>
#include <QTimer>

#include <random>

#include "app/window/library_messages.h"
#include "platform/notify.h"
#include "window_fixture.h"

namespace ltpk::test {
namespace {

using ltc::test::ListFolder;
using ltc::test::ReadFileBytes;
using ltc::test::Sjis;
using ::testing::IsEmpty;
using ::testing::ElementsAre;

class ProgressTest : public WindowTest {
 protected:
  // Bytes that do not compress, a few progress steps long.
  static std::string Noise(std::size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
  }
};

TEST_F(ProgressTest, CancelStopsTheSaveAndKeepsTheOldFile) {
  StartDialog({MakeFile("big.bin", Noise(4u << 20))});
  const std::string target = MakeFile("old.cra", "old contents");
  ui.chooserAnswers.push_back(target);
  bool cancelled = false;
  QTimer::singleShot(0, [&] {
    if (auto* progress = dialog->findChild<QProgressDialog*>("saveProgress")) {
      progress->cancel();
      cancelled = true;
    }
  });
  Click("save");
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(ReadFileBytes(target), "old contents");
  // The user asked for the stop: no error box.
  EXPECT_THAT(ui.Messages(), IsEmpty());
  EXPECT_THAT(ListFolder(files.path()), ElementsAre("big.bin", "old.cra"));
  for (const std::string& name : user.TempEntries()) EXPECT_FALSE(name.starts_with("LT")) << name;
  EXPECT_EQ(dialog->findChild<QProgressDialog*>("saveProgress"), nullptr);
}

TEST_F(ProgressTest, TheProgressBoxGoesWhenTheSaveEndsBeforeTheMailOrAMessage) {
  StartDialog({MakeFile("big.bin", Noise(4u << 20))});
  // A library message during the save is shown after it.
  QTimer::singleShot(0, [] { ltc::ShowMessage(Sjis("保存中の知らせ")); });
  bool sawProgress = false;
  QTimer::singleShot(0, [&] { sawProgress = dialog->findChild<QProgressDialog*>("saveProgress") != nullptr; });
  std::vector<bool> progressWhileShown;
  ui.whileShown = [&] { progressWhileShown.push_back(dialog->findChild<QProgressDialog*>("saveProgress") != nullptr); };
  ui.mailResult = false;
  Click("send");
  EXPECT_TRUE(sawProgress) << "the save showed its progress";
  EXPECT_THAT(ui.log, ElementsAre("M エラー stop: 保存中の知らせ", ::testing::StartsWith("S ")));
  EXPECT_EQ(progressWhileShown, (std::vector<bool>{false, false}));
}

TEST_F(ProgressTest, LibraryMessagesOutsideASaveGoToABoxUnderTheProgramsTitle) {
  LibraryMessageBoxes boxes(ui);
  dialog = std::make_unique<CLTpkDlg>(MainDialogContext{ui, session->link(), *document, {}, helpPath});
  dialog->SetName(QStringLiteral("名前"));
  dialog->InitDialog();
  ltc::ShowMessage(Sjis("一つ目"));
  Click("save");  // an empty list: refused without a message, the save's hook not even installed
  ui.chooserAnswers.push_back(files / "out.cr");
  dialog->list().AddItem("http://a.example/a.zip");
  Click("save");  // a save installs a hook of its own and puts this one back
  ltc::ShowMessage(Sjis("二つ目"));
  EXPECT_THAT(ui.Messages(), ElementsAre("M Lattice Packwright Pro exclamation: 一つ目",
                                         "M Lattice Packwright Pro exclamation: 二つ目"));
}

}  // namespace
}  // namespace ltpk::test
