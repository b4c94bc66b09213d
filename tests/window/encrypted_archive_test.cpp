// An opened encrypted archive saved again from the window: its attachments stay
// under a code unless the user unticks the encryption box and agrees.
#include <gmock/gmock.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <functional>

#include "app/authoring/document_build.h"
#include "app/authoring/item_list.h"
#include "app/authoring/messages.h"
#include "library/ltclib_tools.h"
#include "window_fixture.h"

namespace ltpk::test {
namespace {

using ltc::test::ReadFileBytes;
using ::testing::HasSubstr;
using ::testing::Not;

// Opens an encrypted archive in the window, saves it again and reads the written file to see
// whether its records are encrypted and which code opens them. EncryptedArchive makes the input
// without the window, and StartDialog opens it. Answers to the code prompt, the question and the
// file chooser are queued in ui before the step that asks for them. Records judges the result from
// the file alone, while CodeQuestions and ClearQuestion tell from ui.log what the user was asked.
constexpr char kCode[] = "secret";

class EncryptedArchiveTest : public WindowTest {
 protected:
  // An archive of one attachment whose records are under kCode.
  std::string EncryptedArchive() {
    ItemList items(ui);
    EXPECT_TRUE(items.AddItem(MakeFile("a.bin", std::string(3000, 'a'))));
    DocumentFields fields;
    fields.name = "作者";
    fields.title = "題";
    fields.encrypt = true;
    // The code and its confirmation are set alike, as a user would have typed them.
    fields.code = fields.confirmation = kCode;
    const std::string path = files / "enc.cra";
    EXPECT_TRUE(BuildAndSave(fields, items.entries(), session->link(), ui, {.path = path}));
    // Leaves the tests a log that holds only what the window does.
    ui.log.clear();
    return path;
  }

  // How each record of |path| restores: with |code|, and whether it is stored encrypted.
  static std::vector<std::pair<bool, int>> Records(const std::string& path, const std::string& code) {
    // Works in two passes: the reader's callback collects the record heads, then each record is
    // verified by its offset in the file. A sound record of an encrypted archive gives {true,
    // LTC_RECORD_SOUND}.
    std::vector<LTCArchiveRecord> heads;
    EXPECT_EQ(ReadArchiveRecords(
                  path.c_str(),
                  [](const LTCArchiveRecord* record, void* context) {
                    // The vector comes in through the context pointer. Heads are copied, so they
                    // can be used after the read has ended.
                    static_cast<std::vector<LTCArchiveRecord>*>(context)->push_back(*record);
                  },
                  &heads),
              LTC_ARCHIVE_READ);
    std::vector<std::pair<bool, int>> out;
    for (const LTCArchiveRecord& head : heads)
      out.emplace_back(head.encrypted != 0,
                       VerifyArchiveRecord(path.c_str(), head.offset, code.c_str(), static_cast<int>(code.size())));
    return out;
  }

  std::size_t CodeQuestions() const {
    // The log marks each prompt for a code with a leading "K ".
    return static_cast<std::size_t>(
        std::count_if(ui.log.begin(), ui.log.end(), [](const std::string& line) { return line.starts_with("K "); }));
  }
  std::string ClearQuestion() const {
    // Put together as the log writes a question: Q, the caption, then the text.
    return "Q " + std::string(text::kProgramTitle) + ": " + text::Tr(text::kSaveInClearQuestion);
  }
};

TEST_F(EncryptedArchiveTest, EveryWayOfSavingAgainKeepsOrChangesTheCodeAsAsked) {
  struct Case {
    const char* label;
    std::optional<std::string> codeAtOpen;       // nothing: Cancel at the open
    std::function<void()> edit;  // what the user does before Save
    // Answers for prompts during the save; empty where no prompt is expected.
    std::deque<std::optional<std::string>> codeAtSave;
    std::deque<bool> questions;
    bool encrypted;      // the saved records
    std::string under;   // and the code that opens them
  };
  // Clears both fields first: after an opening with the code they already hold "secret", and the
  // new text would be added to it.
  const auto typeCode = [this] {
    Edit("code")->clear();
    Edit("confirmation")->clear();
    QTest::keyClicks(Edit("code"), "fresh");
    QTest::keyClicks(Edit("confirmation"), "fresh");
  };
  const auto untick = [this] { Click("encrypt"); };
  // The code known or not known at the open, each with three ways to save: unchanged, box
  // unticked, new code typed. Without the code at the open it is asked for at the save in all
  // three, even for a save in clear, since the attachments are still under it.
  const std::vector<Case> cases = {
      {"opened with the code", std::string(kCode), nullptr, {}, {}, true, kCode},
      {"opened without it, given at save", std::nullopt, nullptr, {std::string(kCode)}, {}, true, kCode},
      {"opened with the code, box unticked", std::string(kCode), untick, {}, {true}, false, ""},
      {"opened without it, box unticked", std::nullopt, untick, {std::string(kCode)}, {true}, false, ""},
      {"opened without it, a new code typed", std::nullopt, typeCode, {std::string(kCode)}, {}, true, "fresh"},
      {"opened with the code, a new code typed", std::string(kCode), typeCode, {}, {}, true, "fresh"},
  };
  const std::string path = EncryptedArchive();
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ui.log.clear();
    ui.codeAnswers = {c.codeAtOpen};
    StartDialog({path});
    // Before the save: the box stays ticked; the code fields hold the code only when it was given.
    EXPECT_TRUE(Find<QCheckBox>("encrypt")->isChecked());
    EXPECT_EQ(Edit("code")->text().toStdString(), c.codeAtOpen.value_or(""));
    QTest::keyClicks(Edit("title"), "2");
    if (c.edit) c.edit();

    // A new file each round, so no round can pass on the output of an earlier one.
    const std::string target = files / ("out" + std::to_string(++round) + ".cra");
    ui.codeAnswers = c.codeAtSave;
    ui.questionAnswers = c.questions;
    ui.chooserAnswers = {target};
    Click("save");
    // An answer still in the queue means that its prompt never came.
    EXPECT_TRUE(ui.codeAnswers.empty()) << "the code was not asked for at save";
    EXPECT_EQ(std::count(ui.log.begin(), ui.log.end(), ClearQuestion()), c.questions.empty() ? 0 : 1);
    EXPECT_THAT(ui.Messages(), testing::IsEmpty());
    EXPECT_EQ(Records(target, c.under), (std::vector<std::pair<bool, int>>{{c.encrypted, LTC_RECORD_SOUND}}));
    const std::string bytes = ReadFileBytes(target).value_or("");
    if (c.encrypted) {
      EXPECT_THAT(bytes, HasSubstr("<encrypt>yes</encrypt>"));
      // The record must also fail to open without a code, so the encrypted flag alone does not
      // satisfy the test.
      EXPECT_NE(Records(target, "").at(0).second, LTC_RECORD_SOUND);
    } else {
      EXPECT_THAT(bytes, Not(HasSubstr("<encrypt>")));
    }

    // Saved once more, the written file's code is known: nothing is asked again.
    const std::size_t asked = CodeQuestions();
    // The same target again, so the second save replaces the file just checked.
    ui.chooserAnswers = {target};
    QTest::keyClicks(Edit("title"), "3");
    Click("save");
    EXPECT_EQ(CodeQuestions(), asked);
    EXPECT_EQ(Records(target, c.under), (std::vector<std::pair<bool, int>>{{c.encrypted, LTC_RECORD_SOUND}}));
    // Ends this dialog before the next round opens the archive afresh with other answers.
    dialog.reset();
  }
}

TEST_F(EncryptedArchiveTest, UntickedAndDeclinedNothingIsWritten) {
  const std::string path = EncryptedArchive();
  ui.codeAnswers = {std::string(kCode)};
  StartDialog({path});
  Click("encrypt");
  ui.questionAnswers = {false};
  Click("save");
  // The question is the last line of the log, so no message came after the refusal.
  EXPECT_EQ(ui.log.back(), ClearQuestion());
  EXPECT_TRUE(dialog->modified());
}

TEST_F(EncryptedArchiveTest, AfterAFailedSaveTheCodeIsNotAskedForAgain) {
  const std::string path = EncryptedArchive();
  ui.codeAnswers = {std::nullopt};
  StartDialog({path});
  ui.codeAnswers = {std::string(kCode)};
  // The folder "missing" does not exist, so the save fails after the code has been given.
  ui.chooserAnswers = {files / "missing/out.cra"};
  Click("save");
  ASSERT_EQ(ui.Messages().size(), 1u);
  // Counted after the failed save, so the prompt of that save is included and only a further one
  // would raise the number.
  const std::size_t asked = CodeQuestions();
  ui.chooserAnswers = {files / "out.cra"};
  Click("save");
  EXPECT_EQ(CodeQuestions(), asked);
  EXPECT_EQ(Records(files / "out.cra", kCode), (std::vector<std::pair<bool, int>>{{true, LTC_RECORD_SOUND}}));
}

}  // namespace
}  // namespace ltpk::test
