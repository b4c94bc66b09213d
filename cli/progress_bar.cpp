#include "cli/progress_bar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/terminal.h"
#include "library/ltclib.h"

namespace ltpk::cli {
namespace {

constexpr int kBarWidth = 30;
constexpr int kPermille = 1000;

std::string Size(long long bytes) {
  static constexpr const char* kUnits[] = {"B", "KiB", "MiB", "GiB", "TiB"};
  double value = static_cast<double>(bytes);
  std::size_t unit = 0;
  while (value >= 1024.0 && unit + 1 < std::size(kUnits)) {
    value /= 1024.0;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", value, kUnits[unit]);
  return text;
}

}  // namespace

bool ShouldDrawProgress(bool quiet) {
  // A dumb terminal cannot take the bar back ("\r", "\x1b[K"): it would fill the screen.
  const char* term = std::getenv("TERM");
  return !quiet && IsTerminal(stderr) && !(term && std::string_view(term) == "dumb");
}

ProgressBar::ProgressBar(bool draw) : draw_(draw) {
  SetProgressHook(&ProgressBar::Report, this);
}

ProgressBar::~ProgressBar() {
  SetProgressHook(nullptr, nullptr);
  Clear();
}

int ProgressBar::Report(long long done, long long total, void* context) {
  auto* self = static_cast<ProgressBar*>(context);
  if (self->draw_) self->Draw(done, total);
  return 1;
}

void ProgressBar::Draw(long long done, long long total) {
  const int permille =
      total > 0 ? static_cast<int>(std::min<long long>(done, total) * kPermille / total) : kPermille;
  if (permille == lastPermille_) return;
  lastPermille_ = permille;
  const int filled = permille * kBarWidth / kPermille;
  const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                          std::string(static_cast<std::size_t>(kBarWidth - filled), '.');
  std::fprintf(stderr, "\r[%s] %3d%%  %s / %s\x1b[K", bar.c_str(), permille / 10, Size(done).c_str(),
               Size(total).c_str());
  std::fflush(stderr);
  drawn_ = true;
}

void ProgressBar::Clear() {
  if (!drawn_) return;
  std::fputs("\r\x1b[K", stderr);
  std::fflush(stderr);
  drawn_ = false;
}

}  // namespace ltpk::cli
