// Putting an extraction's files in place: all of them or none under a failure
// or a signal at every step of the commit, a file that appears before it, and
// no restored file under a name of its own before the commit.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "archive/archive_reader.h"
#include "archive/archive_threads.h"
#include "archive/extraction.h"
#include "archive_bytes.h"
#include "attachment_document.h"
#include "platform/failure_detail.h"
#include "platform/file_system_probe.h"
#include "platform/signal_cleanup.h"
#include "platform/temp_file.h"
#include "record_bytes.h"
#include "test_env.h"

namespace ltc {
namespace {

namespace reason = archive_reason;
using Folder = std::map<std::string, std::string>;

constexpr int kFiles = 50;
constexpr auto kChildTimeout = std::chrono::seconds(60);

std::string FileName(int i) { return "f" + std::to_string(100 + i).substr(1) + ".txt"; }

Folder Contents(const std::string& folder) {
  Folder files;
  for (const std::string& name : test::ListFolder(folder))
    files[name] = test::ReadFileBytes(folder + "/" + name).value_or("<unreadable>");
  return files;
}

unsigned ModeOf(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Resets the probes whatever a test does; the many small records restore on
// one thread each.
struct ProbeScope {
  ProbeScope() { SetArchiveThreadCount(1); }
  ~ProbeScope() {
    SetCommitStepProbe({});
    SetFreeSpaceProbe({});
    SetArchiveThreadCount(0);
  }
};

// A private folder in memory where the system has one (/dev/shm), so that the
// syncs of the many extractions cost nothing; else in the user's.
class CommitFolder {
 public:
  explicit CommitFolder(const std::string& fallback) {
    std::string pattern = "/dev/shm/ltpk-commit-XXXXXX";
    path_ = access("/dev/shm", W_OK) == 0 && mkdtemp(pattern.data()) ? pattern : fallback;
    owned_ = path_ != fallback;
  }
  ~CommitFolder() {
    std::error_code ignored;
    if (owned_) std::filesystem::remove_all(path_, ignored);
  }
  CommitFolder(const CommitFolder&) = delete;
  CommitFolder& operator=(const CommitFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool owned_ = false;
};

class ExtractionCommitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ArchiveLayout layout;
    std::vector<test::NamedAttachment> named;
    for (int i = 0; i < kFiles; ++i) {
      layout.records.push_back(test::Record(FileName(i), test::GzipBytes("new " + std::to_string(i))));
      named.push_back({FileName(i)});
      fresh_[FileName(i)] = "new " + std::to_string(i);
      // Every other name is taken: half the files replace one, half are new.
      if (i % 2 == 0) old_[FileName(i)] = "old " + std::to_string(i);
    }
    layout.document = test::CairnWithAttachments(named);
    archive_ = user_.root() + "/fifty.cra";
    ASSERT_TRUE(test::WriteFileBytes(archive_, test::BuildArchive(layout)));
    folder_ = room_.path() + "/out";
    ASSERT_TRUE(std::filesystem::create_directory(folder_));
  }

  void Fill(const Folder& files) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directory(folder_);
    for (const auto& [name, bytes] : files) ASSERT_TRUE(test::WriteFileBytes(folder_ + "/" + name, bytes));
    chmod((folder_ + "/" + FileName(0)).c_str(), 0640);
  }

  int Extract(FilesInTheWay inTheWay, ArchiveFailure* failure = nullptr) {
    ResetFailureDetail();  // as every operation begins
    std::optional<ArchiveLoad> load = ArchiveLoad::Open(archive_.c_str(), failure);
    if (!load) return 0;
    document_.ClearContent();
    return load->AdoptDocument(document_, failure) &&
           load->ExtractAttachments(folder_, inTheWay, document_, nullptr, 0, failure);
  }

  // The steps a whole commit over the old folder takes.
  std::size_t CommitSteps() {
    Fill(old_);
    std::size_t steps = 0;
    SetCommitStepProbe([&steps](std::size_t, CommitCall) {
      ++steps;
      return 0;
    });
    EXPECT_EQ(Extract(FilesInTheWay::kReplace), 1);
    SetCommitStepProbe({});
    EXPECT_EQ(Contents(folder_), fresh_);
    EXPECT_GE(steps, static_cast<std::size_t>(kFiles));
    return steps;
  }

  // Runs |work| in a child with the signal cleanup installed; its wait status.
  // A child that does not end in time is killed, and the test fails.
  static int InChild(const std::function<int()>& work) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      InstallSignalCleanup();
      _exit(work());
    }
    const auto deadline = std::chrono::steady_clock::now() + kChildTimeout;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ADD_FAILURE() << "the child hung";
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status;
  }

  test::IsolatedUser user_;
  CommitFolder room_{user_.root()};
  ProbeScope probes_;
  std::string archive_, folder_;
  Folder old_, fresh_;
  CUAData document_;
};

TEST_F(ExtractionCommitTest, AFailureAtAnyStepUndoesTheStepsDone) {
  const std::size_t steps = CommitSteps();
  for (std::size_t k = 0; k < steps; ++k) {
    SCOPED_TRACE("failure at step " + std::to_string(k) + " of " + std::to_string(steps));
    Fill(old_);
    SetCommitStepProbe([k](std::size_t step, CommitCall) { return step == k ? EIO : 0; });
    ArchiveFailure failure;
    EXPECT_EQ(Extract(FilesInTheWay::kReplace, &failure), 0);
    EXPECT_EQ(failure.reason, reason::kNotPlaced);
    EXPECT_GE(failure.record, 0);
    EXPECT_EQ(LastFailureDetail().systemError, EIO);
    EXPECT_EQ(LastFailureDetail().path, folder_ + "/" + FileName(failure.record));
    EXPECT_EQ(Contents(folder_), old_);
    EXPECT_EQ(ModeOf(folder_ + "/" + FileName(0)), 0640u);
    EXPECT_TRUE(document_.tasks.empty());
  }
}

// A signal is held over the whole commit: the commit ends whole, then the signal
// ends the process. Sent to the committing thread, or to the process while
// another thread could take it.
TEST_F(ExtractionCommitTest, ASignalAtAnyStepWaitsForTheWholeCommit) {
  const std::size_t steps = CommitSteps();
  for (const bool toProcess : {false, true}) {
    for (std::size_t k = 0; k < steps; ++k) {
      SCOPED_TRACE(std::string(toProcess ? "process" : "thread") + " signal at step " + std::to_string(k));
      Fill(old_);
      const int status = InChild([&] {
        std::atomic<bool> done{false};
        std::thread idle;  // a thread without the signals blocked
        if (toProcess)
          idle = std::thread([&done] {
            while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          });
        SetCommitStepProbe([k, toProcess](std::size_t step, CommitCall) {
          if (step == k && toProcess) kill(getpid(), SIGTERM);
          if (step == k && !toProcess) raise(SIGTERM);
          return 0;
        });
        const int extracted = Extract(FilesInTheWay::kReplace);
        // The signal may still be on its way to the other thread, which a loaded machine or
        // a sanitizer's deferred delivery can hold back for long: the child ends as soon
        // as it arrives, so only a signal that never comes waits the whole time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (toProcess && std::chrono::steady_clock::now() < deadline)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        done = true;
        if (idle.joinable()) idle.join();
        return extracted == 1 ? 3 : 4;
      });
      ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
      EXPECT_EQ(WTERMSIG(status), SIGTERM);
      EXPECT_EQ(Contents(folder_), fresh_);
    }
  }
}

TEST_F(ExtractionCommitTest, AFileThatAppearsBeforeTheCommitRefusesTheWholeExtraction) {
  for (const FilesInTheWay inTheWay : {FilesInTheWay::kRefuse, FilesInTheWay::kReplace}) {
    const bool refuse = inTheWay == FilesInTheWay::kRefuse;
    SCOPED_TRACE(refuse ? "without force" : "with force");
    Fill({});
    const std::string appearing = folder_ + "/" + FileName(7);
    // Between the restore and the commit.
    SetCommitStepProbe([&](std::size_t step, CommitCall) {
      if (step == 0) {
        EXPECT_TRUE(test::WriteFileBytes(appearing, "the user's"));
      }
      return 0;
    });
    ArchiveFailure failure;
    EXPECT_EQ(Extract(inTheWay, &failure), refuse ? 0 : 1);
    if (refuse) {
      EXPECT_EQ(failure.reason, reason::kFileAppeared);
      EXPECT_EQ(failure.record, 7);
      EXPECT_EQ(LastFailureDetail().systemError, EEXIST);
      EXPECT_EQ(LastFailureDetail().path, appearing);
      EXPECT_EQ(Contents(folder_), (Folder{{FileName(7), "the user's"}}));
    } else {
      EXPECT_EQ(Contents(folder_), fresh_);
    }
  }
}

// Until the commit the restored files have no name in the folder; afterwards
// each has the mode of the file it replaced, or the usual mode of a new file.
TEST_F(ExtractionCommitTest, RestoredFilesHaveNoNameBeforeTheCommit) {
  Fill(old_);
  std::vector<std::string> atCommit;
  SetCommitStepProbe([&](std::size_t step, CommitCall) {
    if (step == 0) atCommit = test::ListFolder(folder_);
    return 0;
  });
  ASSERT_EQ(Extract(FilesInTheWay::kReplace), 1);
  std::vector<std::string> oldNames;
  for (const auto& [name, bytes] : old_) oldNames.push_back(name);
  EXPECT_EQ(atCommit, oldNames);
  EXPECT_EQ(Contents(folder_), fresh_);
  EXPECT_EQ(ModeOf(folder_ + "/" + FileName(0)), 0640u);
  EXPECT_EQ(ModeOf(folder_ + "/" + FileName(1)), NewFileMode(0666));
}

// With few descriptors the files beyond them wait in hidden folders that only
// their owner can enter (mode 0700), and have their final mode after the commit.
TEST_F(ExtractionCommitTest, FilesBeyondTheDescriptorsWaitHiddenAndOwnerOnly) {
  Fill(old_);
  const int status = InChild([&] {
    const rlimit few{80, 80};
    if (setrlimit(RLIMIT_NOFILE, &few) != 0) return 5;
    int hidden = 0;
    bool ownerOnly = true;
    SetCommitStepProbe([&](std::size_t step, CommitCall) {
      if (step != 0) return 0;
      for (const std::string& name : test::ListFolder(folder_)) {
        if (!name.starts_with(".LT")) continue;
        const std::string path = folder_ + "/" + name;
        if (!std::filesystem::is_directory(path)) {
          ++hidden;
          ownerOnly = ownerOnly && ModeOf(path) == 0600;
          continue;
        }
        ownerOnly = ownerOnly && ModeOf(path) == 0700;
        hidden += static_cast<int>(test::ListFolder(path).size());
      }
      return 0;
    });
    if (Extract(FilesInTheWay::kReplace) != 1) return 6;
    if (hidden == 0 || hidden >= kFiles) return 7;
    return ownerOnly ? 0 : 8;
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Contents(folder_), fresh_);
  EXPECT_EQ(ModeOf(folder_ + "/" + FileName(0)), 0640u);
  for (int i = 1; i < kFiles; i += 2) EXPECT_EQ(ModeOf(folder_ + "/" + FileName(i)), NewFileMode(0666)) << i;
}

// With no descriptor to spare every file waits in a private hidden folder; an
// extraction that fails there, or that a signal ends, leaves the folder as it was.
TEST_F(ExtractionCommitTest, FilesWaitingInPrivateFoldersLeaveNothingOnFailureOrSignal) {
  struct Row {
    const char* name;
    int signal;  // sent when the first file is written; 0: the disk is full instead
  };
  for (const Row row : {Row{"full disk", 0}, Row{"SIGTERM", SIGTERM}, Row{"SIGINT", SIGINT}}) {
    SCOPED_TRACE(row.name);
    Fill(old_);
    const int status = InChild([&] {
      const rlimit none{66, 66};  // two descriptors beyond the spare ones: none for an unnamed file
      if (setrlimit(RLIMIT_NOFILE, &none) != 0) return 5;
      bool waiting = false;
      SetFreeSpaceProbe([&](int) -> std::optional<std::uint64_t> {
        for (const std::string& name : test::ListFolder(folder_))
          waiting = waiting || (name.starts_with(".LT") && !test::ListFolder(folder_ + "/" + name).empty());
        if (row.signal != 0) raise(row.signal);
        return 0;
      });
      ArchiveFailure failure;
      if (Extract(FilesInTheWay::kReplace, &failure) != 0) return 6;
      if (failure.reason != reason::kFreeSpaceLow) return 7;
      return waiting ? 0 : 8;
    });
    if (row.signal != 0) {
      ASSERT_TRUE(WIFSIGNALED(status)) << status;
      EXPECT_EQ(WTERMSIG(status), row.signal);
    } else {
      ASSERT_TRUE(WIFEXITED(status)) << status;
      EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_EQ(Contents(folder_), old_);
  }
}

// A file system whose renameat2 knows no flags (EINVAL): new names are links,
// a file in the way keeps a second name until the new one has replaced it, and
// a failure at any step still undoes every step done. With few descriptors, so
// that files wait under hidden names too.
TEST_F(ExtractionCommitTest, WithoutRenameFlagsTheCommitIsStillWholeOrUndone) {
  const int status = InChild([&]() -> int {
    const rlimit few{80, 80};
    if (setrlimit(RLIMIT_NOFILE, &few) != 0) return 5;
    std::size_t steps = 0;
    std::size_t failAt = SIZE_MAX;
    SetCommitStepProbe([&](std::size_t step, CommitCall call) {
      steps = step + 1;
      if (step == failAt) return EIO;
      return call == CommitCall::kRenameExchange || call == CommitCall::kRenameNoReplace ? EINVAL : 0;
    });
    Fill(old_);
    if (Extract(FilesInTheWay::kReplace) != 1 || Contents(folder_) != fresh_) return 6;
    if (ModeOf(folder_ + "/" + FileName(0)) != 0640u) return 7;
    const std::size_t whole = steps;
    if (whole < static_cast<std::size_t>(kFiles)) return 10;
    for (failAt = 0; failAt < whole; ++failAt) {
      Fill(old_);
      if (Extract(FilesInTheWay::kReplace) != 0) return 8;
      if (Contents(folder_) != old_ || ModeOf(folder_ + "/" + FileName(0)) != 0640u) return 9;
    }
    return 0;
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A folder in the way is never swapped out: the commit goes back whole.
TEST_F(ExtractionCommitTest, AFolderInTheWayIsRefusedBeforeAnythingIsWritten) {
  Fill(old_);
  ASSERT_TRUE(std::filesystem::create_directory(folder_ + "/" + FileName(9)));
  Folder before = Contents(folder_);
  ArchiveFailure failure;
  EXPECT_EQ(Extract(FilesInTheWay::kReplace, &failure), 0);
  EXPECT_EQ(failure.record, 9);
  EXPECT_EQ(LastFailureDetail().systemError, EISDIR);
  EXPECT_EQ(Contents(folder_), before);
}

}  // namespace
}  // namespace ltc
