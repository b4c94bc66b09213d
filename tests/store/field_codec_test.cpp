/*
 * Checks the field codec and the store key behind it. A text becomes a field of capital letters
 * whose length follows from the text's length, and a malformed field decodes to an empty string.
 * FieldFault judges the shape of a field from its letters alone, while the round trips go through
 * the codec object and through the free functions, which must agree.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/settings.h"
#include "store_checks.h"
#include "test_env.h"

namespace ltc::test {
namespace {

// A block is 8 bytes and becomes 16 letters, with one opening and one key letter around them all:
// 9 bytes need 2 blocks, so 2 * 16 + 2 = 34, and 260 bytes need 33 blocks, so 530. An empty text
// gives no field at all.
TEST(FieldCodecTest, LengthFollowsTheBlocks) {
  const FieldCodec codec(DefaultKey());
  struct Case { std::size_t bytes, letters; };
  for (const Case c : {Case{0, 0}, Case{1, 18}, Case{7, 18}, Case{8, 18}, Case{9, 34}, Case{16, 34}, Case{17, 50},
                       Case{260, 530}}) {
    EXPECT_EQ(codec.Encode(std::string(c.bytes, 'x')).size(), c.letters) << c.bytes;
    EXPECT_EQ(EncodedFieldLength(c.bytes), c.letters) << c.bytes;
  }
}

TEST(FieldCodecTest, FieldOpensWithTheLetterBeforeItsLastAndNeverRepeatsIt) {
  const FieldCodec codec(DefaultKey());
  std::set<char> keyLetters;
  // If key letters are spread evenly, 300 fields miss a given letter about 8 times in a million
  // runs, so the check for A and Z below is stable.
  for (int i = 0; i < 300; ++i) {
    const std::string field = codec.Encode(std::string(1 + i % 20, static_cast<char>('a' + i % 26)));
    ASSERT_EQ(FieldFault(field), "") << field;
    keyLetters.insert(field.back());
  }
  EXPECT_TRUE(keyLetters.contains('A') && keyLetters.contains('Z'));  // "Z" opens the fields of "A"
}

TEST(FieldCodecTest, TextsComeBackUnchanged) {
  const FieldCodec codec(DefaultKey());
  std::string allBytes;
  // These 255 bytes are 31 full blocks and one of 7, so the last block is only partly filled.
  for (int b = 1; b < 256; ++b) allBytes += static_cast<char>(b);
  std::string longest;
  while (longest.size() < 260) longest += Sjis("あ");
  struct Case { const char* label; std::string text; };
  for (const Case& c : {Case{"one byte", "a"}, Case{"one block", "12345678"}, Case{"block and one", "123456789"},
                        Case{"japanese", Sjis("アカウント名")}, Case{"nec and ibm rows", Sjis("髙橋①")},
                        Case{"every byte but zero", allBytes}, Case{"longest text", longest}}) {
    const std::string field = codec.Encode(c.text);
    EXPECT_EQ(field.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << c.label;
    EXPECT_EQ(codec.Decode(field), c.text) << c.label;
    EXPECT_EQ(DecodeField(EncodeField(c.text, DefaultKey()), DefaultKey()), c.text) << c.label;
  }
}

TEST(FieldCodecTest, FieldsThatDecodeToNothing) {
  const FieldCodec codec(DefaultKey());
  // Eight bytes fill one block, so the field has 18 letters; cutting it to 17 or adding one leaves
  // 15 or 17 inner letters, neither a multiple of 16.
  const std::string good = codec.Encode("password");
  std::string keyInside = good;
  // The key letter marks where a field ends in a line, so it may not occur earlier in the field.
  keyInside[5] = good.back();
  std::string digitInside = good;
  digitInside[3] = '7';
  std::string smallOpening = good;
  smallOpening[0] = static_cast<char>(smallOpening[0] + 32);
  struct Case { const char* label; std::string field; };
  for (const Case& c : {Case{"empty", ""}, Case{"one letter", "A"}, Case{"two letters", "ZA"},
                        Case{"three letters", "ABC"}, Case{"inner length 15", good.substr(0, 17)},
                        Case{"inner length 17", good + "B"}, Case{"key letter inside", keyInside},
                        Case{"digit inside", digitInside}, Case{"small opening letter", smallOpening}})
    EXPECT_EQ(codec.Decode(c.field), "") << c.label;
}

// Encoding an empty text gives no letters, which would leave a gap in a line; the filler keeps the
// place with a full 18-letter field that still reads as empty.
TEST(FieldCodecTest, EmptyFillerHoldsOneBlockAndReadsEmpty) {
  const FieldCodec codec(DefaultKey());
  for (int i = 0; i < 20; ++i) {
    const std::string filler = codec.EncodeEmpty();
    EXPECT_EQ(filler.size(), 18u);
    EXPECT_EQ(FieldFault(filler), "");
    EXPECT_EQ(codec.Decode(filler), "");
  }
}

TEST(FieldCodecTest, AnotherKeyReadsAnotherText) {
  const std::string field = EncodeField("LatticeAcnt1.0", DefaultKey());
  EXPECT_NE(DecodeField(field, StoreKeyFromText("another key")), "LatticeAcnt1.0");
}

TEST(FieldCodecTest, RandomLettersAreOneToFiveOfTwentyFive) {
  for (const char first : {'A', 'a'}) {
    std::set<std::size_t> lengths;
    std::set<char> letters;
    for (int i = 0; i < 500; ++i) {
      const std::string s = RandomLetters(first);
      ASSERT_TRUE(s.size() >= 1 && s.size() <= 5) << s;
      lengths.insert(s.size());
      for (char c : s) {
        // The upper bound is exclusive, so Z and z are never drawn.
        ASSERT_TRUE(c >= first && c < first + 25) << s;
        letters.insert(c);
      }
    }
    EXPECT_EQ(lengths.size(), 5u);
    EXPECT_EQ(letters.size(), 25u);
  }
}

// Longer texts are cut and shorter ones padded with zero bytes: the 19 characters lose XYZ, and
// abc gains 13 zeros.
TEST(StoreKeyTest, KeyIsSixteenBytesOfTheText) {
  struct Case { std::string text, bytes; };
  for (const Case& c : {Case{"", std::string(kDefaultStoreKey)}, Case{"abc", std::string("abc") + std::string(13, '\0')},
                        Case{"0123456789abcdefXYZ", "0123456789abcdef"}}) {
    const StoreKey key = StoreKeyFromText(c.text);
    EXPECT_EQ(std::string(key.begin(), key.end()), c.bytes) << c.text;
  }
  EXPECT_EQ(kDefaultStoreKey.size(), kStoreKeyBytes);
}

TEST(StoreKeyTest, SettingChoosesTheKey) {
  IsolatedUser user;
  // No restart stands between the writes and the reads, so each call has to look the setting up
  // again.
  EXPECT_EQ(StoreKeyFromSettings(), DefaultKey());
  ASSERT_TRUE(WriteSetting(kStoreKeyGroup, kStoreKeyName, "my own key"));
  EXPECT_EQ(StoreKeyFromSettings(), StoreKeyFromText("my own key"));
  ASSERT_TRUE(WriteSetting(kStoreKeyGroup, kStoreKeyName, ""));
  EXPECT_EQ(StoreKeyFromSettings(), DefaultKey());
}

}  // namespace
}  // namespace ltc::test
