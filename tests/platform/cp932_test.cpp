#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace ltc {
namespace {

struct Case {
  const char* label;
  std::string cp932;
  std::string utf8;
};

// The characters that set code page 932 apart: a second byte of 0x5C, NEC and IBM rows.
const Case kCases[] = {
    {"ascii with backslash", "a\\b~", "a\\b~"},
    {"so (trail byte 0x5C)", "\x83\x5C", "ソ"},
    {"NEC circled one", "\x87\x40", "①"},
    {"IBM taka", "\xFB\xFC", "髙"},
    {"half-width katakana", "\xB6\xB2\xD9\xDD", "ｶｲﾙﾝ"},
    {"empty", "", ""},
};

TEST(Cp932Test, ConvertsBothWaysUnchanged) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8);
    EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932);
    const auto wide = Cp932ToUtf16(c.cp932);
    ASSERT_TRUE(wide);
    EXPECT_EQ(Utf16ToCp932(*wide), c.cp932);
  }
  EXPECT_EQ(Cp932ToUtf16("\x83\x5C\x87\x40"), u"ソ①");
}

TEST(Cp932Test, ReportsWhatCannotBeConverted) {
  EXPECT_FALSE(Cp932ToUtf8("\x83"));          // a lead byte without its second byte
  EXPECT_FALSE(Cp932ToUtf8("\xA0"));          // unassigned
  EXPECT_FALSE(Utf8ToCp932("\xF0\x9F\x98\x80"));  // emoji
  EXPECT_FALSE(Utf8ToCp932("한국어"));        // Hangul
  EXPECT_FALSE(Utf8ToCp932("\xC3"));          // broken UTF-8
  EXPECT_FALSE(Utf16ToCp932(u"\xD800"));      // lone surrogate
  EXPECT_EQ(Cp932ToUtf8OrRaw("\x83"), "\x83");
}

}  // namespace
}  // namespace ltc
