// The window's language: English from its translation outside Japanese locales, the
// Japanese source in them, its own texts and those the authoring logic shows alike.
#include <gmock/gmock.h>

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>

#include <ostream>
#include <string>
#include <vector>

#include "app/window/about_dialog.h"
#include "app/window/application_setup.h"
#include "app/window/item_list_view.h"
#include "app/window/qt_text.h"
#include "app/window/save_name_dialog.h"
#include "window_fixture.h"

namespace ltpk::test {
namespace {

using ::testing::ElementsAre;

// What the main dialog and its sub-dialogs say in one language.
struct LanguageCase {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores.
  const char* label;
  Language language;
  // Button texts are compared with the & of their mnemonic, which text() returns as part of the
  // label.
  const char* saveButton;
  const char* pasteButton;
  const char* helpButton;
  const char* temporaryFolderBox;
  const char* encryptionGroup;
  const char* codeLabel;
  const char* sourceColumn;
  const char* namePrompt;
  const char* saveNameTitle;
  const char* aboutCaption;
  // Without the path: the test appends a line break and the file's path.
  const char* missingFile;   // the message of a command-line file that is not there
  // With the leading Q and the caption, just as the log writes a question.
  const char* exitQuestion;  // the question Exit asks
};
// GoogleTest finds this by argument-dependent lookup and prints the label for a failed case;
// without it the output would show the bytes of the struct.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.label; }

class LanguageTest : public WindowTest, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Set before the test body runs, so the dialogs it creates are built in this language.
    ASSERT_TRUE(UseLanguage(GetParam().language));
  }
  void TearDown() override {
    // The language outlives the test. Going back to Japanese keeps other tests, which expect
    // Japanese texts, independent of the order of runs.
    UseLanguage(Language::kJapanese);
    WindowTest::TearDown();
  }
  template <typename T>
  std::string TextOf(const char* objectName) const {
    const T* widget = Find<T>(objectName);
    // A widget that is not found gives an empty string, which fails the comparison instead of
    // crashing.
    return widget ? U(widget->text()) : std::string();
  }
};

TEST_P(LanguageTest, TheMainDialogSpeaksTheLanguage) {
  const LanguageCase& c = GetParam();
  StartDialog();
  EXPECT_EQ(TextOf<QPushButton>("save"), c.saveButton);
  EXPECT_EQ(TextOf<QPushButton>("paste"), c.pasteButton);
  EXPECT_EQ(TextOf<QToolButton>("help"), c.helpButton);
  EXPECT_EQ(TextOf<QCheckBox>("temporaryFolder"), c.temporaryFolderBox);
  EXPECT_EQ(TextOf<QLabel>("codeLabel"), c.codeLabel);
  // Searched by type alone, as the frame is not looked up by an object name here.
  const QGroupBox* group = dialog->findChild<QGroupBox*>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(U(group->title()), c.encryptionGroup);
  // Column 1 is the source column; column 0 holds the save names.
  EXPECT_EQ(U(dialog->listView()->model()->headerData(1, Qt::Horizontal).toString()), c.sourceColumn);
  EXPECT_EQ(U(Edit("name")->placeholderText()), c.namePrompt);
}

TEST_P(LanguageTest, TheSubDialogsSpeakTheLanguage) {
  const LanguageCase& c = GetParam();
  StartDialog();
  // Never shown: the caption is already set once the constructor has run.
  const CSaveNameDlg saveName(dialog.get());
  EXPECT_EQ(U(saveName.windowTitle()), c.saveNameTitle);
  const CAboutDlg about(dialog.get());
  EXPECT_EQ(U(about.windowTitle()), c.aboutCaption);
}

TEST_P(LanguageTest, TheAuthoringMessagesSpeakTheLanguage) {
  const LanguageCase& c = GetParam();
  StartDialog({files / "gone.txt"});
  // Declines, so that Exit does no more than ask its question.
  ui.questionAnswers = {false};
  Click("exit");
  // The order counts: the missing file is reported during start-up, the question comes with the
  // click.
  EXPECT_THAT(ui.log, ElementsAre(c.missingFile + ("\n" + (files / "gone.txt")), c.exitQuestion));
}

TEST_P(LanguageTest, TheLibrarysStoredDefaultNameStillMeansNoName) {
  StartDialog();
  // The Japanese text is used in the English run as well, where the prompt reads "Type a name
  // here". The stored default must be recognised whatever the window's language is.
  dialog->SetName(QStringLiteral("ここに名前を入力してください"));
  EXPECT_TRUE(dialog->name().isEmpty()) << U(dialog->name());
}

// The expected texts are written out here and not taken from the program's tables, so a text left
// untranslated fails the English case.
INSTANTIATE_TEST_SUITE_P(
    Window, LanguageTest,
    ::testing::Values(
        LanguageCase{"english", Language::kEnglish, "&Save", "&Paste", "&Help", "Save in a temporary &folder",
                     "Encryption", "&Code", "File name / URL", "Type a name here", "Change the Save Name",
                     "About Lattice Packwright Pro", "M Error stop: File not found",
                     "Q Lattice Packwright Pro: Exit now?"},
        LanguageCase{"japanese", Language::kJapanese, "保存(&S)", "貼り付け(&V)", "ヘルプ(&H)", "一時フォルダに保存する(&F)",
                     "暗号化", "暗号コード(&C)", "ファイル名・ＵＲＬ", "ここに名前を入力してください", "保存名の変更",
                     "Lattice Packwright Pro のﾊﾞｰｼﾞｮﾝ情報", "M エラー stop: ファイルが見つかりません",
                     "Q Lattice Packwright Pro: 終了してよろしいですか？"}),
    [](const auto& row) { return std::string(row.param.label); });

struct LocaleCase {
  const char* name;
  Language language;
};

TEST(LanguageForTest, OnlyAJapaneseLocaleKeepsTheJapaneseSource) {
  // zh_CN and the neutral "C" show that English is the fallback for everything but Japanese, and
  // "ja" shows that no country is needed.
  for (const LocaleCase& c : {LocaleCase{"ja_JP", Language::kJapanese}, LocaleCase{"ja", Language::kJapanese},
                              LocaleCase{"en_US", Language::kEnglish}, LocaleCase{"en_GB", Language::kEnglish},
                              LocaleCase{"de_DE", Language::kEnglish}, LocaleCase{"zh_CN", Language::kEnglish},
                              LocaleCase{"C", Language::kEnglish}})
    EXPECT_EQ(LanguageFor(QLocale(QString::fromLatin1(c.name))), c.language) << c.name;
}

}  // namespace
}  // namespace ltpk::test
