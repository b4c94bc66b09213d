#pragma once
// Progress of long archive work on standard error. While a ProgressBar lives it
// is the library's progress hook; the bar is drawn only when |draw| is set
// (standard error is a terminal, no --quiet). An interrupt ends the program
// with nothing left behind (InstallSignalCleanup in library/ltclib_tools.h).
#include <cstdint>

namespace ltpk::cli {

class ProgressBar {
 public:
  explicit ProgressBar(bool draw);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // Progress of work that the caller does in steps of its own.
  void Update(long long done, long long total) {
    if (draw_) Draw(done, total);
  }

 private:
  static int Report(long long done, long long total, void* context);
  void Draw(long long done, long long total);
  void Clear();

  bool draw_;
  bool drawn_ = false;
  int lastPermille_ = -1;
};

// True when a bar should be drawn: standard error is a terminal and not |quiet|.
bool ShouldDrawProgress(bool quiet);

}  // namespace ltpk::cli
