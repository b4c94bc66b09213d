/*
 * Checks that ResolveStorePath settles the path StoreFilePath returns and creates the folders
 * above it, reading the results back from disk with stat.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "library/store_path.h"
#include "test_env.h"

namespace ltc::test {
namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

TEST(StorePathTest, FolderChainBelowTheApplicationDataFolder) {
  IsolatedUser user;
  ResolveStorePath();
  EXPECT_EQ(StoreFilePath(), user.data() + "/Harbourline/Lattice/ant");
  EXPECT_TRUE(Exists(user.data() + "/Harbourline/Lattice"));
  EXPECT_FALSE(Exists(StoreFilePath()));  // the file comes with the first save
}

// The mask keeps the setuid, setgid and sticky bits, so a comparison with 0700 is exact; a path
// that stat cannot read gives 0 and fails it.
unsigned ModeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(StorePathTest, EveryMissingFolderIsMadeOwnerOnly) {
  IsolatedUser user;
  // A fresh account: no application-data folder, nor the folder above it.
  const std::string local = user.home() + "/.local";
  ScopedEnv data("XDG_DATA_HOME", std::nullopt);
  ResolveStorePath();
  EXPECT_EQ(StoreFilePath(), local + "/share/Harbourline/Lattice/ant");
  // Parents are checked too, since a wider mode on one would not show in the last folder.
  for (const std::string& folder : {local, local + "/share", local + "/share/Harbourline",
                                    local + "/share/Harbourline/Lattice"})
    EXPECT_EQ(ModeOf(folder), 0700u) << folder;
}

}  // namespace
}  // namespace ltc::test
