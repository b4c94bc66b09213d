// Every function the library exports, each with one allocation after another
// failed in turn: no exception leaves it, it answers what it answers without the
// failure or its failure value, no block is lost and no file is left behind. The
// table is checked against the public headers, so that a function added there
// without a row fails here.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "alloc_document.h"
#include "failing_new.h"
#include "library/ltclib_tools.h"
#include "test_env.h"

namespace ltc::test {
namespace {

constexpr long kMostAllocations = 200000;  // a bound on the countdown loop
constexpr int kEscaped = -1000;            // an exception left the function
constexpr const char* kCode = "a 16-byte code:)";  // longer than a string keeps in itself
constexpr int kCodeLength = 16;
constexpr const char* kRecord = "a record name longer than a short text";
constexpr auto kRowDeadline = std::chrono::minutes(3);  // a hang fails the run instead of stalling it

void Quiet(const char*, void*) {}
void Visit(const LTCArchiveRecord*, void*) {}
int GiveCode(void*, const char** code, int* codeLength) {
  *code = kCode;
  *codeLength = kCodeLength;
  return 1;
}

// Ends the process when a row has not finished in time: a deadlock under a
// failed allocation must fail the test, not hang it.
class Watchdog {
 public:
  Watchdog() : thread_([this] { Watch(); }) {}
  ~Watchdog() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  void Start(const char* row) {
    const std::lock_guard<std::mutex> lock(mutex_);
    row_ = row;
    deadline_ = std::chrono::steady_clock::now() + kRowDeadline;
  }
  void Stop() {
    const std::lock_guard<std::mutex> lock(mutex_);
    row_ = nullptr;
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
      wake_.wait_for(lock, std::chrono::milliseconds(200));
      if (row_ && std::chrono::steady_clock::now() > deadline_) {
        std::fprintf(stderr, "%s did not finish under failing allocations: a hang\n", row_);
        std::abort();
      }
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  const char* row_ = nullptr;
  std::chrono::steady_clock::time_point deadline_;
  bool stop_ = false;
  std::thread thread_;
};

// The files and the library that each round calls into.
struct World {
  IsolatedUser user;
  std::string out = user.root() + "/out";
  std::string unpack = user.root() + "/unpack";
  std::string payload = user.root() + "/payload";
  std::string plain = user.root() + "/plain.cr";
  std::string archive = user.root() + "/coded.cra";
  std::string gz = user.root() + "/payload.gz";
  std::string target = out + "/t.cra";
  std::string restored = out + "/restored";
  std::string missing = user.root() + "/a missing file with a long name.cr";
  long long recordOffset = 0;
  // Made afresh for each round, outside the countdown.
  LTCHandle handle = nullptr;
  BuiltIds ids;
  int carriable = -1;  // an attachment of the loaded archive's document (Setup::kLoaded)
};

enum class Setup {
  kBuilt,   // the handle holds the small archive document, under the code
  kLoaded,  // the handle holds the archive's document (LoadArchiveDocument) and a new attachment
};

struct Exported {
  const char* name;  // as the public header declares it
  int failure;       // the result that says the function failed (0 where it cannot fail)
  unsigned threads;  // archive threads for the call; 0 keeps the default
  Setup setup;
  int (*call)(World& w);  // the result, as an int
};

void PrintTo(const Exported& row, std::ostream* os) { *os << row.name; }

int Text(const char* text) { return text && *text ? 1 : 0; }

const Exported kExported[] = {
    {"CreateLibrary", 0, 0, Setup::kBuilt, [](World&) {
       const LTCHandle h = CreateLibrary();
       DestroyLibrary(h);
       return h ? 1 : 0;
     }},
    {"DestroyLibrary", 0, 0, Setup::kBuilt, [](World& w) {
       DestroyLibrary(w.handle);
       w.handle = nullptr;
       return 0;
     }},
    {"GetLibraryVersion", 0, 0, Setup::kBuilt, [](World&) {
       int major = 0, minor = 0, build = 0;
       GetLibraryVersion(&major, &minor, &build);
       return major * 10000 + minor * 100 + build;
     }},
    {"CheckLibraryVersion", 0, 0, Setup::kBuilt,
     [](World&) { return CheckLibraryVersion(LTC_VERSION_MAJOR, LTC_VERSION_MINOR, LTC_VERSION_BUILD); }},
    {"PrepareLibrary", 0, 0, Setup::kBuilt, [](World& w) { return PrepareLibrary(w.handle); }},
    {"ClearDocument", 0, 0, Setup::kBuilt, [](World& w) { return ClearDocument(w.handle); }},
    {"GetTargetRoot", 0, 0, Setup::kBuilt, [](World& w) {
       char buffer[LTC_MAX_TEXT_BYTES + 1] = {};
       return GetTargetRoot(w.handle, buffer, LTC_MAX_TEXT_BYTES);
     }},
    {"SetTargetRoot", 0, 0, Setup::kBuilt,
     [](World& w) { return SetTargetRoot(w.handle, "C:\\a target root longer than a short text"); }},
    {"CreateObject", -1, 0, Setup::kBuilt, [](World& w) { return CreateObject(w.handle, LTC_KIND_BROWSE); }},
    {"SetIntProperty", 0, 0, Setup::kBuilt,
     [](World& w) { return SetIntProperty(w.handle, w.ids.document, LTC_PROP_TASK_LIST, w.ids.task); }},
    {"SetTextProperty", 0, 0, Setup::kBuilt, [](World& w) {
       return SetTextProperty(w.handle, w.ids.document, LTC_PROP_NAME, "a name longer than a short text");
     }},
    {"GetIntProperty", 0, 0, Setup::kBuilt, [](World& w) {
       int value = 0;
       return GetIntProperty(w.handle, w.ids.source, LTC_PROP_PROTOCOL, &value) * value;
     }},
    {"GetTextProperty", 0, 0, Setup::kBuilt, [](World& w) {
       char buffer[64] = {};
       return GetTextProperty(w.handle, w.ids.task, LTC_PROP_DESTINATION_FOLDER, buffer, sizeof buffer);
     }},
    {"GetFolderText", 0, 0, Setup::kBuilt, [](World& w) {
       char buffer[64] = {};
       return GetFolderText(w.handle, w.ids.task, LTC_PROP_DESTINATION_FOLDER, -1, buffer, sizeof buffer);
     }},
    {"GetStoreRecord", 0, 0, Setup::kBuilt,
     [](World& w) { return GetStoreRecord(w.handle, 0, LTC_PROP_ACCOUNT_NAME, 0, 1); }},
    {"GetChildCount", -1, 0, Setup::kBuilt,
     [](World& w) { return GetChildCount(w.handle, w.ids.document, LTC_KIND_TASK); }},
    {"SaveDocument", 0, 4, Setup::kBuilt,
     [](World& w) { return SaveDocument(w.handle, w.ids.document, w.target.c_str(), 2); }},
    {"LoadDocument", 0, 0, Setup::kBuilt, [](World& w) { return LoadDocument(w.handle, w.plain.c_str()); }},
    {"LoadArchive", 0, 4, Setup::kBuilt,
     [](World& w) { return LoadArchive(w.handle, w.archive.c_str(), w.unpack.c_str()); }},
    {"GetChildId", 0, 0, Setup::kBuilt,
     [](World& w) { return GetChildId(w.handle, w.ids.document, LTC_KIND_TASK, 0); }},
    {"NoOp", 0, 0, Setup::kBuilt, [](World& w) { return NoOp(w.handle, 7); }},
    {"BindOperations", 0, 0, Setup::kBuilt, [](World&) {
       LTCOperationTable table{};
       void* module = nullptr;
       int error = 0;
       return BindOperations("LTCLIBPR.dll", &module, &table, &error) == 1 && table.SaveDocument ? 1 : 0;
     }},
    {"GetLastErrorText", 0, 0, Setup::kBuilt, [](World&) { return GetLastErrorText() ? 1 : 0; }},
    {"SetMessageHook", 0, 0, Setup::kBuilt, [](World&) {
       SetMessageHook(Quiet, nullptr);
       return 0;
     }},
    {"GetMessageHook", 0, 0, Setup::kBuilt, [](World&) {
       LTCMessageHook hook = nullptr;
       void* context = nullptr;
       GetMessageHook(&hook, &context);
       return hook == Quiet ? 1 : 0;
     }},
    {"SetLoadNotes", 0, 0, Setup::kBuilt, [](World&) {
       SetLoadNotes(0);
       return 0;
     }},
    {"SetLoadNoteHook", 0, 0, Setup::kBuilt, [](World&) {
       SetLoadNoteHook(nullptr, nullptr);
       return 0;
     }},
    {"SetProgressHook", 0, 0, Setup::kBuilt, [](World&) {
       SetProgressHook(nullptr, nullptr);
       return 0;
     }},
    {"ReadIntProperty", 0, 0, Setup::kBuilt, [](World& w) {
       int value = 0;
       return ReadIntProperty(w.handle, w.ids.list, LTC_PROP_METHOD, &value) * value;
     }},
    {"ReadTextProperty", 0, 0, Setup::kBuilt, [](World& w) {
       char buffer[64] = {};
       return ReadTextProperty(w.handle, w.ids.file, LTC_PROP_FILE_NAME, buffer, sizeof buffer);
     }},
    {"GetDocumentFacts", 0, 0, Setup::kBuilt, [](World& w) {
       LTCDocumentFacts facts{};
       return GetDocumentFacts(w.handle, w.ids.document, &facts);
     }},
    {"GetAttachmentFacts", 0, 0, Setup::kBuilt, [](World& w) {
       LTCAttachmentFacts facts{};
       return GetAttachmentFacts(w.handle, w.ids.task, 0, &facts) + Text(facts.name);
     }},
    {"GetFileFacts", 0, 0, Setup::kBuilt, [](World& w) {
       LTCFileFacts facts{};
       return GetFileFacts(w.handle, w.ids.list, 0, &facts) + Text(facts.name);
     }},
    {"IsArchiveHead", 0, 0, Setup::kBuilt, [](World&) { return IsArchiveHead("CRAR\1", 5); }},
    {"ReadArchiveRecords", LTC_ARCHIVE_DAMAGED, 0, Setup::kBuilt,
     [](World& w) { return ReadArchiveRecords(w.archive.c_str(), Visit, nullptr); }},
    {"LoadArchiveDocument", 0, 0, Setup::kBuilt,
     [](World& w) { return LoadArchiveDocument(w.handle, w.archive.c_str()); }},
    {"LoadArchiveRecords", LTC_ARCHIVE_DAMAGED, 0, Setup::kBuilt,
     [](World& w) {
       // A document section refused for want of memory fails it too.
       const int read = LoadArchiveRecords(w.handle, w.archive.c_str(), Visit, nullptr);
       return read == LTC_ARCHIVE_DOCUMENT_REFUSED ? int{LTC_ARCHIVE_DAMAGED} : read;
     }},
    {"CheckArchive", LTC_RECORD_DAMAGED, 4, Setup::kBuilt,
     [](World& w) { return CheckArchive(w.handle, w.archive.c_str(), kCode, kCodeLength); }},
    {"CheckArchiveAsking", LTC_RECORD_DAMAGED, 4, Setup::kBuilt,
     [](World& w) { return CheckArchiveAsking(w.handle, w.archive.c_str(), GiveCode, nullptr); }},
    {"VerifyArchiveRecord", LTC_RECORD_DAMAGED, 4, Setup::kBuilt,
     [](World& w) { return VerifyArchiveRecord(w.archive.c_str(), w.recordOffset, kCode, kCodeLength); }},
    {"TestArchiveCode", LTC_RECORD_DAMAGED, 0, Setup::kBuilt,
     [](World& w) { return TestArchiveCode(w.archive.c_str(), w.recordOffset, "wrong", 5); }},
    {"TestArchiveCodes", 0, 0, Setup::kBuilt,
     [](World& w) {
       int result = 0;
       return TestArchiveCodes(w.archive.c_str(), &w.recordOffset, 1, "wrong", 5, &result);
     }},
    {"TestLoadedArchiveCodes", 0, 0, Setup::kLoaded,
     [](World& w) {
       int result = 0;
       return TestLoadedArchiveCodes(w.handle, w.archive.c_str(), &w.recordOffset, 1, "wrong", 5, &result);
     }},
    {"GetFailureDetail", 0, 0, Setup::kBuilt, [](World& w) {
       // A failure with a detail to hand out: the missing file is named.
       LoadDocument(w.handle, w.missing.c_str());
       LTCFailureDetail detail{};
       return GetFailureDetail(&detail) + Text(detail.path);
     }},
    {"CarryAttachment", 0, 0, Setup::kLoaded,
     [](World& w) { return CarryAttachment(w.handle, w.carriable, kRecord); }},
    {"SetCarriedCode", 0, 0, Setup::kLoaded, [](World& w) { return SetCarriedCode(w.handle, kCode, kCodeLength); }},
    {"CheckSources", LTC_SOURCES_FAILED, 0, Setup::kBuilt, [](World& w) {
       const LTCSourceCheck check{};  // the archive's document names no server: nothing is asked
       return CheckSources(w.handle, &check);
     }},
    {"SetUnpackReplaces", 0, 0, Setup::kBuilt, [](World& w) {
       SetUnpackReplaces(w.handle, 0);
       return 0;
     }},
    {"GetSizeDisagreement", 0, 0, Setup::kLoaded, [](World& w) {
       LTCSizeDisagreement disagreement{};
       return GetSizeDisagreement(w.handle, 0, &disagreement);
     }},
    {"GetFormatMessageText", 0, 0, Setup::kBuilt, [](World&) { return Text(GetFormatMessageText(39)); }},
    {"SetArchiveThreads", 0, 0, Setup::kBuilt, [](World&) {
       SetArchiveThreads(3);
       return 0;
     }},
    // Texts longer than a string keeps in itself, so that the conversion allocates.
    {"ConvertUtf8ToCp932", LTC_TEXT_NOT_CONVERTED, 0, Setup::kBuilt, [](World&) {
       char buffer[64];
       return ConvertUtf8ToCp932("a text longer than a short string \xe6\x97\xa5", buffer, sizeof buffer);
     }},
    {"ConvertCp932ToUtf8", LTC_TEXT_NOT_CONVERTED, 0, Setup::kBuilt, [](World&) {
       char buffer[64];
       return ConvertCp932ToUtf8("a text longer than a short string \x93\xfa", buffer, sizeof buffer);
     }},
    {"compfile", 0, 4, Setup::kBuilt, [](World& w) { return compfile(w.restored.c_str(), w.payload.c_str()); }},
    {"compfile", 0, 1, Setup::kBuilt, [](World& w) { return compfile(w.restored.c_str(), w.payload.c_str()); }},
    {"uncompfile", 0, 4, Setup::kBuilt, [](World& w) { return uncompfile(w.restored.c_str(), w.gz.c_str()); }},
    {"uncompfile", 0, 1, Setup::kBuilt, [](World& w) { return uncompfile(w.restored.c_str(), w.gz.c_str()); }},
};

// The C functions the public headers declare, outside comments and type
// definitions; those without the export mark LTCLIB_API go into |unmarked|.
std::set<std::string> DeclaredFunctions(std::set<std::string>* unmarked = nullptr) {
  std::set<std::string> names;
  for (const char* header : {"ltclib.h", "ltclib_tools.h"}) {
    std::ifstream in(std::string(LTPK_TEST_FIXTURES) + "/../../library/" + header);
    std::stringstream text;
    text << in.rdbuf();
    std::string c = std::regex_replace(text.str(), std::regex(R"(/\*[^*]*\*+([^/*][^*]*\*+)*/|//[^\n]*)"), " ");
    c = c.substr(0, c.find("namespace ltclib"));  // the C++ tools after it are no C boundary
    const std::regex declaration(R"(^(LTCLIB_API\s+)?(?!typedef\b)[A-Za-z_][\w\s\*]*?\b(\w+)\s*\([^;{]*\)\s*;)",
                                 std::regex::multiline);
    for (std::sregex_iterator it(c.begin(), c.end(), declaration), end; it != end; ++it) {
      names.insert((*it)[2]);
      if (!(*it)[1].matched && unmarked) unmarked->insert((*it)[2]);
    }
  }
  return names;
}

TEST(ExportedFunctionTable, HoldsEveryFunctionThePublicHeadersDeclare) {
  std::set<std::string> rows;
  for (const Exported& row : kExported) rows.insert(row.name);
  std::set<std::string> unmarked;
  const std::set<std::string> declared = DeclaredFunctions(&unmarked);
  EXPECT_GT(declared.size(), 40u) << "the headers were not read";
  EXPECT_EQ(rows, declared);
  EXPECT_EQ(unmarked, std::set<std::string>{}) << "declared without LTCLIB_API: not exported";
}

class ExportedFunctions : public ::testing::TestWithParam<Exported> {
 protected:
  void SetUp() override {
    SetMessageHook(Quiet, nullptr);
    SetLoadNotes(0);
    std::filesystem::create_directories(w_.out);
    std::filesystem::create_directories(w_.unpack);
    // Large enough for several blocks of the parallel engines.
    std::string bytes;
    for (int i = 0; bytes.size() < 700 * 1024; ++i) bytes += "line " + std::to_string(i * 7919 % 100003) + "\n";
    ASSERT_TRUE(WriteFileBytes(w_.payload, bytes));
    {
      const LTCHandle h = CreateLibrary();
      const BuiltIds plain = BuildSmallDocument(h, w_.payload, true, nullptr);
      ASSERT_EQ(SaveDocument(h, plain.document, w_.plain.c_str(), 1), 1);
      DestroyLibrary(h);
    }
    {
      const LTCHandle h = CreateLibrary();
      const BuiltIds coded = BuildSmallDocument(h, w_.payload, false, kCode, kRecord);
      ASSERT_EQ(SaveDocument(h, coded.document, w_.archive.c_str(), 2), 1);
      DestroyLibrary(h);
    }
    ASSERT_EQ(compfile(w_.gz.c_str(), w_.payload.c_str()), 1);
    ASSERT_EQ(ReadArchiveRecords(
                  w_.archive.c_str(),
                  [](const LTCArchiveRecord* record, void* offset) { *static_cast<long long*>(offset) = record->offset; },
                  &w_.recordOffset),
              LTC_ARCHIVE_READ);
  }
  void TearDown() override {
    SetArchiveThreads(0);
    SetMessageHook(nullptr, nullptr);
    SetLoadNotes(1);
  }

  // The round's library, made before the countdown starts.
  void Prepare() {
    const Exported& row = GetParam();
    SetArchiveThreads(static_cast<int>(row.threads));
    w_.handle = CreateLibrary();
    ASSERT_NE(w_.handle, nullptr);
    w_.ids = BuildSmallDocument(w_.handle, w_.payload, false, kCode, kRecord);
    if (row.setup == Setup::kLoaded) {
      ASSERT_EQ(LoadArchiveDocument(w_.handle, w_.archive.c_str()), 1);
      w_.carriable = CreateObject(w_.handle, LTC_KIND_ATTACHMENT);
    }
  }

  // Everything the round made goes, and the process-wide failure records are
  // emptied again by a load that succeeds.
  void CleanUp() {
    DestroyLibrary(w_.handle);
    w_.handle = nullptr;
    std::filesystem::remove(w_.target);
    std::filesystem::remove(w_.restored);
    std::filesystem::remove(w_.unpack + "/" + kRecord);
    const LTCHandle h = CreateLibrary();
    EXPECT_EQ(LoadDocument(h, w_.plain.c_str()), 1);
    DestroyLibrary(h);
    SetMessageHook(Quiet, nullptr);
    SetLoadNotes(0);
    SetArchiveThreads(0);
  }

  // One call with the |n|-th allocation failed (0: none); kEscaped when an exception left it.
  int Round(long n, bool* failed) {
    Prepare();
    FailAllocation(n);
    int result = kEscaped;
    try {
      result = GetParam().call(w_);
    } catch (...) {
      result = kEscaped;
    }
    *failed = AllocationFailed();
    FailAllocation(0);
    CleanUp();
    return result;
  }

  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const std::string& folder : {w_.user.temp(), w_.out, w_.unpack})
      for (const std::string& name : ListFolder(folder)) names.push_back(folder + "/" + name);
    for (const std::string& name : ListFolder(w_.user.config() + "/Harbourline"))
      if (name != "Lattice.conf" && name != "Lattice.conf.lock") names.push_back(name);
    return names;
  }

  World w_;
};

TEST_P(ExportedFunctions, FailWholeUnderEveryFailedAllocation) {
  const Exported& row = GetParam();
  static Watchdog watchdog;
  watchdog.Start(row.name);
  bool failed = false;
  // Twice without a failure: what the process keeps once (tables, pools, texts) exists before counting.
  Round(0, &failed);
  const int expected = Round(0, &failed);
  ASSERT_NE(expected, kEscaped);
  ASSERT_EQ(Leftovers(), std::vector<std::string>{});
  const long live = LiveAllocations();
  long n = 1;
  for (; n < kMostAllocations; ++n) {
    const int result = Round(n, &failed);
    ASSERT_NE(result, kEscaped) << "an exception left " << row.name << " at allocation " << n;
    EXPECT_TRUE(result == expected || result == row.failure) << "result " << result << " at allocation " << n;
    ASSERT_EQ(Leftovers(), std::vector<std::string>{}) << "at allocation " << n;
    ASSERT_EQ(LiveAllocations(), live) << "blocks lost at allocation " << n;
    if (!failed) break;
  }
  watchdog.Stop();
  EXPECT_LT(n, kMostAllocations);
}

INSTANTIATE_TEST_SUITE_P(Table, ExportedFunctions, ::testing::ValuesIn(kExported),
                         [](const ::testing::TestParamInfo<Exported>& row) {
                           return std::string(row.param.name) + (row.param.threads ? "_threads" +
                                                                 std::to_string(row.param.threads) : "");
                         });

}  // namespace
}  // namespace ltc::test
