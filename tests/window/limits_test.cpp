// Edit limits counted in code page 932 bytes.
#include <gmock/gmock.h>

#include <QLineEdit>

#include "app/window/cp932_limit.h"
#include "app/window/qt_text.h"
#include "window_fixture.h"

namespace ltpk::test {
namespace {

// Checks that text is measured in code page 932 bytes and that the dialog's fields cut inserted
// text to limits in that measure. The counting function is tested alone first; the LimitsTest
// cases then insert into the real fields and compare what is kept.
TEST(Cp932ByteCountTest, CountsAsTheCodePageStoresTheText) {
  // A kanji counts 2 bytes and a half-width katakana 1, so "a漢ｱ" gives 1 + 2 + 1 = 4.
  const struct {
    const char* text;
    std::size_t bytes;
  } cases[] = {
      {"", 0}, {"abc", 3}, {"漢字", 4}, {"ｱｲｳ", 3}, {"①髙", 4}, {"a漢ｱ", 4}, {"😀", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp932ByteCount(Q(c.text)), c.bytes) << c.text;
}

class LimitsTest : public WindowTest {};

TEST_F(LimitsTest, TypedAndPastedTextIsCutToTheFieldsLimit) {
  StartDialog();
  // No character is split. The title keeps 130 kanji, which is 260 bytes. The code field holds 16
  // bytes: after 15 letters a kanji would make 17, so it is dropped whole.
  const struct {
    const char* field;
    QString insert;
    QString kept;
  } cases[] = {
      {"name", QString(300, 'a'), QString(260, 'a')},
      {"title", QString(140, u'漢'), QString(130, u'漢')},
      {"subtitle", QString(270, u'ｱ'), QString(260, u'ｱ')},
      {"code", QString(9, u'漢'), QString(8, u'漢')},
      {"confirmation", QString(20, 'c'), QString(16, 'c')},
      {"code", QStringLiteral("abcdefghijklmno漢"), QStringLiteral("abcdefghijklmno")},
  };
  for (const auto& c : cases) {
    QLineEdit* edit = Edit(c.field);
    edit->clear();
    edit->setEnabled(true);
    edit->insert(c.insert);
    EXPECT_EQ(edit->text(), c.kept) << c.field;
  }
}

TEST_F(LimitsTest, AFullFieldTakesNoMoreCharacters) {
  StartDialog();
  QLineEdit* code = Edit("code");
  code->setEnabled(true);
  code->insert(QString(16, 'x'));
  // In the middle of the text, so a field that took the "y" and cut its end instead would show it.
  code->setCursorPosition(3);
  code->insert("y");
  EXPECT_EQ(code->text(), QString(16, 'x'));
  EXPECT_EQ(code->cursorPosition(), 3);
}

}  // namespace
}  // namespace ltpk::test
