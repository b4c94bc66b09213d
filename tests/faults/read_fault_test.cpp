// Attachments that cannot be read whole while an archive is saved: a read error,
// a file that shrinks and a file that grows while it is packed. The save fails,
// the archive that was there stays as it was and no temporary file is left.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "fault_fixture.h"

namespace ltc::test {
namespace {

constexpr std::size_t kMiB = 1 << 20;

class ReadFaultTest : public FaultTest {
 protected:
  // The files that change lie outside the work folder, which must not change.
  ScopedTempDir sources;

  void TearDown() override {
    SetProgressHook(nullptr, nullptr);
    FaultTest::TearDown();
  }

  // Saves over an existing archive and expects the save to fail cleanly.
  void ExpectSaveFails() {
    const std::string target = work / "old.cra";
    ASSERT_TRUE(WriteFileBytes(target, "the archive that was there before"));
    const FolderSnapshot before = Snapshot(work.path());
    EXPECT_EQ(ops.SaveDocument(handle, document, target.c_str(), 2), 0);
    ExpectUnchanged(before);
  }
};

// Changes the file at |path| once the save has packed some of it.
struct Change {
  std::string path;
  bool shrink;
  bool done = false;

  static int Hook(long long done, long long, void* context) {
    auto* self = static_cast<Change*>(context);
    if (done > 0 && !self->done) {
      self->done = true;
      if (self->shrink) {
        EXPECT_EQ(truncate(self->path.c_str(), 1000), 0);
      } else {
        const std::optional<std::string> bytes = ReadFileBytes(self->path);
        EXPECT_TRUE(bytes && WriteFileBytes(self->path, *bytes + std::string(kMiB, 'x')));
      }
    }
    return 1;
  }
};

TEST_F(ReadFaultTest, ReadError) {
  // A regular file whose first read fails with an input/output error.
  BuildDocument({"/proc/self/mem"});
  ExpectSaveFails();
}

TEST_F(ReadFaultTest, FileThatShrinksWhilePacked) {
  const std::string data = MakeFile("data.bin", 3 * kMiB, sources.path());
  BuildDocument({data});
  Change change{data, true};
  SetProgressHook(&Change::Hook, &change);
  ExpectSaveFails();
  EXPECT_TRUE(change.done) << "the save never reported its progress";
}

TEST_F(ReadFaultTest, FileThatGrowsWhilePacked) {
  const std::string data = MakeFile("data.bin", 3 * kMiB, sources.path());
  BuildDocument({data});
  Change change{data, false};
  SetProgressHook(&Change::Hook, &change);
  ExpectSaveFails();
  EXPECT_TRUE(change.done) << "the save never reported its progress";
}

TEST_F(ReadFaultTest, UnchangedFileOfTheSameSizeSaves) {
  // The control: the same save without a change succeeds.
  BuildDocument({MakeFile("data.bin", 3 * kMiB)});
  EXPECT_EQ(ops.SaveDocument(handle, document, (work / "new.cra").c_str(), 2), 1);
}

}  // namespace
}  // namespace ltc::test
