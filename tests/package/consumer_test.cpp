// Another project links ltclib every way it may: embedded by add_subdirectory (its
// own targets' names and install untouched), installed shared or static through
// find_package(ltclib CONFIG), and through pkg-config. Each builds the C program in
// tests/fixtures/consumer against what it found and runs it: the operations, a
// failed save's detail and the code page conversions.
#include <gtest/gtest.h>
#include <unistd.h>

#include "installed_tree.h"
#include "test_env.h"

namespace ltc::test {
namespace {

const std::string kConsumer = LTPK_TEST_FIXTURES "/consumer";
const std::string kCMake = Quoted(LTPK_TEST_CMAKE);

bool IsPresent(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// What the program prints for a save into |path|, whose folder does not exist: the
// library's interface version and the name it set, the failure's path and reason,
// then the conversions' lengths, their round trip, and a refused character.
std::string Printed(const std::string& path) {
  return "1.0.5 Doc\nsaved 0, detail 1: " + path + ": No such file or directory\nconverted 4 6 same, refused -1\n";
}

class ConsumerTest : public ::testing::Test {
 protected:
  std::string Missing() const { return folder_ / "no-such-folder/made.cr"; }
  // Configures and builds the consumer project with |options|, then runs it.
  ShellResult BuildWithCMake(const std::string& options) const {
    const std::string build = Quoted(folder_ / "build");
    return RunShell(kCMake + " --no-warn-unused-cli -S " + Quoted(kConsumer) + " -B " + build +
                    " -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS=" +
                    Quoted(LTPK_TEST_CONSUMER_FLAGS) + " -DCMAKE_CXX_FLAGS=" + Quoted(LTPK_TEST_CONSUMER_FLAGS) + " " +
                    options + " >/dev/null && " + kCMake + " --build " + build + " -j 8 --target consumer >/dev/null && " +
                    build + "/consumer " + Quoted(Missing()));
  }
  // Compiles main.c with the flags "pkg-config <pkgConfig>" gives for ltclib, then runs it.
  ShellResult BuildWithPkgConfig(const std::string& prefix, const std::string& pkgConfig) const {
    const std::string program = Quoted(folder_ / "consumer-pc");
    return RunShell("export PKG_CONFIG_PATH=" + Quoted(prefix + "/" LTPK_TEST_LIBDIR "/pkgconfig") +
                    "; cc " LTPK_TEST_CONSUMER_FLAGS " -o " + program + " " + Quoted(kConsumer + "/main.c") + " " +
                    Quoted(kConsumer + "/authoring.c") + " $(pkg-config " + pkgConfig + " ltclib) && " + program + " " +
                    Quoted(Missing()));
  }
  ScopedTempDir folder_;
};

TEST_F(ConsumerTest, EmbeddedGivesTheLibraryOnly) {
  // Neither the command line's nor the window's packages are looked for.
  const ShellResult r = BuildWithCMake("-DLTPK_SOURCE=" + Quoted(LTPK_TEST_SOURCE_DIR) +
                                       " -DCMAKE_DISABLE_FIND_PACKAGE_CLI11=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, Printed(Missing()));
  // The consumer's install holds its own program and nothing of the tree's.
  ScopedTempDir prefix;
  const ShellResult installed = RunShell(kCMake + " --install " + Quoted(folder_ / "build") + " --prefix " +
                                         Quoted(prefix.path()) + " >/dev/null && cd " + Quoted(prefix.path()) +
                                         " && find . ! -type d | sort");
  ASSERT_EQ(installed.status, 0) << installed.output;
  EXPECT_EQ(installed.output, "./bin/consumer\n");
  EXPECT_FALSE(IsPresent(folder_ / "build/ltpk/bin/cairn"));
}

TEST_F(ConsumerTest, InstalledThroughFindPackage) {
  const ShellResult r = BuildWithCMake("-DCMAKE_PREFIX_PATH=" + Quoted(InstalledPrefix()));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, Printed(Missing()));
  const ShellResult linked = RunShell("readelf -d " + Quoted(folder_ / "build/consumer"));
  EXPECT_EQ(linked.output.find("Shared library: [libltclib.so.1]") != std::string::npos, LTPK_TEST_SHARED_LTCLIB)
      << linked.output;
}

TEST_F(ConsumerTest, InstalledThroughPkgConfig) {
  const ShellResult r = BuildWithPkgConfig(InstalledPrefix(), "--cflags --libs");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, Printed(Missing()));
  // Plain paths, as installed.
  const ShellResult flags = RunShell("PKG_CONFIG_PATH=" + Quoted(InstalledPrefix() + "/" LTPK_TEST_LIBDIR "/pkgconfig") +
                                     " pkg-config --cflags --libs ltclib");
  EXPECT_TRUE(flags.output.starts_with("-I" + InstalledPrefix() + "/include ")) << flags.output;
  EXPECT_NE(flags.output.find(" -L" + InstalledPrefix() + "/" LTPK_TEST_LIBDIR " -lltclib"), std::string::npos)
      << flags.output;
  EXPECT_EQ(flags.output.find("/.."), std::string::npos) << flags.output;
}

// The library alone, static, built and installed from this tree as a project that
// takes the static library would (no programs, no tests).
TEST_F(ConsumerTest, InstalledStaticThroughFindPackageAndPkgConfig) {
  const std::string tree = Quoted(folder_ / "static");
  const std::string prefix = folder_ / "static-prefix";
  const ShellResult built = RunShell(
      kCMake + " -S " + Quoted(LTPK_TEST_SOURCE_DIR) + " -B " + tree + " -DBUILD_SHARED_LIBS=OFF -DLTPK_PROGRAMS=OFF" +
      " -DBUILD_TESTING=OFF -DLTPK_INSTALL=ON -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_C_FLAGS=" + Quoted(LTPK_TEST_CONSUMER_FLAGS) +
      " -DCMAKE_CXX_FLAGS=" + Quoted(LTPK_TEST_CONSUMER_FLAGS) + " >/dev/null && " + kCMake + " --build " + tree +
      " -j 8 >/dev/null && " + kCMake + " --install " + tree + " --prefix " + Quoted(prefix) + " >/dev/null");
  ASSERT_EQ(built.status, 0) << built.output;
  EXPECT_TRUE(IsPresent(prefix + "/" LTPK_TEST_LIBDIR "/libltclib.a"));
  EXPECT_FALSE(IsPresent(prefix + "/bin"));
  // ISA-L is looked up again where the consumer builds, not named by this machine's path.
  const ShellResult exported = RunShell("cat " + Quoted(prefix + "/" LTPK_TEST_LIBDIR) + "/cmake/ltclib/*.cmake");
  EXPECT_EQ(exported.output.find("libisal.so"), std::string::npos) << exported.output;

  const ShellResult cmake = BuildWithCMake("-DCMAKE_PREFIX_PATH=" + Quoted(prefix));
  ASSERT_EQ(cmake.status, 0) << cmake.output;
  EXPECT_EQ(cmake.output, Printed(Missing()));
  // A static-only install names its floors and dependencies in Libs and Requires: no --static needed.
  const ShellResult pc = BuildWithPkgConfig(prefix, "--cflags --libs");
  ASSERT_EQ(pc.status, 0) << pc.output;
  EXPECT_EQ(pc.output, Printed(Missing()));
}

}  // namespace
}  // namespace ltc::test
