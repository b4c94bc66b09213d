// A code or password never reaches a core file: cairn is crashed (SIGSEGV,
// injected by strace) at each system call from the moment it opens the file with
// the secret to its end, and every core it leaves is searched for the secret.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cairn_runner.h"
#include "test_env.h"

// Under AddressSanitizer the program writes no core (its own SIGSEGV handler, and
// cores off for the shadow memory) and its leak check cannot run under ptrace.
#if defined(__SANITIZE_ADDRESS__)
#define LTPK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LTPK_ADDRESS_SANITIZER 1
#endif
#endif

namespace ltc::test {
namespace {

constexpr const char* kCode = "Kq8-zW3!pX";        // short: it would sit in a string's own buffer
constexpr const char* kPassword = "Pw9%rT2@hL.long.password";
constexpr const char* kTraced = "openat,read,write,prctl";

std::optional<std::string> ToolPath(const std::string& name) {
  for (const char* folder : {"/usr/bin", "/bin", "/usr/local/bin"})
    if (access((std::string(folder) + "/" + name).c_str(), X_OK) == 0) return std::string(folder) + "/" + name;
  return std::nullopt;
}

// Why this machine cannot give the test its cores, or nothing when it can.
std::optional<std::string> NoCores() {
#ifdef LTPK_ADDRESS_SANITIZER
  return std::string("built with AddressSanitizer, which turns core files off");
#endif
  std::ifstream pattern("/proc/sys/kernel/core_pattern");
  std::string text;
  std::getline(pattern, text);
  if (text.empty() || text.front() == '|' || text.find('/') != std::string::npos)
    return "the core pattern \"" + text + "\" does not write cores into the crashing program's folder";
  rlimit limit{};
  if (getrlimit(RLIMIT_CORE, &limit) != 0 || limit.rlim_max == 0) return "core files are limited to 0 bytes";
  if (!ToolPath("strace")) return "strace (to inject the crashes) is not installed";
  return std::nullopt;
}

struct Step {
  std::string syscall;
  int occurrence;  // of that system call in its thread, from 1
};

// The traced system calls of a run from the first that names |secretFile| on.
std::vector<Step> StepsAfter(const std::string& trace, const std::string& secretFile) {
  std::vector<Step> steps;
  std::map<std::pair<std::string, std::string>, int> counts;  // (thread, system call)
  bool reached = false;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t space = line.find(' '), paren = line.find('(');
    if (space == std::string::npos || paren == std::string::npos || paren < space) continue;
    const std::string thread = line.substr(0, space), call = line.substr(space + 1, paren - space - 1);
    const int n = ++counts[{thread, call}];
    reached = reached || line.find("\"" + secretFile + "\"") != std::string::npos;
    if (reached) steps.push_back({call, n});
  }
  return steps;
}

struct Scenario {
  const char* label;
  std::vector<std::string> args;
  std::string secretFile;  // the file the secret is read from
  std::string secret;
};

class CoreDumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteFileBytes(Path("a.txt"), "some text"));
    ASSERT_TRUE(WriteFileBytes(Path("code"), std::string(kCode) + "\n"));
    ASSERT_TRUE(WriteFileBytes(Path("new"), std::string(kCode) + "2\n"));
    ASSERT_TRUE(WriteFileBytes(Path("password"), std::string(kPassword) + "\n"));
    ASSERT_EQ(Run({"build", "-q", "--name", "N", "--code-file", "code", "-o", "doc.cra", "a.txt"}, {}).status, 0);
  }
  std::string Path(const std::string& name) const { return user.root() + "/" + name; }
  CairnResult Run(std::vector<std::string> args, std::vector<std::string> wrapper) const {
    CairnCall call(std::move(args), user.root());
    call.wrapper = std::move(wrapper);
    call.dumpCore = true;
    return RunCairn(call);
  }
  // Removes every core in the folder; true when one holds |secret|.
  bool CoresHold(const std::string& secret) {
    bool found = false;
    for (const std::string& name : ListFolder(user.root())) {
      if (name.rfind("core", 0) != 0) continue;
      const std::optional<std::string> bytes = ReadFileBytes(Path(name));
      found = found || (bytes && bytes->find(secret) != std::string::npos);
      std::filesystem::remove(Path(name));
    }
    return found;
  }

  IsolatedUser user;
};

TEST_F(CoreDumpTest, NoCoreHoldsTheSecretAtAnyStep) {
  if (const std::optional<std::string> reason = NoCores()) GTEST_SKIP() << reason->c_str();
  const std::string strace = *ToolPath("strace");
  const Scenario scenarios[] = {
      {"build", {"build", "-q", "--name", "N", "--code-file", "code", "-o", "out.cra", "a.txt"}, "code", kCode},
      {"edit", {"edit", "-q", "doc.cra", "--code-file", "code", "--title", "T", "-o", "out.cra"}, "code", kCode},
      {"rekey", {"edit", "-q", "doc.cra", "--code-file", "code", "--new-code-file", "new", "-o", "out.cra"}, "code",
       kCode},
      // Saved over itself: the library keeps the new code for the records it wrote.
      {"edit in place", {"edit", "-q", "doc.cra", "--code-file", "code", "--title", "T"}, "code", kCode},
      {"extract", {"extract", "-q", "--code-file", "code", "doc.cra", "out"}, "code", kCode},
      {"check", {"check", "--code-file", "code", "doc.cra"}, "code", kCode},
      {"accounts", {"accounts", "add", "--server", "s", "--password-file", "password", "acc"}, "password", kPassword},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.label);
    const auto clean = [&] {
      std::filesystem::remove_all(Path("out"));
      std::filesystem::remove(Path("out.cra"));
      std::filesystem::remove_all(user.data());
    };
    clean();
    const CairnResult traced = Run(s.args, {strace, "-f", "-qq", "-o", Path("trace"), "-e", std::string("trace=") + kTraced});
    ASSERT_EQ(traced.status, 0) << traced.err;
    const std::vector<Step> steps = StepsAfter(ReadFileBytes(Path("trace")).value_or(""), s.secretFile);
    ASSERT_FALSE(steps.empty()) << "the secret file is never opened";
    int crashed = 0;
    for (const Step& step : steps) {
      clean();
      const std::string inject = "inject=" + step.syscall + ":signal=SIGSEGV:when=" + std::to_string(step.occurrence);
      const CairnResult r = Run(s.args, {strace, "-f", "-qq", "-o", "/dev/null", "-e",
                                         std::string("trace=") + kTraced, "-e", inject});
      if (r.status != 0) ++crashed;
      EXPECT_FALSE(CoresHold(s.secret)) << "a core holds the secret after a crash at " << step.syscall << " #"
                                        << step.occurrence;
    }
    EXPECT_GT(crashed, 0) << "no step crashed the program";
  }
}

}  // namespace
}  // namespace ltc::test
