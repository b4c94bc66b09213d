#pragma once
// Progress of long archive work on standard error. While a ProgressBar lives it
// is the library's progress hook; the bar is drawn only when |draw| is set
// (standard error is a terminal that can take the bar back, no --quiet), as wide
// as that terminal, drawn again at the new width when the terminal is resized,
// and taken away before each message. An interrupt ends the program with nothing
// left behind (InstallSignalCleanup in library/ltclib_tools.h).
#include <chrono>
#include <csignal>
#include <mutex>
#include <optional>

#include "cli/progress_line.h"

namespace ltpk::cli {

class ProgressBar {
 public:
  explicit ProgressBar(bool draw, ProgressUnit unit = ProgressUnit::kBytes);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // Progress of work that the caller does in steps of its own.
  void Update(long long done, long long total) {
    if (draw_) Draw(done, total);
  }

 private:
  using Clock = std::chrono::steady_clock;
  friend void HideProgress();

  static int Report(long long done, long long total, void* context);
  void Draw(long long done, long long total);
  // Takes the bar away; the next update draws it again.
  void Clear();

  bool draw_;
  ProgressUnit unit_;
  std::mutex mutex_;
  bool drawn_ = false;
  int columns_ = kDefaultColumns;
  int lastPermille_ = -1;
  std::optional<Clock::time_point> start_;
  long long startDone_ = 0;
  Clock::time_point lastDraw_{};
  struct sigaction previousResize_ {};
};

// Takes the bar away, if one is shown, before a message is printed.
void HideProgress();

// True when a bar should be drawn: standard error is a terminal and not |quiet|.
bool ShouldDrawProgress(bool quiet);

}  // namespace ltpk::cli
