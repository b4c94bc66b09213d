// Saves into places that cannot take them: a target path that is a folder, a
// folder without write permission, a folder where nothing can be made at all.
// Each fails, leaves no temporary file and changes nothing that was there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "fault_fixture.h"
#include "platform/settings.h"

namespace ltc::test {
namespace {

// A folder where no file can be created, whoever asks (root included).
constexpr char kNoWritesFolder[] = "/proc";

class PathFaultTest : public FaultTest {
 protected:
  std::string StoreFolder() const { return user.data() + "/Harbourline/Lattice"; }
  std::string SettingsFolder() const { return user.config() + "/Harbourline"; }

  int AddAccount(const char* name) { return AddAccount(handle, name); }
  int AddAccount(LTCHandle library, const char* name) {
    ops.SetIntProperty(library, 1, LTC_PROP_RESET_RECORD, 0);
    ops.SetTextProperty(library, 1, LTC_PROP_NAME, name);
    return ops.SetIntProperty(library, 0, LTC_PROP_STORE_ADD, 1);
  }

  // An archive of one attachment named data.bin, whose own file is gone again.
  std::string MakeArchive() {
    const std::string data = MakeFile("data.bin", 5000);
    BuildDocument({data});
    const std::string archive = work / "a.cra";
    EXPECT_EQ(ops.SaveDocument(handle, document, archive.c_str(), 2), 1);
    std::remove(data.c_str());
    return archive;
  }

  // A folder holding one file, the folder and its content as they should stay.
  FolderSnapshot MakeFolder(const std::string& path) {
    std::filesystem::create_directories(path);
    EXPECT_TRUE(WriteFileBytes(path + "/inside.txt", "inside"));
    return Snapshot(path);
  }
};

TEST_F(PathFaultTest, SaveTargetIsAFolder) {
  BuildDocument({MakeFile("data.bin", 5000)});
  for (const int kind : {1, 2}) {
    SCOPED_TRACE("save kind " + std::to_string(kind));
    const std::string target = work / (kind == 1 ? "folder.cr" : "folder.cra");
    MakeFolder(target);
    const FolderSnapshot before = Snapshot(work.path());
    EXPECT_EQ(ops.SaveDocument(handle, document, target.c_str(), kind), 0);
    ExpectUnchanged(before);
  }
}

TEST_F(PathFaultTest, ExtractionTargetIsAFolder) {
  const std::string archive = MakeArchive();
  const ScopedTempDir out;
  MakeFolder(out / "data.bin");
  const FolderSnapshot before = Snapshot(out.path());
  EXPECT_EQ(ops.LoadArchive(handle, archive.c_str(), out.path().c_str()), 0);
  ExpectUnchanged(out.path(), before);
}

TEST_F(PathFaultTest, StoreFileIsAFolder) {
  const FolderSnapshot before = MakeFolder(StoreFolder() + "/ant");
  ops.SetIntProperty(handle, 0, LTC_PROP_STORE_DISCARD, 0);
  ops.SetIntProperty(handle, 0, LTC_PROP_STORE_LOAD, 0);
  EXPECT_EQ(AddAccount("account"), 0);
  ExpectUnchanged(StoreFolder() + "/ant", before);
  // The lock file is the store's own and stays for the next writer.
  EXPECT_EQ(ListFolder(StoreFolder()), (std::vector<std::string>{"ant", "ant.lock"}));
}

TEST_F(PathFaultTest, SettingsFileIsAFolder) {
  const FolderSnapshot before = MakeFolder(SettingsFolder() + "/Lattice.conf");
  EXPECT_FALSE(WriteSetting("settings", "TargetRoot", "value"));
  ops.SetTargetRoot(handle, "value");
  ExpectUnchanged(SettingsFolder() + "/Lattice.conf", before);
  EXPECT_EQ(ListFolder(SettingsFolder()), (std::vector<std::string>{"Lattice.conf", "Lattice.conf.lock"}));
}

TEST_F(PathFaultTest, FolderWithoutWritePermission) {
  if (RunsAsRoot()) GTEST_SKIP() << "root writes through permissions; see FolderWhereNothingCanBeMade";
  const std::string archive = MakeArchive();
  BuildDocument({MakeFile("data.bin", 5000)});
  const std::string closed = work / "closed";
  MakeFolder(closed);
  ASSERT_TRUE(WriteFileBytes(closed + "/old.cr", "old"));
  ASSERT_TRUE(WriteFileBytes(closed + "/old.cra", "old"));
  ASSERT_EQ(chmod(closed.c_str(), 0555), 0);
  const FolderSnapshot before = Snapshot(work.path());
  EXPECT_EQ(ops.SaveDocument(handle, document, (closed + "/old.cr").c_str(), 1), 0);
  EXPECT_EQ(ops.SaveDocument(handle, document, (closed + "/old.cra").c_str(), 2), 0);
  EXPECT_EQ(ops.SaveDocument(handle, document, (closed + "/new.cra").c_str(), 2), 0);
  EXPECT_EQ(ops.LoadArchive(handle, archive.c_str(), closed.c_str()), 0);
  ExpectUnchanged(before);

  // The store's and the settings' folders closed too.
  AddAccount("first");
  ops.SetTargetRoot(handle, "first");
  const FolderSnapshot store = Snapshot(StoreFolder());
  const FolderSnapshot settings = Snapshot(SettingsFolder());
  ASSERT_EQ(chmod(StoreFolder().c_str(), 0555), 0);
  ASSERT_EQ(chmod(SettingsFolder().c_str(), 0555), 0);
  AddAccount("second");
  EXPECT_FALSE(WriteSetting("settings", "TargetRoot", "second"));
  ExpectUnchanged(StoreFolder(), store);
  ExpectUnchanged(SettingsFolder(), settings);
  chmod(StoreFolder().c_str(), 0700);
  chmod(SettingsFolder().c_str(), 0700);
}

TEST_F(PathFaultTest, FolderWhereNothingCanBeMade) {
  const std::string archive = MakeArchive();
  const std::string target = std::string(kNoWritesFolder) + "/ltpk-fault";
  EXPECT_EQ(ops.SaveDocument(handle, document, (target + ".cr").c_str(), 1), 0);
  EXPECT_EQ(ops.SaveDocument(handle, document, (target + ".cra").c_str(), 2), 0);
  EXPECT_EQ(ops.LoadArchive(handle, archive.c_str(), kNoWritesFolder), 0);
  // The store and the settings in such a folder (a library made there records
  // that store path for the process): nothing is written, nothing read back.
  {
    const ScopedEnv data("XDG_DATA_HOME", std::string(kNoWritesFolder));
    const ScopedEnv config("XDG_CONFIG_HOME", std::string(kNoWritesFolder));
    const LTCHandle there = ops.CreateLibrary();
    ops.SetIntProperty(there, 0, LTC_PROP_STORE_LOAD, 0);
    AddAccount(there, "account");
    EXPECT_FALSE(WriteSetting("settings", "TargetRoot", "value"));
    ops.SetTargetRoot(there, "value");
    ops.SetIntProperty(there, 0, LTC_PROP_STORE_DISCARD, 0);
    ops.SetIntProperty(there, 0, LTC_PROP_STORE_LOAD, 0);
    EXPECT_EQ(ops.GetChildCount(there, 0, LTC_KIND_ACCOUNT), 0);
    ops.DestroyLibrary(there);
  }
  ops.DestroyLibrary(ops.CreateLibrary());  // the test's own store path again
  EXPECT_FALSE(std::filesystem::exists(target + ".cr"));
  EXPECT_FALSE(std::filesystem::exists(target + ".cra"));
  ExpectNoTemporaryFiles();
}

}  // namespace
}  // namespace ltc::test
