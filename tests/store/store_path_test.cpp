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

TEST(StorePathTest, NothingIsCreatedAboveTheVendorFolder) {
  IsolatedUser user;
  const std::string missing = user.root() + "/no such folder";
  ScopedEnv data("XDG_DATA_HOME", missing);
  ResolveStorePath();
  EXPECT_EQ(StoreFilePath(), missing + "/Harbourline/Lattice/ant");
  EXPECT_FALSE(Exists(missing));
}

}  // namespace
}  // namespace ltc::test
