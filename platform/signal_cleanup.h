#pragma once
// Files and folders that must not outlive an interrupted run. While a
// CleanupOnSignal lives, its path is removed when the process ends on SIGINT,
// SIGTERM or SIGHUP (once InstallSignalCleanup has run); the program then ends
// by the same signal, so its status is 128 + the signal's number.
#include <signal.h>

#include <memory>
#include <string>

namespace ltc {

class CleanupOnSignal {
 public:
  enum class Kind { kFile, kFolder };  // a folder is removed only when empty
  CleanupOnSignal();  // registers nothing
  CleanupOnSignal(const std::string& path, Kind kind);
  CleanupOnSignal(CleanupOnSignal&& other) noexcept;
  CleanupOnSignal& operator=(CleanupOnSignal&& other) noexcept;
  // Forgets the path; nothing is removed here.
  ~CleanupOnSignal();

  struct Node;

 private:
  std::unique_ptr<Node> node_;
};

// Holds SIGINT, SIGTERM and SIGHUP back in this thread for the object's life:
// a step that makes a file and registers it, or renames one into place, is not
// cut in the middle. A signal that arrives meanwhile is handled afterwards.
class SignalBlock {
 public:
  SignalBlock();
  ~SignalBlock();
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;

 private:
  sigset_t saved_;  // the thread's mask before
};

// Holds SIGINT, SIGTERM and SIGHUP back in the whole process for the object's
// life, for a step made of many (a commit that must be whole or undone): this
// thread blocks them, and a handler that runs in another thread meanwhile only
// notes the signal, which is raised again once the object goes. One at a time.
class ProcessSignalHold {
 public:
  ProcessSignalHold();
  ~ProcessSignalHold();
  ProcessSignalHold(const ProcessSignalHold&) = delete;
  ProcessSignalHold& operator=(const ProcessSignalHold&) = delete;

 private:
  SignalBlock block_;
};

// Handles SIGINT, SIGTERM and SIGHUP: removes every registered path, files
// first, then ends the process by the signal. A signal ignored at start stays ignored.
void InstallSignalCleanup();

}  // namespace ltc
