// Every allocation of a small save and load, failed in turn: no exception leaves
// the operation, it gives 1 or its failure value, no block is lost, and no file
// is left beside the target or in the temporary folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "alloc_document.h"
#include "failing_new.h"
#include "library_fixture.h"

namespace ltc::test {
namespace {

constexpr long kMostAllocations = 200000;  // a bound on the countdown loop
constexpr const char* kPayload = "payload of the attachment\n";
constexpr const char* kOldBytes = "the file as it was";

struct Case {
  const char* name;
  int saveKind;      // 1: plain Cairn, 2: archive
  const char* code;  // the encryption code, or null
  const char* file;  // the target's name
};

const Case kCases[] = {
    {"PlainCairn", 1, nullptr, "t.cr"},
    {"Archive", 2, nullptr, "t.cra"},
    {"EncryptedArchive", 2, "secret", "t.cra"},
};

void Quiet(const char*, void*) {}

class AllocationFailure : public LibraryTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    SetMessageHook(Quiet, nullptr);
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(unpackFolder);
    ASSERT_TRUE(WriteFileBytes(payload, kPayload));
    ASSERT_TRUE(WriteFileBytes(target, kOldBytes));
    // One round without failures first: what the library keeps for the process
    // (message tables, the schema) exists before anything is counted.
    const LTCHandle h = Built();
    ASSERT_EQ(ops.SaveDocument(h, document_, reference.c_str(), GetParam().saveKind), 1);
    ops.DestroyLibrary(h);
    ASSERT_EQ(Load(reference), 1);
    std::remove(unpacked.c_str());
    ResetFailureRecords();
    live_ = LiveAllocations();
  }

  // A library holding one document: a task whose attachment is |payload|.
  LTCHandle Built() {
    const LTCHandle h = ops.CreateLibrary();
    document_ = BuildSmallDocument(h, payload, GetParam().saveKind == 1, GetParam().code).document;
    return h;
  }

  // Loads |path| as its kind is loaded, through a library of its own.
  int Load(const std::string& path) {
    const LTCHandle h = ops.CreateLibrary();
    if (GetParam().code)
      ops.SetTextProperty(h, ops.CreateObject(h, LTC_KIND_DOCUMENT), LTC_PROP_ENCRYPTION_CODE, GetParam().code);
    const int result = Armed([&] {
      return GetParam().saveKind == 1 ? ops.LoadDocument(h, path.c_str())
                                      : ops.LoadArchive(h, path.c_str(), unpackFolder.c_str());
    });
    ops.DestroyLibrary(h);
    return result;
  }

  // Runs |operation| with the armed failure (if any); -2 when an exception left it.
  template <class Operation>
  int Armed(Operation&& operation) {
    FailAllocation(armAt_);
    int result = -2;
    try {
      result = operation();
    } catch (...) {
      result = -2;
    }
    failed_ = AllocationFailed();
    FailAllocation(0);
    return result;
  }

  // Empties the process-wide failure detail and last-error text again: a
  // successful load begins and ends with an empty detail.
  void ResetFailureRecords() {
    const long armed = armAt_;
    const bool failed = failed_;
    armAt_ = 0;
    EXPECT_EQ(Load(reference), 1);
    std::remove(unpacked.c_str());
    armAt_ = armed;
    failed_ = failed;
  }

  // The round for the countdown |n|: what a failed or finished round must leave.
  void ExpectNothingLeft(long n, int result) {
    EXPECT_NE(result, -2) << "an exception left the operation at allocation " << n;
    EXPECT_TRUE(result == 0 || result == 1) << "result " << result << " at allocation " << n;
    EXPECT_EQ(ListFolder(folder), std::vector<std::string>{GetParam().file}) << "at allocation " << n;
    EXPECT_EQ(user.TempEntries(), std::vector<std::string>{}) << "at allocation " << n;
  }

  void ExpectNoBlockLost(long n) {
    ResetFailureRecords();
    EXPECT_EQ(LiveAllocations(), live_) << "blocks lost at allocation " << n;
    live_ = LiveAllocations();
  }

  std::string folder = user.root() + "/out";
  std::string unpackFolder = user.root() + "/unpack";
  std::string payload = user.root() + "/payload";
  std::string target = folder + "/" + GetParam().file;
  std::string reference = user.root() + "/reference" + (GetParam().saveKind == 1 ? ".cr" : ".cra");
  std::string unpacked = unpackFolder + "/p.txt";
  long armAt_ = 0;
  bool failed_ = false;
  int document_ = 0;

 private:
  long live_ = 0;
};

TEST_P(AllocationFailure, SaveFailsWholeOrSucceeds) {
  long n = 1;
  for (; n < kMostAllocations; ++n) {
    const LTCHandle h = Built();
    armAt_ = n;
    const int result = Armed([&] { return ops.SaveDocument(h, document_, target.c_str(), GetParam().saveKind); });
    armAt_ = 0;
    ops.DestroyLibrary(h);
    ExpectNothingLeft(n, result);
    {
      const std::optional<std::string> bytes = ReadFileBytes(target);
      if (result == 1) {
        EXPECT_EQ(bytes->size(), ReadFileBytes(reference)->size()) << "at allocation " << n;
        ASSERT_TRUE(WriteFileBytes(target, kOldBytes));
      } else {
        EXPECT_EQ(bytes, kOldBytes) << "the old file changed at allocation " << n;
      }
    }
    ExpectNoBlockLost(n);
    if (!failed_) break;
  }
  EXPECT_GT(n, 1) << "the save allocated nothing";
  EXPECT_LT(n, kMostAllocations);
}

TEST_P(AllocationFailure, LoadFailsOrSucceeds) {
  const bool archive = GetParam().saveKind != 1;
  long n = 1;
  for (; n < kMostAllocations; ++n) {
    armAt_ = n;
    const int result = Load(reference);
    armAt_ = 0;
    {
      const std::vector<std::string> unpackedNames = ListFolder(unpackFolder);
      if (result == 1 && archive) {
        EXPECT_EQ(unpackedNames, std::vector<std::string>{"p.txt"}) << "at allocation " << n;
        EXPECT_EQ(ReadFileBytes(unpacked), kPayload) << "at allocation " << n;
      }
      for (const std::string& name : unpackedNames) EXPECT_EQ(name, "p.txt") << "a stray file after allocation " << n;
    }
    std::remove(unpacked.c_str());
    ExpectNothingLeft(n, result);
    ExpectNoBlockLost(n);
    if (!failed_) {
      EXPECT_EQ(result, 1);
      break;
    }
  }
  EXPECT_GT(n, 1) << "the load allocated nothing";
  EXPECT_LT(n, kMostAllocations);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AllocationFailure, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace ltc::test
