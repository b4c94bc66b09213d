// Each command reads the file it is given once: the opens of a Cairn archive and
// of a plain Cairn are counted under strace, and no temporary file is made to
// read a document.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "cairn_runner.h"
#include "test_env.h"

namespace ltc::test {
namespace {

// A command reads its file on at most this many opens: one probe, one load.
constexpr int kMostOpens = 2;

std::optional<std::string> Strace() {
  for (const char* path : {"/usr/bin/strace", "/bin/strace"})
    if (access(path, X_OK) == 0) return std::string(path);
  return std::nullopt;
}

struct Traced {
  CairnResult result;
  int opens = 0;        // of the file given
  int temporaries = 0;  // files made in the temporary folder
};

class ReadOnceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    strace_ = Strace();
    if (!strace_) GTEST_SKIP() << "strace (to count the opens) is not installed";
    ASSERT_TRUE(WriteFileBytes(user.root() + "/one.txt", "first attachment\n"));
    ASSERT_TRUE(WriteFileBytes(user.root() + "/two.bin", std::string(5000, 'z')));
    CairnCall build({"build", "--name", "Doc", "-o", "doc.cra", "one.txt", "two.bin"}, user.root());
    ASSERT_EQ(RunCairn(build).status, 0);
    ASSERT_TRUE(WriteFileBytes(user.root() + "/code", "sesame\n"));
    CairnCall secret({"build", "--name", "Doc", "--code-file", "code", "-o", "secret.cra", "one.txt"}, user.root());
    ASSERT_EQ(RunCairn(secret).status, 0);
    CairnCall plain({"build", "--name", "Doc", "-o", "doc.cr", "http://example.com/a.txt"}, user.root());
    ASSERT_EQ(RunCairn(plain).status, 0);
  }

  // Runs cairn |args| under strace and counts the opens that name |file|.
  Traced Run(std::vector<std::string> args, const std::string& file) {
    const std::string trace = user.root() + "/trace";
    CairnCall call(std::move(args), user.root());
    call.wrapper = {*strace_, "-f", "-qq", "-e", "trace=open,openat,creat", "-o", trace};
    // The leak check of a sanitized build does not run under ptrace.
    const char* asan = std::getenv("ASAN_OPTIONS");
    call.env = {{"ASAN_OPTIONS", std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0"},
                {"VISUAL", "true"}};  // an editor that leaves the text as it is
    Traced traced{RunCairn(call)};
    std::ifstream lines(trace);
    const std::regex named("\"(\\./)?" + std::regex_replace(file, std::regex(R"([.])"), R"(\.)") + "\"");
    const std::string temporary = "\"" + user.temp() + "/";
    for (std::string line; std::getline(lines, line);) {
      if (std::regex_search(line, named)) ++traced.opens;
      if (line.find(temporary) != std::string::npos && line.find("O_CREAT") != std::string::npos) ++traced.temporaries;
    }
    unlink(trace.c_str());
    return traced;
  }

  IsolatedUser user;
  std::optional<std::string> strace_;
};

TEST_F(ReadOnceTest, EachCommandOpensItsFileOnlyAsOftenAsItMust) {
  struct Case {
    const char* label;
    std::vector<std::string> args;
    std::string file;
    int most = kMostOpens;
    bool reads = true;  // reads only: no temporary file at all
  };
  const Case cases[] = {
      {"edit --list of an archive", {"edit", "--list", "doc.cra"}, "doc.cra"},
      {"edit --list of a Cairn", {"edit", "--list", "doc.cr"}, "doc.cr"},
      {"edit of an archive into another", {"edit", "--title", "X", "-o", "b.cra", "doc.cra"}, "doc.cra", kMostOpens, false},
      {"edit of an encrypted archive into another",
       {"edit", "--code-file", "code", "--title", "X", "-o", "e.cra", "secret.cra"}, "secret.cra", kMostOpens, false},
      {"edit --list of an encrypted archive", {"edit", "--code-file", "code", "--list", "secret.cra"}, "secret.cra"},
      // The text is edited in a file of its own.
      {"edit --json-edit of an encrypted archive", {"edit", "--code-file", "code", "--json-edit", "secret.cra"},
       "secret.cra", kMostOpens, false},
      {"edit of a Cairn into another", {"edit", "--title", "X", "-o", "b.cr", "doc.cr"}, "doc.cr", kMostOpens, false},
      {"show of an archive", {"show", "doc.cra"}, "doc.cra"},
      {"show --json of an archive", {"show", "--json", "doc.cra"}, "doc.cra"},
      {"show of a Cairn", {"show", "doc.cr"}, "doc.cr"},
      {"check of an archive", {"check", "doc.cra"}, "doc.cra"},
      {"check of an encrypted archive", {"check", "--code-file", "code", "secret.cra"}, "secret.cra"},
      {"check of a Cairn", {"check", "doc.cr"}, "doc.cr"},
      {"extract of an archive", {"extract", "-q", "doc.cra", "out"}, "doc.cra"},
      {"extract of an encrypted archive", {"extract", "-q", "--code-file", "code", "secret.cra", "secret"}, "secret.cra"},
  };
  for (const Case& c : cases) {
    const Traced traced = Run(c.args, c.file);
    EXPECT_EQ(traced.result.status, 0) << c.label << "\n" << traced.result.err;
    EXPECT_GE(traced.opens, 1) << c.label << ": the trace names the file it reads";
    EXPECT_LE(traced.opens, c.most) << c.label;
    if (c.reads) {
      EXPECT_EQ(traced.temporaries, 0) << c.label << ": a temporary file to read the document";
    }
  }
}

}  // namespace
}  // namespace ltc::test
