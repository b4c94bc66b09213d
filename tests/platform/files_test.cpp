/*
 * Tests temporary files, files that replace an older one, and the settings file on the real file
 * system, each test in the folders of its own IsolatedUser. A ReplacingFile is opened, written
 * through file(), optionally staged and then committed. Until the commit the target keeps its old
 * bytes, and dropping the object abandons the new ones. Whole folder listings are compared to find
 * leftovers. Forked children end by _exit or a signal, so they do not run the parent's cleanup.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "platform/settings.h"
#include "platform/temp_file.h"
#include "test_env.h"

namespace ltc {
namespace {

using test::IsolatedUser;
using test::ScopedEnv;
using test::ListFolder;
using test::ReadFileBytes;
using test::WriteFileBytes;

// The inner block ends the TempFile's life, and the listing after it shows that the file went with
// it. rfind with position 0 tests whether the path begins with the prefix. Mode 0600 keeps the
// contents to the owner.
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

// The first writer goes out of scope without Commit, which must leave the old file as it was. The
// second one commits. The final listing holds the user's four folders and doc.cr, so neither
// writer left a temporary file behind.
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

// The first path is an existing folder, the second lies in a folder that does not exist. Both are
// refused at Open, before anything is written.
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
  // The five are config, data, doc.cr, home and tmp.
  EXPECT_EQ(ListFolder(user.root()).size(), 5u) << "no temporary file is left";
}

TEST(ReplacingFileTest, ModeComesFromTheFileItselfNeverThroughALink) {
  IsolatedUser user;
  const std::string shared = user.root() + "/shared", link = user.home() + "/a.txt";
  ASSERT_TRUE(WriteFileBytes(shared, "theirs"));
  ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
  ASSERT_EQ(symlink(shared.c_str(), link.c_str()), 0);
  // The mask is set for Open alone and put back before Commit. The new file is expected to have
  // 0666 without the bits of 022, that is 0644, and not the 0777 of the file behind the link.
  const mode_t mask = umask(022);
  auto out = ReplacingFile::Open(link);
  umask(mask);
  ASSERT_TRUE(out);
  std::fputs("mine", out->file());
  ASSERT_TRUE(out->Commit());
  struct stat st {};
  // lstat looks at the name itself, so this shows that the link was replaced by a regular file.
  // The checks after it show that the file it pointed to kept its bytes and mode.
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  EXPECT_EQ(ReadFileBytes(shared), "theirs");
  ASSERT_EQ(stat(shared.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0777u);
}

TEST(ReplacingFileTest, StagedFileWaitsHiddenUntilCommit) {
  IsolatedUser user;
  const std::string target = user.home() + "/b.txt";
  ASSERT_TRUE(WriteFileBytes(target, "old"));
  auto out = ReplacingFile::Open(target);
  ASSERT_TRUE(out);
  std::fputs("new", out->file());
  ASSERT_TRUE(out->Stage());
  // Stage finishes the writing and gives up the stream, so all text must be written before it.
  // Commit then has only to put the finished file in place.
  EXPECT_EQ(out->file(), nullptr);
  const std::vector<std::string> names = ListFolder(user.home());
  ASSERT_EQ(names.size(), 2u);
  // The staged file comes first in the listing because "." sorts before "b".
  EXPECT_TRUE(names[0].starts_with(".LT")) << names[0];
  EXPECT_EQ(ReadFileBytes(target), "old");
  ASSERT_TRUE(out->Commit());
  EXPECT_EQ(ReadFileBytes(target), "new");
  EXPECT_EQ(ListFolder(user.home()), std::vector<std::string>{"b.txt"});
}

TEST(ReplacingFileTest, AKilledWriterLeavesNothingWhereUnnamedFilesExist) {
  IsolatedUser user;
  // Unnamed files depend on the file system, so the folder is probed first. Without them the test
  // is skipped, because a killed process cannot remove a named temporary file.
  const int probe = open(user.home().c_str(), O_TMPFILE | O_RDWR, 0600);
  if (probe < 0) GTEST_SKIP() << "no unnamed files in " << user.home();
  close(probe);
  const std::string target = user.home() + "/doc.cra";
  ASSERT_TRUE(WriteFileBytes(target, "old"));
  const pid_t child = fork();
  // The flush moves the text out of the stream's buffer into the file, so there is a half-written
  // file when the kill comes. SIGKILL runs no destructors, which leaves any cleanup to the system.
  // A failed Open exits with 3, and the parent's WIFSIGNALED check then fails.
  if (child == 0) {
    auto out = ReplacingFile::Open(target);
    if (!out) _exit(3);
    std::fputs("half of the new", out->file());
    std::fflush(out->file());
    raise(SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(ReadFileBytes(target), "old");
  EXPECT_EQ(ListFolder(user.home()), std::vector<std::string>{"doc.cra"});
}

// The same key in groups a and b must stay two entries. The values carry a line break, a backslash
// and spaces at their ends, which a line-based file would lose or misread without escaping. A key
// that was not written reads as nullopt, not as empty text.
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

TEST(SettingsTest, FreshAccountGetsEveryFolderOwnerOnly) {
  IsolatedUser user;
  // Takes away the variable that IsolatedUser relies on for its config folder, so the path falls
  // back to .config in the home folder. Declared after user, it is undone before user is
  // destroyed.
  const ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
  ASSERT_TRUE(WriteSetting("settings", "TargetRoot", "x"));
  EXPECT_EQ(SettingsFilePath(), user.home() + "/.config/Harbourline/Lattice.conf");
  // Both folders are checked because .config is itself created here: a single call to WriteSetting
  // makes the whole chain, each with mode 0700.
  for (const std::string& folder : {user.home() + "/.config", user.home() + "/.config/Harbourline"}) {
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0) << folder;
    EXPECT_EQ(st.st_mode & 07777, 0700u) << folder;
  }
  EXPECT_EQ(ReadSetting("settings", "TargetRoot"), "x");
}

// Each child adds its own key to the one settings file. If two of them read the same old contents
// and both wrote back, one key would be lost, so finding all 24 shows that the writers take turns.
TEST(SettingsTest, ParallelWritersKeepEveryEntry) {
  IsolatedUser user;
  constexpr int kWriters = 24;
  std::vector<pid_t> children;
  for (int i = 0; i < kWriters; ++i) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // _exit keeps the child from returning into the test and destroying its copy of user, which
    // would remove folders the others still use. The status tells the parent whether the write
    // succeeded.
    if (child == 0) _exit(WriteSetting("parallel", "key" + std::to_string(i), std::to_string(i)) ? 0 : 1);
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int i = 0; i < kWriters; ++i) EXPECT_EQ(ReadSetting("parallel", "key" + std::to_string(i)), std::to_string(i));
}

}  // namespace
}  // namespace ltc
