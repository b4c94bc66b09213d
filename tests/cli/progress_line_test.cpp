// The progress bar's line for a given width, rate and time left.
#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include <ostream>

namespace ltpk::cli {
namespace {

constexpr long long kMiB = 1 << 20;

std::string Bar(int filled, int empty) {
  return "[" + std::string(static_cast<std::size_t>(filled), '#') + std::string(static_cast<std::size_t>(empty), '.') +
         "] ";
}

struct LineCase {
  const char* label;
  ProgressFacts facts;
  std::string line;
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.label; }

class ProgressLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ProgressLineTest, LaysOutTheLine) {
  const LineCase& c = GetParam();
  const std::string line = ProgressLine(c.facts);
  EXPECT_EQ(line, c.line);
  EXPECT_LT(line.size(), static_cast<std::size_t>(std::max(c.facts.columns, 1)));
}

INSTANTIATE_TEST_SUITE_P(
    Cli, ProgressLineTest,
    ::testing::Values(
        // Until the rate is known: the sizes only, the done one as wide as the total.
        LineCase{"start", {0, kMiB, 80, std::nullopt, std::nullopt}, Bar(0, 53) + "  0%      0 B / 1.0 MiB"},
        LineCase{"rate_and_time_left", {20 * kMiB, 40 * kMiB, 80, 12 * kMiB + 300 * 1024, 12},
                 Bar(13, 13) + " 50%  20.0 MiB / 40.0 MiB    12.3 MiB/s  0:12 left"},
        LineCase{"wide_terminal", {20 * kMiB, 40 * kMiB, 200, 12 * kMiB + 300 * 1024, 12},
                 Bar(73, 73) + " 50%  20.0 MiB / 40.0 MiB    12.3 MiB/s  0:12 left"},
        LineCase{"hours_left", {kMiB, 40 * kMiB, 80, 10 * 1024, 3723},
                 Bar(0, 23) + "  2%   1.0 MiB / 40.0 MiB    10.0 KiB/s  1:02:03 left"},
        // Narrower: the sizes go first, then the rate, then the time left, then the bar.
        LineCase{"no_room_for_sizes", {20 * kMiB, 40 * kMiB, 55, 12 * kMiB + 300 * 1024, 12},
                 Bar(11, 11) + " 50%    12.3 MiB/s  0:12 left"},
        LineCase{"no_room_for_the_rate", {20 * kMiB, 40 * kMiB, 40, 12 * kMiB + 300 * 1024, 12},
                 Bar(10, 11) + " 50%  0:12 left"},
        LineCase{"bar_and_percentage", {20 * kMiB, 40 * kMiB, 20, 12 * kMiB + 300 * 1024, 12},
                 Bar(6, 6) + " 50%"},
        LineCase{"percentage_alone", {20 * kMiB, 40 * kMiB, 10, std::nullopt, std::nullopt}, " 50%"},
        LineCase{"no_room_at_all", {20 * kMiB, 40 * kMiB, 1, std::nullopt, std::nullopt}, ""},
        // More done than the total, or no total: the bar is full.
        LineCase{"past_the_total", {50, 40, 40, std::nullopt, std::nullopt}, Bar(19, 0) + "100%  50 B / 40 B"},
        LineCase{"nothing_to_do", {0, 0, 40, std::nullopt, std::nullopt}, Bar(21, 0) + "100%  0 B / 0 B"},
        // Files counted, not bytes.
        LineCase{"counted", {300, 1000, 80, 250, 3, ProgressUnit::kCount},
                 Bar(10, 24) + " 30%   300 / 1000         250/s  0:03 left"}),
    [](const auto& row) { return std::string(row.param.label); });

TEST(ProgressLineTest, SizesAndDurations) {
  EXPECT_EQ(SizeText(0), "0 B");
  EXPECT_EQ(SizeText(1023), "1023 B");
  EXPECT_EQ(SizeText(1536), "1.5 KiB");
  EXPECT_EQ(SizeText(3 * kMiB), "3.0 MiB");
  EXPECT_EQ(SizeText(5 * kMiB * 1024), "5.0 GiB");
  EXPECT_EQ(DurationText(0), "0:00");
  EXPECT_EQ(DurationText(59), "0:59");
  EXPECT_EQ(DurationText(754), "12:34");
  EXPECT_EQ(DurationText(3600), "1:00:00");
  EXPECT_EQ(DurationText(3723), "1:02:03");
}

}  // namespace
}  // namespace ltpk::cli
