// Interrupted runs leave nothing: each case ends a child process by a signal
// while it holds temporary and half-written files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "platform/signal_cleanup.h"
#include "platform/temp_file.h"
#include "test_env.h"

namespace ltc {
namespace {

using test::IsolatedUser;
using test::ListFolder;
using test::ReadFileBytes;
using test::WriteFileBytes;

// Runs |work| in a child with the cleanup installed; |work| ends by sending the
// child a signal. The child's wait status.
int ChildStatus(const std::function<void()>& work) {
  const pid_t child = fork();
  if (child == 0) {
    InstallSignalCleanup();
    work();
    _exit(0);  // not reached when the signal ends the child
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

class SignalCleanupTest : public testing::TestWithParam<int> {
 protected:
  IsolatedUser user;
  std::string out() const { return user.root() + "/out"; }
};

TEST_P(SignalCleanupTest, ReplacedFileStaysAndNothingIsLeft) {
  ASSERT_TRUE(WriteFileBytes(user.home() + "/doc.cra", "old"));
  const int status = ChildStatus([&] {
    auto temp = TempFile::Create();
    auto file = ReplacingFile::Open(user.home() + "/doc.cra");
    std::fputs("half of the new", file->file());
    std::fflush(file->file());
    // A new folder with a staged file in it, as an extraction holds them before the renames.
    mkdir(out().c_str(), 0777);
    const CleanupOnSignal folder(out(), CleanupOnSignal::Kind::kFolder);
    auto staged = ReplacingFile::Open(out() + "/b.txt");
    std::fputs("whole", staged->file());
    if (!temp || !staged->Stage() || ListFolder(out()).size() != 1) _exit(3);
    raise(GetParam());
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), GetParam());
  EXPECT_EQ(ReadFileBytes(user.home() + "/doc.cra"), "old");
  EXPECT_EQ(ListFolder(user.home()), std::vector<std::string>{"doc.cra"});
  EXPECT_TRUE(user.TempEntries().empty());
  EXPECT_EQ(ListFolder(user.root()), (std::vector<std::string>{"config", "data", "home", "tmp"}));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalCleanupTest, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& row) { return std::string(sigabbrev_np(row.param)); });

}  // namespace
}  // namespace ltc
