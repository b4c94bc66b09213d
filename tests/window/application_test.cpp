// Start-up and shutdown of the program: the command line, the stored name, the help page.
#include <gmock/gmock.h>

#include <QLineEdit>

#include <sys/stat.h>

#include <filesystem>

#include "app/authoring/document_build.h"
#include "app/authoring/item_list.h"
#include "app/window/application.h"
#include "app/window/application_setup.h"
#include "app/window/main_dialog.h"
#include "app/window/qt_text.h"
#include "library/ltclib_tools.h"
#include "window_fixture.h"

namespace ltpk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs the program object from its argument list up to its dialog and checks what start-up put
// into the list, the name field, the message log and the help path. Start builds a CLTpkApp on the
// fixture's ui, so its messages can be read from ui.log, while NameEdit and ListedSources read the
// dialog of the program they are given. The tests of the stored name run several programs in turn,
// each ended by ExitInstance before the next starts, because the name passes between them only
// through what was stored.
class ApplicationTest : public WindowTest {
 protected:
  // One run of the program up to its shown dialog.
  std::unique_ptr<CLTpkApp> Start(QStringList arguments) {
    auto program = std::make_unique<CLTpkApp>(ui);
    // Takes the place of argv[0], so a test passes only what a user would type after the program's
    // name.
    arguments.prepend("ltpk");
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function with a
    // result does not allow.
    EXPECT_TRUE(program->InitInstance(arguments));
    return program;
  }
  static QLineEdit* NameEdit(const CLTpkApp& program) {
    return program.dialog()->findChild<QLineEdit*>("name");
  }
  static std::vector<std::string> ListedSources(const CLTpkApp& program) {
    std::vector<std::string> sources;
    for (const ItemEntry& entry : program.dialog()->list().entries()) sources.push_back(entry.SourceUtf8());
    return sources;
  }
};

TEST_F(ApplicationTest, PathsOnTheCommandLineAreListedInOrderAndAMissingOneIsTold) {
  const std::string a = MakeFile("a.txt"), b = MakeFile("b.txt");
  // The missing file stands between the two good ones, and b comes before a. The result b, a
  // therefore shows command-line order and not name order, and shows that a failed path does not
  // end the intake.
  auto program = Start({QString::fromStdString(b), QString::fromStdString(files / "gone.txt"), QString::fromStdString(a)});
  EXPECT_THAT(ListedSources(*program), ElementsAre(b, a));
  EXPECT_THAT(ui.Messages(), ElementsAre("M エラー stop: ファイルが見つかりません\n" + (files / "gone.txt")));
}

TEST_F(ApplicationTest, RelativePathsAreTakenFromTheCurrentFolder) {
  const std::string a = MakeFile("a.txt");
  ASSERT_EQ(::mkdir((files / "sub").c_str(), 0700), 0);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(files.path());
  // The first three arguments name one file: the first is listed under its absolute path, and the
  // other two each bring an already-listed message. The URL is not touched by the current folder.
  auto program = Start({"a.txt", "./sub/../a.txt", Q(a), "http://a.example/rel.zip"});
  // The current folder belongs to the whole process, so it is put back before the expectations,
  // which may fail.
  std::filesystem::current_path(before);
  EXPECT_THAT(ListedSources(*program), ElementsAre(a, "http://a.example/rel.zip"));
  EXPECT_THAT(ui.Messages(), ElementsAre("M 注意 exclamation: そのURL・ファイルはすでに含まれています。",
                                         "M 注意 exclamation: そのURL・ファイルはすでに含まれています。"));
}

TEST_F(ApplicationTest, SwitchesAloneAddNothing) {
  // All three begin with a hyphen, the bare "-" included. None becomes a parameter, so none is
  // reported as a missing file either.
  auto program = Start({"-x", "--geometry", "-"});
  EXPECT_THAT(program->parameters(), IsEmpty());
  EXPECT_TRUE(program->dialog()->list().empty());
  EXPECT_THAT(ui.log, IsEmpty());
}

TEST_F(ApplicationTest, TheNameTakenLastIsShownAtTheNextStart) {
  {
    auto program = Start({});
    NameEdit(*program)->setText("山田の資料");
    program->dialog()->OnSubtitleChanged();  // takes the fields
    program->ExitInstance();
  }
  {
    auto program = Start({});
    EXPECT_EQ(NameEdit(*program)->text(), QStringLiteral("山田の資料"));
    NameEdit(*program)->clear();
    // The empty text has to be taken too, or this round would show no more than that untaken text
    // is not stored.
    program->dialog()->OnSubtitleChanged();
    program->ExitInstance();  // an empty name leaves the stored one
  }
  auto program = Start({});
  EXPECT_EQ(program->storedName(), "山田の資料");
}

TEST_F(ApplicationTest, ANameTypedButNeverTakenIsNotStored) {
  {
    auto program = Start({});
    NameEdit(*program)->setText("typed only");
    // Without OnSubtitleChanged the text is still only in the widget when the program ends.
    program->ExitInstance();
  }
  auto program = Start({});
  EXPECT_NE(NameEdit(*program)->text(), QStringLiteral("typed only"));
}

TEST_F(ApplicationTest, TheHelpPageSpeaksTheWindowsLanguageAndTellsWhatItDoesNow) {
  struct Case {
    Language language;
    const char* page;  // below the data folder
    std::vector<std::string> phrases;
  };
  const std::vector<Case> cases = {
      {Language::kJapanese, "Help/LTpkPro/index.htm",
       {"lang=\"ja\"", "ケルンを開いて編集する", "URL 欄で <kbd>Enter</kbd> キーを押しても追加", "選択したすべての行",
        "何も表示せずに保存を中止"}},
      {Language::kEnglish, "Help/LTpkPro/en/index.htm",
       {"lang=\"en\"", "Opening and editing a Cairn", "<kbd>Enter</kbd> in the field adds too", "Removes every selected row",
        "stops it quietly"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    // Set before Start, as each round expects the program made under a language to point to that
    // language's page.
    ASSERT_TRUE(UseLanguage(c.language));
    auto program = Start({});
    EXPECT_EQ(program->helpPath(), ltclib::ProgramDataFolder() + "/" + c.page);
    // A page that cannot be read counts as empty and so fails on its phrases.
    const std::string page = ltc::test::ReadFileBytes(program->helpPath()).value_or("");
    for (const std::string& phrase : c.phrases) EXPECT_THAT(page, ::testing::HasSubstr(phrase));
  }
  UseLanguage(Language::kJapanese);
}

TEST_F(ApplicationTest, OpeningACairnWritesNothingOnStandardError) {
  ItemList items(ui);
  ASSERT_TRUE(items.AddItem("http://a.example/a.zip"));
  DocumentFields fields;
  fields.name = "n";
  const std::string path = files / "doc.cr";
  // Saved before the capture of standard error begins, so only the opening is measured.
  ASSERT_TRUE(BuildAndSave(fields, items.entries(), session->link(), ui, {.path = path}));
  ::testing::internal::CaptureStderr();
  auto program = Start({QString::fromStdString(path)});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  // The list holds the item inside the document and not doc.cr itself: the path was opened, not
  // added.
  EXPECT_THAT(ListedSources(*program), ElementsAre("http://a.example/a.zip"));
}

TEST_F(ApplicationTest, TheHelpPageIsTheShippedOne) {
  auto program = Start({});
  EXPECT_EQ(std::filesystem::path(program->helpPath()).filename(), "index.htm");
  EXPECT_TRUE(std::filesystem::is_regular_file(program->helpPath())) << program->helpPath();
  EXPECT_THAT(ltc::test::ReadFileBytes(program->helpPath()).value_or(""), ::testing::HasSubstr("暗号コード"));
}

}  // namespace
}  // namespace ltpk::test
