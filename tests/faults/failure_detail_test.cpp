// The detail of a failed save: the file and the system's reason, or the item
// refused and why. The result and the last-error text stay as they were.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "fault_fixture.h"
#include "file_size_limit.h"

namespace ltc::test {
namespace {

// What creating a file in |folder| fails with, asked of the system directly.
int CreateError(const std::string& folder) {
  // The result depends on the system and the user running the test, so it is found by trying. 0
  // means that the folder takes files, which a caller expecting a failure must rule out.
  const std::string probe = folder + "/probe";
  // O_EXCL makes an existing probe file an error instead of opening it, so the unlink below
  // removes only what was created here.
  const int fd = open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
  if (fd < 0) return errno;
  close(fd);
  unlink(probe.c_str());
  return 0;
}

// The structure starts out zeroed, so its fields can be compared even when the call fills in
// nothing. |known| receives the call's own result: 1 when there is a detail, 0 when there is none.
LTCFailureDetail Detail(int* known = nullptr) {
  LTCFailureDetail detail{};
  const int result = GetFailureDetail(&detail);
  if (known) *known = result;
  return detail;
}

class FailureDetailTest : public FaultTest {
 protected:
  // Saves with |kind| to |target| and expects result 0 with the last-error text untouched.
  void ExpectSaveFails(const std::string& target, int kind) {
    // The marker is set right before the save, so finding it unchanged afterwards proves that the
    // failure did not touch the last-error text.
    MarkLastError();
    EXPECT_EQ(ops.SaveDocument(handle, document, target.c_str(), kind), 0);
    EXPECT_EQ(LastError(), Marker());
  }
};

struct TargetCase {
  const char* label;
  std::function<std::string(const std::string& work)> target;  // prepares the place, gives the path
  int error;                                                     // 0: as CreateError of the folder says
};

TEST_F(FailureDetailTest, SaveTargetsNameThePathAndTheSystemsReason) {
  const TargetCase cases[] = {
      {"missing folder", [](const std::string&) { return std::string("/nonexistent/d/x.cr"); }, ENOENT},
      {"target is a folder",
       [](const std::string& w) {
         // Runs once for each save kind. The second time the folder exists already, which
         // create_directory does not treat as an error.
         std::filesystem::create_directory(w + "/folder.cr");
         return w + "/folder.cr";
       },
       EISDIR},
      {"folder takes no files", [](const std::string&) { return std::string("/proc/x.cr"); }, 0},
  };
  BuildDocument({MakeFile("data.bin", 300)});
  for (const TargetCase& c : cases) {
    for (const int kind : {1, 2}) {
      SCOPED_TRACE(std::string(c.label) + ", save kind " + std::to_string(kind));
      const std::string target = c.target(work.path());
      // Only the /proc case carries 0 and asks the system. The probe goes into the parent folder
      // of the target, as that is where the save has to create its file.
      const int error = c.error ? c.error : CreateError(std::filesystem::path(target).parent_path());
      ASSERT_NE(error, 0);
      ExpectSaveFails(target, kind);
      int known = 0;
      const LTCFailureDetail d = Detail(&known);
      EXPECT_EQ(known, 1);
      EXPECT_STREQ(d.path, target.c_str());
      EXPECT_EQ(d.systemError, error);
      EXPECT_STREQ(d.systemReason, std::strerror(error));
      // The failure comes from the system and not from an item, so the item fields must stay at
      // their neutral values.
      EXPECT_STREQ(d.item, "");
      EXPECT_EQ(d.itemProblem, LTC_ITEM_OK);
    }
  }
}

TEST_F(FailureDetailTest, FullDiskNamesTheTarget) {
  // The attachment of 30,000 bytes is larger than the 5,000 allowed for the archive, while a plain
  // Cairn already passes its limit of 100 with the document alone.
  BuildDocument({MakeFile("data.bin", 30000)});
  for (const int kind : {1, 2}) {
    SCOPED_TRACE("save kind " + std::to_string(kind));
    const std::string target = work / "full.cra";
    {
      // Past the document section (written first, to a temporary file), short of the attachment.
      const ScopedFileSizeLimit disk(kind == 1 ? 100 : 5000);
      ExpectSaveFails(target, kind);
    }
    // Read after the limit has been lifted at the end of the block.
    const LTCFailureDetail d = Detail();
    EXPECT_STREQ(d.path, target.c_str());
    // The full disk is played by a limit on file size, so the system's reason is EFBIG and not
    // ENOSPC.
    EXPECT_EQ(d.systemError, EFBIG);
  }
}

// One document with a single bad text, either the attachment's name or the web file's remote name,
// and the item and problem the save must report.
struct ItemCase {
  const char* label;
  std::string attachmentName;  // empty: a good one
  std::string remoteName;      // of the web file
  int kind;
  std::string item;
  int problem;
};

TEST_F(FailureDetailTest, RefusedItemsAreNamedWithWhatIsWrong) {
  // 19 characters of address and 250 letters make 269, ten over the limit of 259.
  const std::string longUrl = "http://example.com/" + std::string(250, 'a');
  // The literal with the control character is split because "\x01b" would be read as the single
  // character 0x1B.
  const ItemCase cases[] = {
      {"name with a colon", "notes:2024.txt", "x", 2, "notes:2024.txt", LTC_ITEM_NAME_NOT_CARRIED},
      {"name with a slash", "a/b", "x", 2, "a/b", LTC_ITEM_NAME_NOT_CARRIED},
      {"name ..", "..", "x", 2, "..", LTC_ITEM_NAME_NOT_CARRIED},
      {"URL over 259 characters", "", longUrl, 1, longUrl, LTC_ITEM_TEXT_TOO_LONG},
      {"URL over 259 characters, archive", "", longUrl, 2, longUrl, LTC_ITEM_TEXT_TOO_LONG},
      {"control character", "", "a\x01" "b", 1, "a\x01" "b", LTC_ITEM_TEXT_NOT_WRITABLE},
  };
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(c.label);
    ops.ClearDocument(handle);
    BuildDocument({MakeFile("data.bin", 300)});
    const int webFile = document + 4;  // index.html: BuildDocument's fifth object
    // The ids are counted from the document and depend on the order in which BuildDocument creates
    // its objects. This stops the test if that order changes, before a text is set on the wrong
    // object.
    ASSERT_EQ(Text(webFile, LTC_PROP_FILE_NAME), "index.html");
    ops.SetTextProperty(handle, webFile, LTC_PROP_REMOTE_NAME, c.remoteName.c_str());
    if (!c.attachmentName.empty()) {
      const int attachment = document + 8;
      ASSERT_EQ(ops.SetTextProperty(handle, attachment, LTC_PROP_NAME, c.attachmentName.c_str()), 1);
    }
    ExpectSaveFails(work / "out.cra", c.kind);
    const LTCFailureDetail d = Detail();
    EXPECT_EQ(d.item, c.item);
    EXPECT_EQ(d.itemProblem, c.problem);
    // The wording is left free; only its presence is required.
    EXPECT_STRNE(d.reason, "");
    // The save refuses the item by its own rules, so no system error may be reported with it.
    EXPECT_EQ(d.systemError, 0);
  }
}

TEST_F(FailureDetailTest, MissingAttachmentFileNamesItAndTheItem) {
  const std::string data = MakeFile("data.bin", 300);
  BuildDocument({data});
  // Removed only after BuildDocument has taken it in, so the file is first missed when the save
  // reads it.
  std::remove(data.c_str());
  ExpectSaveFails(work / "out.cra", 2);
  const LTCFailureDetail d = Detail();
  // The path is that of the attachment that could not be read, not of the archive being written.
  EXPECT_STREQ(d.path, data.c_str());
  EXPECT_EQ(d.systemError, ENOENT);
  EXPECT_STREQ(d.item, "data.bin");
  EXPECT_EQ(d.itemProblem, LTC_ITEM_FILE_UNREADABLE);
}

TEST_F(FailureDetailTest, SuccessLeavesNoDetail) {
  BuildDocument({MakeFile("data.bin", 300)});
  // Fails first on purpose, so that there is a detail for the successful save to clear.
  ExpectSaveFails("/nonexistent/d/x.cra", 2);
  // A null pointer asks only whether a detail exists.
  ASSERT_EQ(GetFailureDetail(nullptr), 1);
  EXPECT_EQ(ops.SaveDocument(handle, document, (work / "good.cra").c_str(), 2), 1);
  // Starts at 1, so the 0 expected below can only come from the call.
  int known = 1;
  const LTCFailureDetail d = Detail(&known);
  EXPECT_EQ(known, 0);
  EXPECT_STREQ(d.path, "");
  EXPECT_EQ(d.systemError, 0);
  EXPECT_STREQ(d.systemReason, "");
  EXPECT_STREQ(d.reason, "");
  // With no detail the offset is -1, since 0 would be a valid position.
  EXPECT_EQ(d.offset, -1);
}

TEST_F(FailureDetailTest, LoadWithABrokenSchemaFileNamesIt) {
  BuildDocument();
  const std::string cairn = work / "doc.cr";
  ASSERT_EQ(ops.SaveDocument(handle, document, cairn.c_str(), 1), 1);
  const ScopedTempDir data;
  ASSERT_TRUE(WriteFileBytes(data / "Lattice1.xml", "<not a schema"));
  // Set after the document has been saved, so the broken schema affects the load alone. The
  // variable is restored before the folder it points to is removed, as locals are destroyed in
  // reverse order.
  const ScopedEnv env("LTPK_DATA_DIR", data.path());
  MarkLastError();
  EXPECT_EQ(ops.LoadDocument(handle, cairn.c_str()), 0);
  EXPECT_EQ(LastError(), Marker());
  const LTCFailureDetail d = Detail();
  EXPECT_EQ(d.path, data / "Lattice1.xml");
  EXPECT_STREQ(d.reason, "not a valid schema");
}

TEST_F(FailureDetailTest, LoadWithoutASchemaFileUsesTheBuiltInOne) {
  BuildDocument();
  const std::string cairn = work / "doc.cr";
  ASSERT_EQ(ops.SaveDocument(handle, document, cairn.c_str(), 1), 1);
  const ScopedTempDir data;
  // The folder is empty: a missing schema file is no failure, unlike the broken one above.
  const ScopedEnv env("LTPK_DATA_DIR", data.path());
  EXPECT_EQ(ops.LoadDocument(handle, cairn.c_str()), 1);
}

}  // namespace
}  // namespace ltc::test
