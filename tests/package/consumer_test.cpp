// Another project links ltclib three ways: embedded by add_subdirectory, installed
// through find_package(ltclib CONFIG), and through pkg-config. Each builds the
// small program in tests/fixtures/consumer and runs it.
#include <gtest/gtest.h>

#include "installed_tree.h"
#include "test_env.h"

namespace ltc::test {
namespace {

const std::string kConsumer = LTPK_TEST_FIXTURES "/consumer";
// What the program prints: the library's interface version and the name it set.
const std::string kPrinted = "1.0.5 Doc\n";

class ConsumerTest : public ::testing::Test {
 protected:
  // Configures and builds the consumer project with |options|, then runs it.
  ShellResult BuildWithCMake(const std::string& options) const {
    const std::string build = Quoted(folder_ / "build");
    return RunShell(Quoted(LTPK_TEST_CMAKE) + " -S " + Quoted(kConsumer) + " -B " + build +
                    " -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS=" + Quoted(LTPK_TEST_CONSUMER_FLAGS) + " -DCMAKE_CXX_FLAGS=" +
                    Quoted(LTPK_TEST_CONSUMER_FLAGS) + " " + options + " >/dev/null && " + Quoted(LTPK_TEST_CMAKE) +
                    " --build " + build + " -j 8 --target consumer >/dev/null && " + build + "/consumer");
  }
  ScopedTempDir folder_;
};

TEST_F(ConsumerTest, EmbeddedByAddSubdirectory) {
  const ShellResult r = BuildWithCMake("-DLTPK_SOURCE=" + Quoted(LTPK_TEST_SOURCE_DIR));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, kPrinted);
}

TEST_F(ConsumerTest, InstalledThroughFindPackage) {
  const ShellResult r = BuildWithCMake("-DCMAKE_PREFIX_PATH=" + Quoted(InstalledPrefix()));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, kPrinted);
}

TEST_F(ConsumerTest, InstalledThroughPkgConfig) {
  const std::string program = Quoted(folder_ / "consumer");
  const ShellResult r =
      RunShell("export PKG_CONFIG_PATH=" + Quoted(InstalledPrefix() + "/" LTPK_TEST_LIBDIR "/pkgconfig") + "; cc " LTPK_TEST_CONSUMER_FLAGS " -o " + program + " " +
               Quoted(kConsumer + "/main.c") + " $(pkg-config --cflags --libs ltclib) && " + program);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, kPrinted);
}

}  // namespace
}  // namespace ltc::test
