/*
 * Reads the kernel's dumpable flag around nested holds, and the raw buffer of a wiped string, to
 * check both helpers from outside.
 */
#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <optional>

#include "platform/secret_memory.h"

namespace ltc {
namespace {

TEST(SecretHoldTest, NotDumpableWhileAnyHoldLives) {
  if (prctl(PR_GET_DUMPABLE) != 1) GTEST_SKIP() << "not dumpable to begin with";
  {
    const SecretHold first;
    EXPECT_EQ(prctl(PR_GET_DUMPABLE), 0);
    // A copy counts as a hold of its own, so two are alive from here to the reset.
    std::optional<SecretHold> second(first);
    EXPECT_EQ(prctl(PR_GET_DUMPABLE), 0);
    second.reset();
    EXPECT_EQ(prctl(PR_GET_DUMPABLE), 0) << "the first still holds";
  }
  EXPECT_EQ(prctl(PR_GET_DUMPABLE), 1);
}

TEST(WipeTextTest, EveryByteOfTheBufferIsZeroAfterwards) {
  for (const std::string& text : {std::string("short"), std::string(100, 'x')}) {
    std::string secret = text;
    const char* buffer = secret.data();
    // Taken before the wipe, because the loop below reads the whole capacity, past the old length
    // too.
    const std::size_t room = secret.capacity();
    WipeText(secret);
    EXPECT_TRUE(secret.empty());
    ASSERT_EQ(secret.data(), buffer) << "the buffer is kept, so it can be read here";
    for (std::size_t i = 0; i < room; ++i) ASSERT_EQ(buffer[i], '\0') << i;
  }
}

}  // namespace
}  // namespace ltc
