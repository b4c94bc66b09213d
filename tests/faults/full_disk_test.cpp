// A full disk during every kind of save: the write fails, the operation reports
// it, no temporary file stays and the file that was there is as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fault_fixture.h"
#include "file_size_limit.h"
#include "platform/settings.h"

namespace ltc::test {
namespace {

// File sizes at which the disk fills: none at all, a few bytes, then steps of
// an eighth through a file of |fullSize| bytes, and one byte short of it.
std::vector<std::size_t> FillPoints(std::size_t fullSize) {
  std::vector<std::size_t> points = {0, 1, 16, 40};
  for (int eighth = 1; eighth < 8; ++eighth) points.push_back(fullSize * eighth / 8);
  points.push_back(fullSize - 1);
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  std::erase_if(points, [fullSize](std::size_t p) { return p >= fullSize; });
  return points;
}

class FullDiskTest : public FaultTest {
 protected:
  // The size of what a save of kind |kind| writes, from a save without a limit.
  std::size_t SavedSize(int kind) {
    const std::string probe = work / "probe";
    EXPECT_EQ(ops.SaveDocument(handle, document, probe.c_str(), kind), 1);
    const std::size_t size = ReadFileBytes(probe).value_or("").size();
    std::remove(probe.c_str());
    return size;
  }

  // Saves over an existing file with the disk full at each fill point.
  void SaveOverOldFile(int kind) {
    const std::string target = work / (kind == 1 ? "old.cr" : "old.cra");
    ASSERT_TRUE(WriteFileBytes(target, "the file that was there before"));
    const std::size_t full = SavedSize(kind);
    ASSERT_GT(full, 0u);
    const FolderSnapshot before = Snapshot(work.path());
    for (const std::size_t limit : FillPoints(full)) {
      SCOPED_TRACE("disk full at " + std::to_string(limit) + " of " + std::to_string(full) + " bytes");
      {
        const ScopedFileSizeLimit disk(limit);
        EXPECT_EQ(ops.SaveDocument(handle, document, target.c_str(), kind), 0);
      }
      ExpectUnchanged(before);
    }
  }
};

TEST_F(FullDiskTest, PlainSave) {
  BuildDocument();
  SaveOverOldFile(1);
}

TEST_F(FullDiskTest, ArchiveSave) {
  const std::string empty = MakeFile("empty.bin", 0);
  const std::string small = MakeFile("small.bin", 3000);
  const std::string large = MakeFile("large.bin", 70000);
  BuildDocument({empty, small, large});
  SaveOverOldFile(2);
}

TEST_F(FullDiskTest, EncryptedArchiveSave) {
  BuildDocument({MakeFile("data.bin", 40000)});
  ASSERT_EQ(ops.SetTextProperty(handle, document, LTC_PROP_ENCRYPTION_CODE, "code"), 1);
  SaveOverOldFile(2);
}

TEST_F(FullDiskTest, ArchiveLoadExtraction) {
  const std::string data = MakeFile("data.bin", 70000);
  BuildDocument({data});
  const std::string archive = work / "a.cra";
  ASSERT_EQ(ops.SaveDocument(handle, document, archive.c_str(), 2), 1);
  std::remove(data.c_str());
  const ScopedTempDir out;
  ASSERT_TRUE(WriteFileBytes(out / "data.bin", "an older data.bin"));
  const FolderSnapshot before = Snapshot(out.path());
  for (const std::size_t limit : FillPoints(70000)) {
    SCOPED_TRACE("disk full at " + std::to_string(limit));
    {
      const ScopedFileSizeLimit disk(limit);
      EXPECT_EQ(ops.LoadArchive(handle, archive.c_str(), out.path().c_str()), 0);
    }
    ExpectUnchanged(out.path(), before);
  }
  // Without the limit the same load unpacks the file.
  EXPECT_EQ(ops.LoadArchive(handle, archive.c_str(), out.path().c_str()), 1);
  EXPECT_EQ(ReadFileBytes(out / "data.bin")->size(), 70000u);
}

TEST_F(FullDiskTest, StoreSave) {
  const auto addAccount = [this](const char* name) {
    ops.SetIntProperty(handle, 1, LTC_PROP_RESET_RECORD, 0);
    ops.SetTextProperty(handle, 1, LTC_PROP_NAME, name);
    ops.SetTextProperty(handle, 1, LTC_PROP_PASSWORD, "secret");
    return ops.SetIntProperty(handle, 0, LTC_PROP_STORE_ADD, 1);
  };
  // The tables are the process's: empty them of what earlier tests left.
  ASSERT_EQ(ops.SetIntProperty(handle, 0, LTC_PROP_STORE_DISCARD, 0), 1);
  ASSERT_EQ(ops.SetIntProperty(handle, 0, LTC_PROP_STORE_LOAD, 0), 1);
  ASSERT_EQ(addAccount("first"), 1);
  const std::string folder = user.data() + "/Harbourline/Lattice";
  const FolderSnapshot before = Snapshot(folder);
  ASSERT_TRUE(before.contains("ant"));
  const std::size_t size = before.at("ant").size();
  int n = 0;
  for (const std::size_t limit : FillPoints(size)) {
    SCOPED_TRACE("disk full at " + std::to_string(limit));
    {
      // The table may take the record; the file keeps what it held.
      const ScopedFileSizeLimit disk(limit);
      addAccount(("more" + std::to_string(n++)).c_str());
    }
    ExpectUnchanged(folder, before);
  }
  {
    const ScopedFileSizeLimit disk(0);
    ops.SetIntProperty(handle, 1, LTC_PROP_RESET_RECORD, 0);
    ops.SetTextProperty(handle, 1, LTC_PROP_NAME, "first");
    ops.SetIntProperty(handle, 0, LTC_PROP_STORE_REMOVE, 1);
  }
  ExpectUnchanged(folder, before);
  // Read again, the file holds the one account it held before.
  ASSERT_EQ(ops.SetIntProperty(handle, 0, LTC_PROP_STORE_DISCARD, 0), 1);
  ASSERT_EQ(ops.SetIntProperty(handle, 0, LTC_PROP_STORE_LOAD, 0), 1);
  EXPECT_EQ(ops.GetChildCount(handle, 0, LTC_KIND_ACCOUNT), 1);
  ASSERT_EQ(ops.GetStoreRecord(handle, 0, LTC_PROP_ACCOUNT_NAME, 0, 1), 1);
  EXPECT_EQ(Text(1, LTC_PROP_NAME), "first");
}

TEST_F(FullDiskTest, SettingsSave) {
  ASSERT_EQ(ops.SetTargetRoot(handle, "before"), 1);
  const std::string folder = user.config() + "/Harbourline";
  const FolderSnapshot before = Snapshot(folder);
  ASSERT_TRUE(before.contains("Lattice.conf"));
  for (const std::size_t limit : FillPoints(before.at("Lattice.conf").size() + 20)) {
    SCOPED_TRACE("disk full at " + std::to_string(limit));
    {
      const ScopedFileSizeLimit disk(limit);
      EXPECT_FALSE(WriteSetting("settings", "TargetRoot", "a longer value than before"));
      ops.SetTargetRoot(handle, "after, and longer than before");
    }
    ExpectUnchanged(folder, before);
  }
  char buffer[300] = {};
  ASSERT_EQ(ops.GetTargetRoot(handle, buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "before");
}

}  // namespace
}  // namespace ltc::test
