// What the writers take: document texts up to 259 UTF-16 units, attachment names an archive can unpack.
#include "app/authoring/writable_text.h"

#include <gtest/gtest.h>

#include "library/ltclib_tools.h"
#include "test_env.h"

namespace ltpk::test {
namespace {

using ltc::test::Sjis;

std::string Repeat(const std::string& piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

TEST(WritableTextTest, DocumentTextsHoldAtMost259Units) {
  struct Case { const char* label; std::string cp932; bool fits; };
  const Case cases[] = {
      {"empty", "", true},
      {"259 ASCII", std::string(259, 'a'), true},
      {"260 ASCII", std::string(260, 'a'), false},
      {"259 double-byte characters (518 bytes)", Sjis(Repeat("あ", 259)), true},
      {"260 double-byte characters", Sjis(Repeat("あ", 260)), false},
      {"not code page 932", "\x81", false},
  };
  for (const Case& c : cases) EXPECT_EQ(FitsDocumentText(c.cp932), c.fits) << c.label;
}

TEST(WritableTextTest, SaveNamesAnArchiveCarries) {
  struct Case { const char* label; std::string cp932; bool carried; };
  const Case cases[] = {
      {"plain", "a.txt", true},
      {"Japanese", Sjis("日本語.txt"), true},
      {"a trail byte 0x5C is no backslash", Sjis("ソ.txt"), true},
      {"empty", "", false},
      {"dot", ".", false},
      {"two dots", "..", false},
      {"dots inside", "a..b", true},
      {"slash", "a/b", false},
      {"backslash", "a\\b", false},
      {"colon", "a:b", false},
      {"NUL", std::string("a\0b", 3), false},
      {"escape", "a\x1b[2Jb", false},
      {"delete", "a\x7f", false},
      // A file name takes at most 255 bytes in UTF-8, the file system's form.
      {"255 ASCII", std::string(255, 'a'), true},
      {"256 ASCII", std::string(256, 'a'), false},
      {"85 half-width katakana (255 UTF-8 bytes)", Sjis(Repeat("ｶ", 85)), true},
      {"86 half-width katakana (86 bytes, 258 in UTF-8)", Sjis(Repeat("ｶ", 86)), false},
      {"85 double-byte characters (255 UTF-8 bytes)", Sjis(Repeat("あ", 85)), true},
      {"86 double-byte characters", Sjis(Repeat("あ", 86)), false},
      {"not code page 932", "\x81", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ltclib::IsCarriableEntryName(c.cp932), c.carried) << c.label;
}

}  // namespace
}  // namespace ltpk::test
