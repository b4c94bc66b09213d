/*
 * Gives the fault tests a document to save, files to attach to it and a before-and-after
 * comparison of folders. A test builds its files and document, takes a Snapshot, makes an
 * operation fail and hands the snapshot to ExpectUnchanged, which walks the folder again and
 * compares. The snapshot must come after the setup files are written, or they count as left
 * behind. ExpectUnchanged also counts the faults that TearDown reports.
 */
#include "fault_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <random>

namespace ltc::test {

// Folders get a key ending in a slash and no bytes, so an empty folder still counts and a file
// replaced by a folder shows up under another key. A folder that does not exist gives an empty
// map, because the error code ends the walk.
FolderSnapshot Snapshot(const std::string& folder) {
  FolderSnapshot snapshot;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    const std::string relative = std::filesystem::relative(it->path(), folder).string();
    if (it->is_directory()) snapshot[relative + "/"] = "";
    else snapshot[relative] = ReadFileBytes(it->path().string()).value_or("<unreadable>");
  }
  return snapshot;
}

bool RunsAsRoot() { return geteuid() == 0; }

std::string FaultTest::MakeFile(const std::string& name, std::size_t bytes, const std::string& folder) {
  // Seeding with the size makes the data repeatable: two calls with 5000 bytes write the same
  // content.
  std::mt19937 random(static_cast<unsigned>(bytes));
  std::string data(bytes, '\0');
  for (char& c : data) c = static_cast<char>(random());
  const std::string path = (folder.empty() ? work.path() : folder) + "/" + name;
  EXPECT_TRUE(WriteFileBytes(path, data));
  return path;
}

int FaultTest::BuildDocument(const std::vector<std::string>& files) {
  document = Create(LTC_KIND_DOCUMENT);
  const int task = Create(LTC_KIND_TASK);
  ops.SetTextProperty(handle, task, LTC_PROP_DESTINATION_FOLDER, "dest");
  ops.SetIntProperty(handle, task, LTC_PROP_DESTINATION_TYPE, LTC_CODE_SAVE);
  // Adds a source with one file list to the task and returns the list's id, so that the caller can
  // put files in it. A null server leaves the server name unset.
  const auto addSource = [&](int protocol, const char* server) {
    const int source = Create(LTC_KIND_SOURCE);
    ops.SetIntProperty(handle, source, LTC_PROP_PROTOCOL, protocol);
    if (server) ops.SetTextProperty(handle, source, LTC_PROP_SERVER_NAME, server);
    const int list = Create(LTC_KIND_FILE_LIST);
    ops.SetIntProperty(handle, source, LTC_PROP_FILE_LISTS, list);
    ops.SetIntProperty(handle, task, LTC_PROP_SOURCES, source);
    return list;
  };
  const int webList = addSource(LTC_CODE_HTTP, "example.com");
  const int file = Create(LTC_KIND_FILE);
  ops.SetTextProperty(handle, file, LTC_PROP_FILE_NAME, "index.html");
  ops.SetIntProperty(handle, webList, LTC_PROP_FILES, file);
  if (!files.empty()) {
    const int attachList = addSource(LTC_CODE_ATTACHMENT, nullptr);
    // Each path becomes two objects, a file entry in the list and an attachment on the task, both
    // named by the last path component.
    for (const std::string& path : files) {
      const std::string name = std::filesystem::path(path).filename().string();
      const int entry = Create(LTC_KIND_FILE);
      ops.SetTextProperty(handle, entry, LTC_PROP_FILE_NAME, name.c_str());
      ops.SetIntProperty(handle, attachList, LTC_PROP_FILES, entry);
      const int attachment = Create(LTC_KIND_ATTACHMENT);
      ops.SetTextProperty(handle, attachment, LTC_PROP_NAME, name.c_str());
      ops.SetTextProperty(handle, attachment, LTC_PROP_DISPLAY_PATH, path.c_str());
      ops.SetTextProperty(handle, attachment, LTC_PROP_SOURCE_PATH, path.c_str());
      EXPECT_EQ(ops.SetIntProperty(handle, task, LTC_PROP_ATTACHMENTS, attachment), 1);
    }
  }
  EXPECT_EQ(ops.SetIntProperty(handle, document, LTC_PROP_TASK_LIST, task), 1);
  return document;
}

void FaultTest::TearDown() {
  if (faults > 0) RecordProperty("faults", faults);
  LibraryTest::TearDown();
}

void FaultTest::ExpectUnchanged(const std::string& folder, const FolderSnapshot& before) {
  ++faults;
  const FolderSnapshot after = Snapshot(folder);
  EXPECT_EQ(after.size(), before.size()) << "files added or removed";
  for (const auto& [name, bytes] : before) {
    const auto it = after.find(name);
    if (it == after.end()) {
      ADD_FAILURE() << name << " is gone";
      continue;
    }
    // Compared inside EXPECT_TRUE so that a failure prints the name and not the raw bytes of both
    // files.
    EXPECT_TRUE(it->second == bytes) << name << " changed";
  }
  for (const auto& [name, bytes] : after)
    if (!before.contains(name)) ADD_FAILURE() << name << " was left behind";
  ExpectNoTemporaryFiles();
}

void FaultTest::ExpectNoTemporaryFiles() const {
  // The test's own folders lie in the temporary folder too.
  for (const std::string& name : user.TempEntries())
    if (!name.starts_with("ltpk-test-")) ADD_FAILURE() << "the temporary file " << name << " was left";
}

}  // namespace ltc::test
