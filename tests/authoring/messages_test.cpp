/*
 * Checks how shown texts are formatted and translated, and that the texts written into documents
 * can be stored in code page 932. The translation is state shared by these calls: once set, it
 * affects Tr, Format and the comparison with a shown text alike.
 */
#include "app/authoring/messages.h"

#include <gtest/gtest.h>

#include "platform/cp932.h"

namespace ltpk::test {
namespace {

TEST(MessagesTest, FormatReplacesTheFirstPlaceholder) {
  EXPECT_EQ(text::Format("%s はURL", "x"), "x はURL");
  EXPECT_EQ(text::Format("(%s) %s", "a"), "(a) %s");
  EXPECT_EQ(text::Format("none", "a"), "none");
}

// A translation that marks the texts it gives.
std::string Marked(const text::Shown& shown) { return std::string("[") + shown.context + "] " + shown.source; }

class TranslationTest : public ::testing::Test {
 protected:
  // Returns to the source texts, so a translation set by one test does not leak into the next.
  void TearDown() override { text::UseTranslation(nullptr); }
};

TEST_F(TranslationTest, ShownTextsAreTheSourceUntilATranslationIsUsed) {
  EXPECT_EQ(text::Tr(text::kCaptionError), "エラー");
  EXPECT_EQ(text::Format(text::kBadUrl, "x"), "x はURLの形式が正しくありません。正しいURLを指定してください。");
  text::UseTranslation(&Marked);
  EXPECT_EQ(text::Tr(text::kCaptionError), "[Program] エラー");
  text::UseTranslation(nullptr);
  EXPECT_EQ(text::Tr(text::kCaptionError), "エラー");
}

TEST_F(TranslationTest, PatternsAreTranslatedBeforeTheValuesGoIn) {
  text::UseTranslation(&Marked);
  // The value's own %s stays as it is, so inserted text is not scanned for placeholders again.
  EXPECT_EQ(text::Format(text::kFailurePath, "%s.cr"), "[Saving] ファイル: %s.cr");
  EXPECT_EQ(text::Format(text::kCannotRepresent, "a.cr", "b"),
            "[Opening] a.cr は一覧で表せない内容を含んでいるため開けません（b）。内容はすべて cairn show で表示できます。");
}

TEST_F(TranslationTest, AShownTextIsRecognisedInTheLanguageInUse) {
  EXPECT_TRUE(std::string("注意") == text::kCaptionCaution);
  EXPECT_FALSE(std::string("エラー") == text::kCaptionCaution);
  text::UseTranslation(&Marked);
  EXPECT_TRUE(std::string("[Program] 注意") == text::kCaptionCaution);
  EXPECT_FALSE(std::string("注意") == text::kCaptionCaution);
}

TEST(MessagesTest, DocumentTextsHaveCodePage932Forms) {
  for (const std::string_view t : {text::kDocumentComment, text::kTaskName, text::kFileListName,
                                   text::kAttachmentSourceName, text::kAttachmentFileListName}) {
    const auto cp932 = ltc::Utf8ToCp932(t);
    ASSERT_TRUE(cp932) << t;
    EXPECT_EQ(text::LibraryText(t), *cp932);
    // If the two forms were equal, the comparison above could not tell a conversion from a plain
    // copy.
    EXPECT_NE(*cp932, std::string(t));
  }
}

}  // namespace
}  // namespace ltpk::test
