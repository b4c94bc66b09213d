// Edits in place of one file at the same time: each waits for the one before it,
// and a file changed behind an edit's back is not replaced.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "cairn_runner.h"
#include "test_env.h"

namespace ltc::test {
namespace {

constexpr auto kWaitLimit = std::chrono::seconds(10);

class EditRaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteFileBytes(Path("a.txt"), "first"));
    ASSERT_EQ(Cairn({"build", "-q", "--name", "N", "-o", "doc.cra", "a.txt"}).status, 0);
  }
  std::string Path(const std::string& name) const { return user.root() + "/" + name; }
  CairnResult Cairn(std::vector<std::string> args) const { return RunCairn(CairnCall(std::move(args), user.root())); }

  // Opens the FIFO |path| for writing once a reader has it open; -1 when none comes in time.
  static int WriterOnceRead(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    while (std::chrono::steady_clock::now() < deadline) {
      const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0 || errno != ENXIO) return fd;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
  }

  IsolatedUser user;
};

TEST_F(EditRaceTest, EditsAtOnceKeepEveryChange) {
  constexpr int kEdits = 8;
  std::vector<std::future<CairnResult>> edits;
  for (int k = 0; k < kEdits; ++k) {
    const std::string name = "add" + std::to_string(k) + ".txt";
    ASSERT_TRUE(WriteFileBytes(Path(name), name));
    edits.push_back(std::async(std::launch::async, [this, name] { return Cairn({"edit", "-q", "doc.cra", "--add", name}); }));
  }
  for (std::future<CairnResult>& edit : edits) {
    const CairnResult r = edit.get();
    EXPECT_EQ(r.status, 0) << r.err;
  }
  const CairnResult listed = Cairn({"edit", "--list", "doc.cra"});
  EXPECT_NE(listed.out.find("a.txt\t"), std::string::npos) << listed.out;
  for (int k = 0; k < kEdits; ++k) {
    const std::string name = "add" + std::to_string(k) + ".txt";
    EXPECT_NE(listed.out.find(name + "\t"), std::string::npos) << name << " lost:\n" << listed.out;
  }
  EXPECT_EQ(Cairn({"check", "doc.cra"}).status, 0);
}

// The edit waits on its new code (a FIFO) after it has read the file; meanwhile
// the file is changed as another program would, without the lock.
TEST_F(EditRaceTest, AFileChangedDuringTheEditIsNotReplaced) {
  struct Case {
    const char* label;
    bool replaced;  // a new file renamed over it, else rewritten where it is
  };
  for (const Case& c : {Case{"rewritten", false}, Case{"replaced", true}}) {
    SCOPED_TRACE(c.label);
    unlink(Path("doc.cra").c_str());
    ASSERT_EQ(Cairn({"build", "-q", "--name", "N", "-o", "doc.cra", "a.txt"}).status, 0);
    const std::string fifo = Path("code.fifo");
    unlink(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto edit = std::async(std::launch::async,
                           [this] { return Cairn({"edit", "-q", "doc.cra", "--title", "T", "--new-code-file", "code.fifo"}); });
    const int writer = WriterOnceRead(fifo);
    ASSERT_GE(writer, 0) << "the edit never read its code";
    const std::string changed = "something else entirely";
    if (c.replaced) {
      ASSERT_TRUE(WriteFileBytes(Path("other"), changed));
      ASSERT_EQ(std::rename(Path("other").c_str(), Path("doc.cra").c_str()), 0);
    } else {
      ASSERT_TRUE(WriteFileBytes(Path("doc.cra"), changed));
    }
    ASSERT_EQ(write(writer, "code\n", 5), 5);
    close(writer);
    const CairnResult r = edit.get();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("doc.cra changed while it was being edited; nothing was written"), std::string::npos)
        << r.err;
    EXPECT_EQ(ReadFileBytes(Path("doc.cra")), changed);
    for (const std::string& name : ListFolder(user.root())) EXPECT_NE(name.front(), '.') << name << " left";
  }
}

}  // namespace
}  // namespace ltc::test
