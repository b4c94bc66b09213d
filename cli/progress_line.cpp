#include "cli/progress_line.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <vector>

#include "cli/cli_text.h"
#include "cli/text_columns.h"

namespace ltpk::cli {
namespace {

constexpr int kPermille = 1000;
constexpr const char* kGap = "  ";
constexpr long long kSecondsPerMinute = 60;
constexpr long long kSecondsPerHour = 3600;
constexpr std::size_t kRateWidth = std::string_view("1023.9 MiB/s").size();

std::string Percent(long long done, long long total) {
  const long long permille = total > 0 ? std::min(done, total) * kPermille / total : kPermille;
  char text[24];
  // The division rounds down, so 999 permille shows as 99% and 100% appears only when all is done.
  std::snprintf(text, sizeof text, "%3lld%%", permille / 10);
  return text;
}

// |text| right-aligned in |width| columns, so that the bar keeps its width from one line to the next.
std::string Aligned(const std::string& text, std::size_t width) {
  const std::size_t columns = Columns(text);
  return columns >= width ? text : std::string(width - columns, ' ') + text;
}

// The time left in the run's language: "0:12 left".
std::string TimeLeft(long long seconds) { return msg::Format(msg::kTimeLeft, DurationText(seconds)); }

std::string Bar(int width, long long done, long long total) {
  const long long filled = total > 0 ? std::min(done, total) * width / total : width;
  std::string bar = "[";
  bar.append(static_cast<std::size_t>(filled), '#');
  bar.append(static_cast<std::size_t>(width - filled), '.');
  bar += "] ";
  return bar;
}

}  // namespace

std::string SizeText(long long bytes) {
  static constexpr const char* kUnits[] = {"B", "KiB", "MiB", "GiB", "TiB"};
  double value = static_cast<double>(bytes);
  std::size_t unit = 0;
  // Division stops at the last unit, so larger amounts stay in TiB with a growing number.
  while (value >= 1024.0 && unit + 1 < std::size(kUnits)) {
    value /= 1024.0;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", value, kUnits[unit]);
  return text;
}

std::string DurationText(long long seconds) {
  char text[32];
  if (seconds >= kSecondsPerHour)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / kSecondsPerHour,
                  seconds % kSecondsPerHour / kSecondsPerMinute, seconds % kSecondsPerMinute);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", seconds / kSecondsPerMinute, seconds % kSecondsPerMinute);
  return text;
}

std::string ProgressLine(const ProgressFacts& facts) {
  const int room = std::max(facts.columns, 1) - 1;
  // The details, the first to go first.
  const auto amount = [&](long long value) {
    return facts.unit == ProgressUnit::kCount ? std::to_string(value) : SizeText(value);
  };
  const std::string total = amount(facts.total);
  std::vector<std::string> details = {Aligned(amount(facts.done), total.size()) + " / " + total};
  if (facts.bytesPerSecond) details.push_back(Aligned(amount(*facts.bytesPerSecond) + "/s", kRateWidth));
  if (facts.secondsLeft) details.push_back(Aligned(TimeLeft(*facts.secondsLeft), Columns(TimeLeft(0))));

  const std::string percent = Percent(facts.done, facts.total);
  for (std::size_t dropped = 0; dropped <= details.size(); ++dropped) {
    std::string tail = percent;
    for (std::size_t i = dropped; i < details.size(); ++i) tail += kGap + details[i];
    const int barWidth = room - static_cast<int>(Columns(tail)) - static_cast<int>(std::string_view("[] ").size());
    if (barWidth >= kMinimumBarWidth) return Bar(barWidth, facts.done, facts.total) + tail;
  }
  return percent.substr(0, static_cast<std::size_t>(std::max(room, 0)));
}

}  // namespace ltpk::cli
