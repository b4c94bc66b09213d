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

TEST(MessagesTest, DocumentTextsHaveCodePage932Forms) {
  for (const std::string_view t : {text::kDocumentComment, text::kTaskName, text::kFileListName,
                                   text::kAttachmentSourceName, text::kAttachmentFileListName}) {
    const auto cp932 = ltc::Utf8ToCp932(t);
    ASSERT_TRUE(cp932) << t;
    EXPECT_EQ(text::LibraryText(t), *cp932);
    EXPECT_NE(*cp932, std::string(t));
  }
}

}  // namespace
}  // namespace ltpk::test
