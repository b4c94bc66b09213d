// Faults while the parallel engines run: a full disk and a cancel at several
// blocks of one attachment, and among many small files in flight at once, on 1,
// 2 and many threads, with and without a code.
// The operation fails, nothing stays behind and the old files are as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fault_fixture.h"
#include "file_size_limit.h"
#include "platform/limits.h"

namespace ltc::test {
namespace {

constexpr std::size_t kBlock = kDeflateBlockBytes;
constexpr int kThreadCounts[] = {1, 2, 8};

// The archive thread count for one scope.
class ScopedThreads {
 public:
  // The destructor sets 0 whatever count was there before, so an inner scope would not give an
  // outer one its count back.
  explicit ScopedThreads(int threads) { SetArchiveThreads(threads); }
  ~ScopedThreads() { SetArchiveThreads(0); }
  ScopedThreads(const ScopedThreads&) = delete;
  ScopedThreads& operator=(const ScopedThreads&) = delete;
};

// Asks to stop at the |stopAt|-th progress report.
struct StopAt {
  int stopAt;
  int reports = 0;
  static int Hook(long long, long long, void* context) {
    auto* self = static_cast<StopAt*>(context);
    // Returns 1 to go on and 0 to stop. With stopAt 2, the first report finds 1 < 2 and goes on,
    // the second finds 2 < 2 false and stops. Later calls would still be counted, so a total above
    // stopAt shows that the work ran on.
    return ++self->reports < self->stopAt ? 1 : 0;
  }
};

class ParallelFaultTest : public FaultTest {
 protected:
  void TearDown() override {
    // The context a test sets is a StopAt local to its body, gone by now, so the hook is cleared
    // before the base class tears down.
    SetProgressHook(nullptr, nullptr);
    FaultTest::TearDown();
  }
  // One attachment of |blocks| deflate blocks and a bit that gzip cannot shrink.
  void BuildLarge(std::size_t blocks, bool withCode) {
    // The 1234 bytes beyond the whole blocks make the size uneven. The content depends only on the
    // size, so building again rewrites the same bytes.
    BuildDocument({MakeFile("large.bin", blocks * kBlock + 1234)});
    if (withCode) {
      ASSERT_EQ(ops.SetTextProperty(handle, document, LTC_PROP_ENCRYPTION_CODE, "code"), 1);
    }
  }
  // Where the disk fills: inside the first block, at block boundaries and one byte short.
  static std::vector<std::size_t> BlockPoints(std::size_t full) {
    std::vector<std::size_t> points = {100};
    // Takes every second block boundary, one byte before it and one after. For a full size of 7 *
    // kBlock + 1234, k runs through 1, 3, 5 and 7, which with the first and the last point makes
    // ten limits.
    for (std::size_t k = 1; k * kBlock < full; k += 2) points.insert(points.end(), {k * kBlock - 1, k * kBlock + 1});
    points.push_back(full - 1);
    return points;
  }
};

TEST_F(ParallelFaultTest, FullDiskAtSeveralBlocksOfASave) {
  for (const bool withCode : {false, true}) {
    BuildLarge(7, withCode);
    const std::string target = work / "old.cra";
    for (const int threads : kThreadCounts) {
      const ScopedThreads scoped(threads);
      // This save without a limit gives the full size and leaves a real archive as the old file
      // that the failing saves must not touch.
      ASSERT_EQ(ops.SaveDocument(handle, document, target.c_str(), 2), 1);
      const std::size_t full = ReadFileBytes(target)->size();
      const FolderSnapshot before = Snapshot(work.path());
      for (const std::size_t limit : BlockPoints(full)) {
        SCOPED_TRACE(std::to_string(threads) + " threads" + (withCode ? ", with code" : "") + ", disk full at " +
                     std::to_string(limit) + " of " + std::to_string(full));
        {
          const ScopedFileSizeLimit disk(limit);
          EXPECT_EQ(ops.SaveDocument(handle, document, target.c_str(), 2), 0);
        }
        ExpectUnchanged(before);
      }
    }
  }
}

TEST_F(ParallelFaultTest, FullDiskAtSeveralBlocksOfALoad) {
  for (const bool withCode : {false, true}) {
    BuildLarge(7, withCode);
    const std::string archive = work / "a.cra";
    ASSERT_EQ(ops.SaveDocument(handle, document, archive.c_str(), 2), 1);
    const ScopedTempDir out;
    ASSERT_TRUE(WriteFileBytes(out / "large.bin", "an older large.bin"));
    const FolderSnapshot before = Snapshot(out.path());
    for (const int threads : kThreadCounts) {
      const ScopedThreads scoped(threads);
      // The limit strikes the unpacked file, so the points come from its size and not from the
      // archive's.
      for (const std::size_t limit : BlockPoints(7 * kBlock + 1234)) {
        SCOPED_TRACE(std::to_string(threads) + " threads" + (withCode ? ", with code" : "") + ", disk full at " +
                     std::to_string(limit));
        if (withCode) ops.SetTextProperty(handle, document, LTC_PROP_ENCRYPTION_CODE, "code");
        {
          const ScopedFileSizeLimit disk(limit);
          EXPECT_EQ(ops.LoadArchive(handle, archive.c_str(), out.path().c_str()), 0);
        }
        ExpectUnchanged(out.path(), before);
      }
    }
  }
}

TEST_F(ParallelFaultTest, CancelAtSeveralBlocks) {
  // About five progress steps of data, rounded down to whole blocks, so that the latest stop
  // tried, at report 4, still falls inside the work.
  BuildLarge(5 * kProgressStepBytes / kBlock, true);
  const std::string archive = work / "a.cra";
  ASSERT_EQ(ops.SaveDocument(handle, document, archive.c_str(), 2), 1);
  const std::string target = work / "old.cra";
  ASSERT_TRUE(WriteFileBytes(target, "the archive that was there before"));
  const ScopedTempDir out;
  for (const int threads : kThreadCounts) {
    const ScopedThreads scoped(threads);
    for (const int stopAt : {1, 2, 4}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, stop at report " + std::to_string(stopAt));
      const FolderSnapshot before = Snapshot(work.path());
      StopAt save{stopAt};
      SetProgressHook(&StopAt::Hook, &save);
      EXPECT_EQ(ops.SaveDocument(handle, document, target.c_str(), 2), 0);
      // Equality checks both sides: fewer reports would mean that the stop was never reached.
      EXPECT_EQ(save.reports, stopAt) << "the save went on after the cancel";
      ExpectUnchanged(before);

      StopAt load{stopAt};
      SetProgressHook(&StopAt::Hook, &load);
      ops.SetTextProperty(handle, document, LTC_PROP_ENCRYPTION_CODE, "code");
      EXPECT_EQ(ops.LoadArchive(handle, archive.c_str(), out.path().c_str()), 0);
      EXPECT_EQ(load.reports, stopAt);
      // No older file lies in this folder, so even a partly unpacked large.bin would show.
      EXPECT_TRUE(ListFolder(out.path()).empty());
      // The load object ends with this pass, so the hook must let go of its address first.
      SetProgressHook(nullptr, nullptr);
      BuildLarge(5 * kProgressStepBytes / kBlock, true);  // the load emptied the library
    }
  }
}

// Many small files (batched several to a worker's job) around two larger ones:
// a full disk at several points and a cancel at several reports fail the save
// and leave the old archive as it was.
TEST_F(ParallelFaultTest, FullDiskAndCancelAmongManySmallFiles) {
  std::vector<std::string> files;
  for (std::size_t i = 0; i < 700; ++i) {
    const std::size_t bytes = i % 7 == 0 ? 0 : (i * 7919) % 24000;
    files.push_back(MakeFile("small" + std::to_string(i), i == 300 || i == 650 ? 3 * kBlock + 5 : bytes));
  }
  BuildDocument(files);
  for (const bool withCode : {false, true}) {
    if (withCode) {
      ASSERT_EQ(ops.SetTextProperty(handle, document, LTC_PROP_ENCRYPTION_CODE, "code"), 1);
    }
    const std::string target = work / "old.cra";
    for (const int threads : kThreadCounts) {
      const ScopedThreads scoped(threads);
      ASSERT_EQ(ops.SaveDocument(handle, document, target.c_str(), 2), 1);
      const std::size_t full = ReadFileBytes(target)->size();
      const FolderSnapshot before = Snapshot(work.path());
      for (const std::size_t limit : {full / 10, full / 2, full - full / 10, full - 1}) {
        SCOPED_TRACE(std::to_string(threads) + " threads" + (withCode ? ", with code" : "") + ", disk full at " +
                     std::to_string(limit) + " of " + std::to_string(full));
        const ScopedFileSizeLimit disk(limit);
        EXPECT_EQ(ops.SaveDocument(handle, document, target.c_str(), 2), 0);
        ExpectUnchanged(before);
      }
      for (const int stopAt : {2, 5}) {
        SCOPED_TRACE(std::to_string(threads) + " threads" + (withCode ? ", with code" : "") + ", stop at report " +
                     std::to_string(stopAt));
        StopAt save{stopAt};
        SetProgressHook(&StopAt::Hook, &save);
        EXPECT_EQ(ops.SaveDocument(handle, document, target.c_str(), 2), 0);
        SetProgressHook(nullptr, nullptr);
        EXPECT_EQ(save.reports, stopAt) << "the save went on after the cancel";
        ExpectUnchanged(before);
      }
    }
  }
}

}  // namespace
}  // namespace ltc::test
