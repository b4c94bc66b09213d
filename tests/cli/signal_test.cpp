// cairn ended by SIGINT, SIGTERM or SIGHUP in the middle of its work: the old
// files stay as they were, nothing new is left, and the program ends by the
// signal (a shell sees 128 + its number).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <thread>

#include "cairn_runner.h"
#include "test_env.h"

namespace ltc::test {
namespace {

constexpr const char* kProgram = LTPK_TEST_BIN_DIR "/cairn";
constexpr std::size_t kLargeBytes = 48u << 20;   // long enough to be caught in the middle
constexpr long long kMidwayBytes = 8ll << 20;    // read before the signal is sent
constexpr auto kGuard = std::chrono::seconds(30);

std::string Scrambled(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint64_t x = 88172645463325252ull;
  for (std::size_t i = 0; i + 8 <= size; i += 8) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    std::memcpy(&bytes[i], &x, 8);
  }
  return bytes;
}

// Bytes the process has read so far; -1 once it is gone.
long long BytesRead(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

// Starts cairn in |folder| as a shell would (default signal actions), sends it
// |sent| once it has read kMidwayBytes, and returns its wait status.
int InterruptedRun(const std::vector<std::string>& args, const std::string& folder, int sent) {
  const pid_t child = fork();
  if (child == 0) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, SIG_DFL);
    if (chdir(folder.c_str()) != 0) _exit(126);
    setenv("LTPK_DATA_DIR", LTPK_TEST_DATA_DIR, 1);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
    std::vector<char*> argv{const_cast<char*>(kProgram)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(kProgram, argv.data());
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + kGuard;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    const long long read = BytesRead(child);
    if (read >= kMidwayBytes || std::chrono::steady_clock::now() > deadline) {
      kill(child, read >= kMidwayBytes ? sent : SIGKILL);
      waitpid(child, &status, 0);
      return status;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return status;  // ended before it was reached: the case fails on the status
}

struct Case {
  const char* command;
  int signal;
};

class SignalTest : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteFileBytes(Path("big.bin"), Scrambled(kLargeBytes)));
    ASSERT_TRUE(WriteFileBytes(Path("doc.cra"), "old"));
  }
  std::string Path(const std::string& name) const { return user.home() + "/" + name; }

  IsolatedUser user;
};

TEST_P(SignalTest, OldFilesStayAndNothingIsLeft) {
  const Case c = GetParam();
  // doc.cra holds no Cairn: only --force lets a build replace it.
  std::vector<std::string> args{"build", "--name", "N", "--force", "-o", "doc.cra", "big.bin"};
  std::vector<std::string> before{"big.bin", "doc.cra"};
  if (std::string(c.command) == "extract") {
    // A sound archive, unpacked once into a new folder and once over the file it holds.
    CairnCall build({"build", "--name", "N", "-o", "whole.cra", "big.bin"}, user.home());
    ASSERT_EQ(RunCairn(build).status, 0);
    before = {"big.bin", "doc.cra", "whole.cra"};
    const int status = InterruptedRun({"extract", "whole.cra", "new"}, user.home(), c.signal);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), c.signal);
    ASSERT_TRUE(WriteFileBytes(Path("big.bin"), "old"));
    args = {"extract", "--force", "whole.cra", "."};
  }
  const int status = InterruptedRun(args, user.home(), c.signal);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), c.signal);
  EXPECT_EQ(ListFolder(user.home()), before);
  EXPECT_EQ(std::string(c.command) == "extract" ? ReadFileBytes(Path("big.bin")) : ReadFileBytes(Path("doc.cra")),
            "old");
  EXPECT_TRUE(user.TempEntries().empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, SignalTest,
                         testing::Values(Case{"build", SIGINT}, Case{"build", SIGTERM}, Case{"build", SIGHUP},
                                         Case{"extract", SIGINT}, Case{"extract", SIGTERM},
                                         Case{"extract", SIGHUP}),
                         [](const testing::TestParamInfo<Case>& row) {
                           return std::string(row.param.command) + "_" + sigabbrev_np(row.param.signal);
                         });

}  // namespace
}  // namespace ltc::test
