/*
 * Checks the target root, a text kept in the user's settings file and shared by all libraries of
 * that user. Names go in and come out as Shift-JIS, while the file holds UTF-8 with backslashes
 * doubled. When nothing usable is stored, reading gives a fixed default text and still reports
 * success.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "library_fixture.h"

namespace ltc::test {
namespace {

using TargetRootTest = LibraryTest;

TEST_F(TargetRootTest, DefaultTextWhenNothingIsStored) {
  char buffer[260];
  ASSERT_EQ(ops.GetTargetRoot(handle, buffer, sizeof buffer), 1);
  EXPECT_EQ(std::string(buffer), Sjis("ここに名前を入力してください"));
}

TEST_F(TargetRootTest, RoundTripThroughTheSettingsFile) {
  const std::string name = Sjis("ソフト①髙橋\\x");
  ASSERT_EQ(ops.SetTargetRoot(handle, name.c_str()), 1);
  char buffer[260];
  ASSERT_EQ(ops.GetTargetRoot(handle, buffer, sizeof buffer), 1);
  EXPECT_EQ(std::string(buffer), name);
  // Another library sees the same setting, stored as UTF-8 in the user's settings file.
  LTCHandle other = ops.CreateLibrary();
  // Cleared so that the first library's answer, still in the buffer, cannot pass for the second
  // one's.
  std::memset(buffer, 0, sizeof buffer);
  ops.GetTargetRoot(other, buffer, sizeof buffer);
  ops.DestroyLibrary(other);
  EXPECT_EQ(std::string(buffer), name);
  const auto file = ReadFileBytes(user.config() + "/Harbourline/Lattice.conf");
  ASSERT_TRUE(file);
  EXPECT_NE(file->find("[settings]\nTargetRoot=ソフト①髙橋\\\\x\n"), std::string::npos) << *file;
}

// As with text properties, a full buffer gets no terminator: four bytes are written and the two
// after them stay as they were.
TEST_F(TargetRootTest, SmallBufferIsFilledWithoutTerminator) {
  ops.SetTargetRoot(handle, "abcdef");
  char buffer[6];
  std::memset(buffer, '#', sizeof buffer);
  ops.GetTargetRoot(handle, buffer, 4);
  EXPECT_EQ(std::string(buffer, 6), "abcd##");
}

TEST_F(TargetRootTest, UnreadableValuesGiveTheDefault) {
  const std::string path = user.config() + "/Harbourline/Lattice.conf";
  ops.SetTargetRoot(handle, "x");
  const std::string fallback = Sjis("ここに名前を入力してください");
  // One value is a byte over the limit, the other is not valid UTF-8. The 255-byte value further
  // down is the longest one accepted.
  for (const std::string& value : {std::string(256, 'a'), std::string("\xff\xfe")}) {
    ASSERT_TRUE(WriteFileBytes(path, "[settings]\nTargetRoot=" + value + "\n"));
    char buffer[300] = {};
    ops.GetTargetRoot(handle, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), fallback);
  }
  ASSERT_TRUE(WriteFileBytes(path, "[settings]\nTargetRoot=" + std::string(255, 'a') + "\n"));
  char buffer[300] = {};
  ops.GetTargetRoot(handle, buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer), std::string(255, 'a'));
}

TEST_F(TargetRootTest, UnwritableStoreIsNotReported) {
  // A plain file takes the folder's place, so the settings file cannot be created. SetTargetRoot
  // still returns 1, and the loss shows only when the value is read again.
  ASSERT_TRUE(WriteFileBytes(user.config() + "/Harbourline", "a file where the folder should be"));
  EXPECT_EQ(ops.SetTargetRoot(handle, "lost"), 1);
  char buffer[260];
  ops.GetTargetRoot(handle, buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer), Sjis("ここに名前を入力してください"));
}

}  // namespace
}  // namespace ltc::test
