#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/settings.h"
#include "platform/temp_file.h"
#include "test_env.h"

namespace ltc {
namespace {

using test::IsolatedUser;
using test::ListFolder;
using test::ReadFileBytes;
using test::WriteFileBytes;

TEST(TempFileTest, NamedLTInTheTemporaryFolderAndRemovedAfterUse) {
  IsolatedUser user;
  std::string path;
  {
    auto temp = TempFile::Create();
    ASSERT_TRUE(temp);
    path = temp->path();
    EXPECT_EQ(path.rfind(user.temp() + "/LT", 0), 0u) << path;
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
  EXPECT_TRUE(user.TempEntries().empty());
}

TEST(ReplacingFileTest, OldFileStaysUntilCommit) {
  IsolatedUser user;
  const std::string target = user.root() + "/doc.cr";
  ASSERT_TRUE(WriteFileBytes(target, "old"));
  {
    auto out = ReplacingFile::Open(target);
    ASSERT_TRUE(out);
    std::fputs("new but abandoned", out->file());
  }
  EXPECT_EQ(ReadFileBytes(target), "old");
  auto out = ReplacingFile::Open(target);
  ASSERT_TRUE(out);
  std::fputs("new", out->file());
  EXPECT_EQ(ReadFileBytes(target), "old");
  ASSERT_TRUE(out->Commit());
  EXPECT_EQ(ReadFileBytes(target), "new");
  EXPECT_EQ(ListFolder(user.root()), (std::vector<std::string>{"config", "data", "doc.cr", "home", "tmp"}));
}

TEST(ReplacingFileTest, RefusesFoldersAndMissingFolders) {
  IsolatedUser user;
  EXPECT_FALSE(ReplacingFile::Open(user.home()));
  EXPECT_FALSE(ReplacingFile::Open(user.root() + "/missing/x.cr"));
}

TEST(ReplacingFileTest, FullDiskFailsTheCommitAndKeepsTheOldFile) {
  IsolatedUser user;
  const std::string target = user.root() + "/doc.cr";
  ASSERT_TRUE(WriteFileBytes(target, "old"));
  auto out = ReplacingFile::Open(target);
  ASSERT_TRUE(out);
  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  // Point the stream's descriptor at a device that refuses every write.
  ASSERT_GE(dup2(fileno(full), fileno(out->file())), 0);
  std::fclose(full);
  std::fputs("new", out->file());
  EXPECT_FALSE(out->Commit());
  EXPECT_EQ(ReadFileBytes(target), "old");
  EXPECT_EQ(ListFolder(user.root()).size(), 5u) << "no temporary file is left";
}

TEST(SettingsTest, KeepsOtherEntriesAndEscapesLineBreaks) {
  IsolatedUser user;
  ASSERT_TRUE(WriteSetting("a", "k", "one"));
  ASSERT_TRUE(WriteSetting("b", "k", "two\nlines\\ "));
  ASSERT_TRUE(WriteSetting("a", "k2", " x "));
  EXPECT_EQ(ReadSetting("a", "k"), "one");
  EXPECT_EQ(ReadSetting("b", "k"), "two\nlines\\ ");
  EXPECT_EQ(ReadSetting("a", "k2"), " x ");
  EXPECT_EQ(ReadSetting("b", "k2"), std::nullopt);
  EXPECT_EQ(SettingsFilePath(), user.config() + "/Harbourline/Lattice.conf");
}

}  // namespace
}  // namespace ltc
