/*
 * Checks that the process is not dumpable while a secret is held and that the memory of a secret
 * is zeroed when it goes. The first is read back from the kernel with prctl, the second by looking
 * at the buffer after the change. The dumpable flag belongs to the whole process, so the tests on
 * it skip when it is not 1 at the start.
 */
#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/secret_memory.h"

namespace ltc {
namespace {

TEST(SecretHoldTest, NotDumpableWhileAnyHoldLives) {
  if (prctl(PR_GET_DUMPABLE) != 1) GTEST_SKIP() << "not dumpable to begin with";
  {
    const SecretHold first;
    EXPECT_EQ(prctl(PR_GET_DUMPABLE), 0);
    // The copy counts as a hold of its own; the optional lets it end before the first one does.
    std::optional<SecretHold> second(first);
    EXPECT_EQ(prctl(PR_GET_DUMPABLE), 0);
    second.reset();
    EXPECT_EQ(prctl(PR_GET_DUMPABLE), 0) << "the first still holds";
  }
  EXPECT_EQ(prctl(PR_GET_DUMPABLE), 1);
}

TEST(WipeTextTest, EveryByteOfTheBufferIsZeroAfterwards) {
  // The short text usually fits inside the string object while the long one needs the heap, so
  // both kinds of storage are covered.
  for (const std::string& text : {std::string("short"), std::string(100, 'x')}) {
    std::string secret = text;
    const char* buffer = secret.data();
    // Taken before the wipe and used as the bound below, so the bytes behind the text are checked
    // too.
    const std::size_t room = secret.capacity();
    WipeText(secret);
    EXPECT_TRUE(secret.empty());
    ASSERT_EQ(secret.data(), buffer) << "the buffer is kept, so it can be read here";
    for (std::size_t i = 0; i < room; ++i) ASSERT_EQ(buffer[i], '\0') << i;
  }
}

// The code lives in the object itself: what is read through data() after a change
// is all that the object still holds of the old code.
bool AllZero(const HeldCode& code) {
  for (std::size_t i = 0; i < kCodeBytes; ++i)
    if (code.data()[i] != '\0') return false;
  return true;
}

TEST(HeldCodeTest, HoldsUpToTheCodeSizeAndWipesWhatGoes) {
  HeldCode code;
  EXPECT_TRUE(code.empty());
  ASSERT_TRUE(code.Set("abcdefgh12345678"));
  EXPECT_EQ(code.view(), "abcdefgh12345678");
  EXPECT_EQ(code.length(), 16);
  ASSERT_TRUE(code.Set("xyz"));
  EXPECT_EQ(code.view(), "xyz");
  EXPECT_EQ(std::string_view(code.data() + 3, kCodeBytes - 3), std::string(kCodeBytes - 3, '\0'))
      << "the longer code's tail is wiped";
  // Sixteen characters fitted above, seventeen do not. The refusal also drops the "xyz" held until
  // now.
  EXPECT_FALSE(code.Set("abcdefgh123456789")) << "longer than a code";
  EXPECT_TRUE(code.empty());
  EXPECT_TRUE(AllZero(code));
  ASSERT_TRUE(code.Set("abc"));
  // The view points into the buffer that Set overwrites; wiping the old code before reading the
  // new one would lose "bc".
  ASSERT_TRUE(code.Set(code.view().substr(1)));  // a part of itself
  EXPECT_EQ(code.view(), "bc");
  code.Clear();
  EXPECT_TRUE(AllZero(code));
}

TEST(HeldCodeTest, ACopyMovedFromIsWiped) {
  HeldCode first;
  ASSERT_TRUE(first.Set("secret"));
  HeldCode second(std::move(first));
  EXPECT_EQ(second.view(), "secret");
  EXPECT_TRUE(first.empty());
  EXPECT_TRUE(AllZero(first));
  HeldCode third;
  third = std::move(second);
  EXPECT_EQ(third.view(), "secret");
  EXPECT_TRUE(AllZero(second));
  const HeldCode copy = third;
  EXPECT_EQ(copy.view(), "secret");
}

TEST(HeldCodeTest, NotDumpableWhileACodeIsHeld) {
  if (prctl(PR_GET_DUMPABLE) != 1) GTEST_SKIP() << "not dumpable to begin with";
  HeldCode code;
  EXPECT_EQ(prctl(PR_GET_DUMPABLE), 1) << "an empty holder holds nothing";
  ASSERT_TRUE(code.Set("k"));
  EXPECT_EQ(prctl(PR_GET_DUMPABLE), 0);
  {
    const HeldCode copy = code;
    // This ends the hold of |code|, so the flag stays 0 only if the copy took one of its own.
    code.Clear();
    EXPECT_EQ(prctl(PR_GET_DUMPABLE), 0) << "the copy still holds";
  }
  EXPECT_EQ(prctl(PR_GET_DUMPABLE), 1);
}

}  // namespace
}  // namespace ltc
