#include "cli/progress_bar.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/terminal.h"
#include "library/ltclib.h"

namespace ltpk::cli {
namespace {

constexpr int kPermille = 1000;
// The bar is drawn again at least this often, for the rate and the time left.
constexpr auto kRedrawInterval = std::chrono::seconds(1);
// The rate is known once the work has run this long.
constexpr auto kRateDelay = std::chrono::seconds(1);
constexpr std::string_view kEraseLine = "\r\x1b[K";

// Set by the SIGWINCH handler, read at the next update.
volatile std::sig_atomic_t g_resized = 0;
void NoteResize(int) { g_resized = 1; }

// The bar that is shown, for the messages printed while it is.
std::atomic<ProgressBar*> g_shown{nullptr};

}  // namespace

bool ShouldDrawProgress(bool quiet) {
  // A dumb terminal cannot take the bar back ("\r", "\x1b[K"): it would fill the screen.
  const char* term = std::getenv("TERM");
  return !quiet && IsTerminal(stderr) && !(term && std::string_view(term) == "dumb");
}

ProgressBar::ProgressBar(bool draw, ProgressUnit unit) : draw_(draw), unit_(unit) {
  if (draw_) {
    columns_ = TerminalColumns(stderr);
    g_resized = 0;
    struct sigaction resize {};
    resize.sa_handler = NoteResize;
    sigemptyset(&resize.sa_mask);
    resize.sa_flags = SA_RESTART;  // the work's reads and writes go on undisturbed
    sigaction(SIGWINCH, &resize, &previousResize_);
    g_shown = this;
  }
  SetProgressHook(&ProgressBar::Report, this);
}

ProgressBar::~ProgressBar() {
  SetProgressHook(nullptr, nullptr);
  if (!draw_) return;
  g_shown = nullptr;
  sigaction(SIGWINCH, &previousResize_, nullptr);
  const std::lock_guard lock(mutex_);
  Clear();
}

int ProgressBar::Report(long long done, long long total, void* context) {
  auto* self = static_cast<ProgressBar*>(context);
  if (self->draw_) self->Draw(done, total);
  return 1;
}

void ProgressBar::Draw(long long done, long long total) {
  const std::lock_guard lock(mutex_);
  const Clock::time_point now = Clock::now();
  if (!start_) {
    start_ = now;
    startDone_ = done;
  }
  const bool resized = g_resized != 0;
  if (resized) {
    g_resized = 0;
    columns_ = TerminalColumns(stderr);
  }
  const int permille =
      total > 0 ? static_cast<int>(std::min<long long>(done, total) * kPermille / total) : kPermille;
  if (permille == lastPermille_ && !resized && now - lastDraw_ < kRedrawInterval) return;
  lastPermille_ = permille;
  lastDraw_ = now;

  ProgressFacts facts{done, total, columns_, std::nullopt, std::nullopt, unit_};
  const double seconds = std::chrono::duration<double>(now - *start_).count();
  if (now - *start_ >= kRateDelay && done > startDone_) {
    const double rate = static_cast<double>(done - startDone_) / seconds;
    facts.bytesPerSecond = static_cast<long long>(rate);
    facts.secondsLeft = static_cast<long long>(static_cast<double>(std::max(total - done, 0LL)) / rate + 0.999);
  }
  std::string line = "\r";
  line += ProgressLine(facts);
  line += "\x1b[K";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
  drawn_ = true;
}

void ProgressBar::Clear() {
  if (!drawn_) return;
  std::fwrite(kEraseLine.data(), 1, kEraseLine.size(), stderr);
  std::fflush(stderr);
  drawn_ = false;
  lastPermille_ = -1;
}

void HideProgress() {
  ProgressBar* shown = g_shown;
  if (!shown) return;
  const std::lock_guard lock(shown->mutex_);
  shown->Clear();
}

}  // namespace ltpk::cli
