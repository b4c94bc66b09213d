// Every field, box and list of the window and of the save-name dialog has a name for
// assistive technology and an Alt key, in either language.
#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <map>
#include <ostream>
#include <set>

#include "app/window/application_setup.h"
#include "app/window/item_list_view.h"
#include "app/window/qt_text.h"
#include "app/window/save_name_dialog.h"
#include "window_fixture.h"

namespace ltpk::test {
namespace {

struct NamesCase {
  const char* label;
  Language language;
  std::map<std::string, std::string> names;          // object name: accessible name, main dialog
  std::map<std::string, std::string> saveNameNames;  // the same in the save-name dialog
};
void PrintTo(const NamesCase& c, std::ostream* os) { *os << c.label; }

std::string AccessibleName(QWidget* widget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  return face ? U(face->text(QAccessible::Name)) : std::string("<no interface>");
}

// The mnemonic keys of the labels and buttons of |window|, each once; a key used twice fails.
std::map<QWidget*, QKeySequence> Keys(QWidget* window) {
  std::map<QWidget*, QKeySequence> keys;
  std::set<QString> seen;
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (!label->buddy()) continue;
    const QKeySequence key = QKeySequence::mnemonic(label->text());
    EXPECT_FALSE(key.isEmpty()) << U(label->text());
    EXPECT_TRUE(seen.insert(key.toString()).second) << "twice: " << U(key.toString());
    keys[label->buddy()] = key;
  }
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    if (button->shortcut().isEmpty()) continue;
    EXPECT_TRUE(seen.insert(button->shortcut().toString()).second) << "twice: " << U(button->shortcut().toString());
    keys[button] = button->shortcut();
  }
  return keys;
}

class AccessibilityTest : public WindowTest, public ::testing::WithParamInterface<NamesCase> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(UseLanguage(GetParam().language));
  }
  void TearDown() override {
    UseLanguage(Language::kJapanese);
    WindowTest::TearDown();
  }
};

TEST_P(AccessibilityTest, EveryFieldHasANameAndAnAltKeyReachesIt) {
  StartDialog();
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  Find<QAbstractButton>("encrypt")->click();  // the code fields can take the focus
  const std::map<QWidget*, QKeySequence> keys = Keys(dialog.get());
  for (const auto& [object, name] : GetParam().names) {
    SCOPED_TRACE(object);
    QWidget* widget = Find<QWidget>(object.c_str());
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(AccessibleName(widget), name);
    if (object == "list" || object == "subtitle") continue;  // reached by Tab; the subtitle through its box
    ASSERT_EQ(keys.count(widget), 1u) << "no Alt key";
    if (qobject_cast<QLineEdit*>(widget)) {
      Find<QWidget>("save")->setFocus();
      QTest::keySequence(dialog.get(), keys.at(widget));
      EXPECT_TRUE(widget->hasFocus());
    }
  }
}

// English marks a letter of the word ("&Paste"); Japanese adds the letter ("貼り付け(&V)").
TEST_P(AccessibilityTest, AltKeysAreMarkedAsTheLanguageMarksThem) {
  StartDialog();
  std::vector<QString> texts;
  for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
    if (!button->text().isEmpty()) texts.push_back(button->text());
  for (QLabel* label : dialog->findChildren<QLabel*>())
    if (label->buddy()) texts.push_back(label->text());
  ASSERT_GT(texts.size(), 15u);
  for (const QString& text : texts) {
    EXPECT_TRUE(text.contains(QLatin1Char('&'))) << U(text);
    if (GetParam().language == Language::kEnglish) {
      EXPECT_FALSE(text.contains(QStringLiteral("(&"))) << U(text);
    }
  }
}

TEST_P(AccessibilityTest, TheSaveNameDialogsFieldsHaveNamesAndAltKeys) {
  StartDialog();
  CSaveNameDlg saveName(dialog.get());
  const std::map<QWidget*, QKeySequence> keys = Keys(&saveName);
  for (const auto& [object, name] : GetParam().saveNameNames) {
    SCOPED_TRACE(object);
    QWidget* widget = saveName.findChild<QWidget*>(QString::fromStdString(object));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(AccessibleName(widget), name);
    EXPECT_EQ(keys.count(widget), 1u) << "no Alt key";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Window, AccessibilityTest,
    ::testing::Values(
        NamesCase{"japanese",
                  Language::kJapanese,
                  {{"name", "名前"}, {"title", "タイトル"}, {"subtitle", "サブタイトル"}, {"url", "URL"},
                   {"code", "暗号コード"}, {"confirmation", "確認"}, {"list", "項目の一覧"},
                   {"temporaryFolder", "一時フォルダに保存する"}, {"useSubtitle", "サブタイトル"},
                   {"encrypt", "添付ファイルの暗号化を行う"}},
                  {{"saveName", "保存名"}, {"source", "ファイル名"}}},
        NamesCase{"english",
                  Language::kEnglish,
                  {{"name", "Name"}, {"title", "Title"}, {"subtitle", "Subtitle"}, {"url", "URL"}, {"code", "Code"},
                   {"confirmation", "Confirm"}, {"list", "Items"}, {"temporaryFolder", "Save in a temporary folder"},
                   {"useSubtitle", "Subtitle"}, {"encrypt", "Encrypt the attachments"}},
                  {{"saveName", "Save name"}, {"source", "File name"}}}),
    [](const auto& row) { return std::string(row.param.label); });

}  // namespace
}  // namespace ltpk::test
